/*
 * Takes the world point, at the object's own z, into local space, where the turned box becomes a
 * plain range check, edges included.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

bool BoxCollider::OverlapPoint(Vec2 worldPoint) const {
    const Transform& t = gameObject()->transform();
    const Vec3 local = t.InverseTransformPoint(Vec3(worldPoint, t.position().z));
    const Vec2 d = local.xy() - offset_;
    return std::abs(d.x) <= size_.x * 0.5f && std::abs(d.y) <= size_.y * 0.5f;
}

}  // namespace engine
