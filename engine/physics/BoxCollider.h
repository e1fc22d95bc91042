#pragma once
// An axis-aligned 2D box in the object's local space (offset and size scale with the object; the
// box turns with the object's rotation). Used for pointer hit tests only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class BoxCollider : public Component {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec2 size, Vec2 offset = {}) : size_(size), offset_(offset) {}

    Vec2 size() const { return size_; }
    void SetSize(Vec2 s) { size_ = s; }
    Vec2 offset() const { return offset_; }

    // True when the world point lies inside the box.
    bool OverlapPoint(Vec2 worldPoint) const;

private:
    Vec2 size_{1, 1};
    Vec2 offset_{};
};

}  // namespace engine
