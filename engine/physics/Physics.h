#pragma once
// 2D hit tests of a world point against the box colliders of active objects.
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class BoxCollider;

class Physics {
public:
    // The topmost enabled collider of an active object on a layer in the mask that contains the
    // point, or null. Topmost: drawn last (sprite sorting of the object, see DrawKey), then nearest
    // to the camera (smaller z), then the most recently created.
    static BoxCollider* HitTest(Vec2 worldPoint, LayerMask mask);
    // Every such collider, topmost first.
    static std::vector<BoxCollider*> HitTestAll(Vec2 worldPoint, LayerMask mask);
};

}  // namespace engine
