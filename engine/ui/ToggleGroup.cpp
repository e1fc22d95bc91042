/*
 * Tracks its member toggles without owning them and turns the others off when one goes on.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

namespace engine {

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
}

void ToggleGroup::Add(Toggle* t) {
    for (Toggle* x : toggles_)
        if (x == t) return;
    toggles_.push_back(t);
}

void ToggleGroup::Remove(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::NotifyOn(Toggle* on) {
    // Loops over a copy, since SetIsOn calls listeners that may add or remove members of toggles_.
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != on) t->SetIsOn(false);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

}  // namespace engine
