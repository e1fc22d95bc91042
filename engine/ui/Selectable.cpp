/*
 * Ties a pointer widget to the UI system: it is registered from construction to destruction,
 * released when disabled, and shows the state it is given as a tint on a graphic. Whether it takes
 * input is worked out afresh on each call, so nothing is stored here that a change in a group
 * above could make stale.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TransparencyGroup.h"
#include "engine/ui/UISystem.h"

namespace engine {

Selectable::Selectable() {
    UISystem::Get().RegisterSelectable(this);
}

Selectable::~Selectable() {
    UISystem::Get().UnregisterSelectable(this);
}

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    return TransparencyGroup::EffectAt(gameObject()).interactable;
}

Graphic* Selectable::targetGraphic() const {
    // An explicit target wins; the fallback is looked up on every call, so a Graphic added later
    // is still found.
    if (target_) return target_;
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::OnDisable() {
    UISystem::Get().Release(this);
}

void Selectable::SetState(State s) {
    // Stored before the lookup, so state() is right even for a widget with nothing to tint.
    state_ = s;
    Graphic* g = targetGraphic();
    if (!g) return;
    switch (s) {
        case State::Normal:
            g->SetStateTint(colors_.normal);
            break;
        case State::Highlighted:
            g->SetStateTint(colors_.highlighted);
            break;
        case State::Pressed:
            g->SetStateTint(colors_.pressed);
            break;
        case State::Disabled:
            g->SetStateTint(colors_.disabled);
            break;
    }
}

}  // namespace engine
