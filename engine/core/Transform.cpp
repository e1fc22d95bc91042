/*
 * Composes world values by walking up the parent chain on every call, with nothing cached. The
 * world setters convert their argument into the parent's space and go through the local setters,
 * which report the change. SetParent builds on both: it reads the world values, relinks, then
 * writes them back.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Refuse cycles: the new parent must not be below this transform.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;
    // Must be read before relinking, since they depend on the old parent chain.
    const Vec3 wp = position();
    const float wr = rotation();
    const float ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    FrameDemand::Changed();  // the subtree may move between the still and the top layer
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // The subtree's cached activity follows the new parent before any hook can look at it.
    owner_->RefreshActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        SetWorldScale(ws);
    }
}

// Scales, rotates, then moves, and repeats this in each parent. Unrotated at (5, 0) with scale 2,
// the local point (1, 0) becomes (7, 0). z is scaled and moved but not rotated.
Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec2 r = math::Rotate(local.xy() * localScale_, localRotation_);
    Vec3 inParent{localPosition_.x + r.x, localPosition_.y + r.y, localPosition_.z + local.z * localScale_};
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the root downwards, in reverse order: (7, 0) less (5, 0), divided by
// 2, is (1, 0) again. A zero scale is replaced by 1 to avoid dividing by zero.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const float s = localScale_ != 0 ? localScale_ : 1.0f;
    const Vec2 d = math::Rotate((inParent - localPosition_).xy(), -localRotation_) / s;
    return {d.x, d.y, (inParent.z - localPosition_.z) / s};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

// Angles are summed without wrapping, so 350 under a parent at 20 reads 370.
float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDeg) {
    SetLocalRotation(parent_ ? worldDeg - parent_->rotation() : worldDeg);
}

float Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

// Under a parent of world scale 4, a world scale of 2 is stored as 0.5. Under a parent of scale 0
// no local value could reach s, so s itself is stored.
void Transform::SetWorldScale(float s) {
    const float ps = parent_ ? parent_->lossyScale() : 1.0f;
    SetLocalScale(ps != 0 ? s / ps : s);
}

}  // namespace engine
