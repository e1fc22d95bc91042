#pragma once
// The 2D transform of a scene object: local position (with z for draw depth), rotation about z in
// degrees, uniform scale, and the parent/children hierarchy. World values are composed on demand.
#include <vector>

#include "engine/core/FrameDemand.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}

    SceneObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    int GetSiblingIndex() const;

    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (p == localPosition_) return;
        localPosition_ = p;
        FrameDemand::Changed(owner_);
    }
    void SetLocalRotation(float deg) {
        if (deg == localRotation_) return;
        localRotation_ = deg;
        FrameDemand::Changed(owner_);
    }
    float localScale() const { return localScale_; }
    void SetLocalScale(float s) {
        if (s == localScale_) return;
        localScale_ = s;
        FrameDemand::Changed(owner_);
    }

    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    float rotation() const;  // world degrees
    void SetRotation(float worldDeg);
    float lossyScale() const;  // world uniform scale
    void SetWorldScale(float s);

    Vec3 TransformPoint(Vec3 local) const;         // local -> world
    Vec3 InverseTransformPoint(Vec3 world) const;  // world -> local

  private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    float localScale_ = 1;
};

}  // namespace engine
