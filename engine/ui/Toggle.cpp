/*
 * Keeps a toggle's state, graphic and group in step: SetIsOn and clicks both end in Set, which
 * does nothing when the value stays the same.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

Toggle::~Toggle() {
    if (group_) group_->Remove(this);
}

void Toggle::Awake() {
    UpdateGraphic();
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    // Runs before this toggle's own listeners, so the others have already gone off and told theirs
    // when onValueChanged fires here.
    if (on && group_) group_->NotifyOn(this);
    UpdateGraphic();
    if (notify) onValueChanged_.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (g == group_) return;
    if (group_) group_->Remove(this);
    group_ = g;
    if (group_) {
        group_->Add(this);
        if (isOn_) group_->NotifyOn(this);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (graphic_) graphic_->SetEnabled(isOn_);
}

void Toggle::OnClick() {
    if (!IsInteractable()) return;
    if (isOn_ && group_ && !group_->allowSwitchOff()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine
