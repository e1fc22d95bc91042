#pragma once
// Makes toggles mutually exclusive: turning one on turns the others off. With allowSwitchOff off,
// the user cannot turn the last one off by clicking it.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
  public:
    explicit ToggleGroup(bool allowSwitchOff = false) : allowSwitchOff_(allowSwitchOff) {}
    ~ToggleGroup() override;

    bool allowSwitchOff() const { return allowSwitchOff_; }
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    std::vector<Toggle*> ActiveToggles() const;

  private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    void NotifyOn(Toggle* t);

    bool allowSwitchOff_;
    std::vector<Toggle*> toggles_;
};

}  // namespace engine
