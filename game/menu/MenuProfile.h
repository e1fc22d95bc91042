#pragma once
// The live profile as the menu screens read and change it, and its save. The menu writes the
// profile to the device after every gold change (gifts, Play) and after every change of the
// profile or the settings, so a crash or a killed app loses none of them.
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileOwner.h"

namespace okey::menu {

// The live profile, or none before the profile store exists.
inline PlayerSaveData* Profile() {
    ProfileOwner* store = ProfileOwner::Inst();
    return store ? &store->PlayerData() : nullptr;
}

inline void SaveProfile() {
    if (ProfileOwner* store = ProfileOwner::Inst()) store->Save();
}

}  // namespace okey::menu
