#pragma once
// Fades and locks a UI subtree as one: alpha multiplies into everything below (groups nest by
// multiplying); with interactable off no widget below takes input; with blocksRaycasts off the
// subtree is transparent to the pointer (presses go to what is behind it, or to the world).
#include "engine/core/Component.h"
#include "engine/core/FrameDemand.h"

namespace engine {

class TransparencyGroup : public Component {
  public:
    explicit TransparencyGroup(float alpha = 1, bool interactable = true, bool blocksRaycasts = true)
        : alpha_(alpha), interactable_(interactable), blocksRaycasts_(blocksRaycasts) {}

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { FrameDemand::Set(alpha_, a < 0 ? 0.0f : (a > 1 ? 1.0f : a), gameObject()); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool i) { interactable_ = i; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool b) { blocksRaycasts_ = b; }

    // The combined state at an object, from the enabled groups on it and above it.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectAt(const SceneObject* o);
    // Folds one object's enabled groups into the effect inherited from its parent.
    static Effect Apply(Effect inherited, const SceneObject& o);

  private:
    float alpha_;
    bool interactable_;
    bool blocksRaycasts_;
};

}  // namespace engine
