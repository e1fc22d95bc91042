/*
 * Flips the sound flag in the shared menu profile on a press, redraws the picture from it and then
 * saves; without a profile a press does nothing and the picture shows sounds as on.
 */
#include "game/menu/TempSettingsManager.h"

#include "engine/ui/UIImage.h"
#include "game/menu/MenuProfile.h"

namespace okey {

void TempSettingsManager::OnSoundPressed() {
    PlayerSaveData* profile = menu::Profile();
    if (!profile) return;
    profile->Sounds = !profile->Sounds;
    ShowState();
    menu::SaveProfile();
}

void TempSettingsManager::ShowState() {
    const PlayerSaveData* profile = menu::Profile();
    if (SoundImage)
        SoundImage->SetSprite(!profile || profile->Sounds ? EnabledSoundImage : DisabledSoundImage);
}

}  // namespace okey
