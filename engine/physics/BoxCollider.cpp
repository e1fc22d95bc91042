/*
 * Tests a point in the object's local space, where the box stays axis-aligned whatever the
 * rotation, and for bounds carries the four corners to world space instead.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

bool BoxCollider::OverlapPoint(Vec2 worldPoint) const {
    const Transform& t = gameObject()->transform();
    const Vec3 local = t.InverseTransformPoint(Vec3(worldPoint, t.position().z));
    const Vec2 d = local.xy() - offset_;
    // Points exactly on an edge count as inside.
    return std::abs(d.x) <= size_.x * 0.5f && std::abs(d.y) <= size_.y * 0.5f;
}

Rect BoxCollider::WorldBounds() const {
    const Transform& t = gameObject()->transform();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the x side and bit 1 the y side, so i = 2 is (-0.5, +0.5) of the size.
        const Vec2 corner{offset_.x + ((i & 1) ? 0.5f : -0.5f) * size_.x, offset_.y + ((i & 2) ? 0.5f : -0.5f) * size_.y};
        const Vec3 w = t.TransformPoint(Vec3(corner, 0));
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
