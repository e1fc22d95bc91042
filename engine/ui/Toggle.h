#pragma once
// An on/off switch. A click flips it (in a group that forbids switching off, clicking the one that
// is on does nothing). Its graphic (a checkmark) is shown only while it is on.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
  public:
    explicit Toggle(bool isOn = false) : isOn_(isOn) {}
    ~Toggle() override;

    bool isOn() const { return isOn_; }
    // Sets the state; onValueChanged is called when it changes. Turning on turns the group's others off.
    void SetIsOn(bool on);
    UIEvent<bool>& onValueChanged() { return onValueChanged_; }

    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* g);
    Graphic* graphic() const { return graphic_; }
    void SetGraphic(Graphic* g);

    void OnClick() override;
    void Awake() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_;
    ToggleGroup* group_ = nullptr;
    Graphic* graphic_ = nullptr;
    UIEvent<bool> onValueChanged_;
};

}  // namespace engine
