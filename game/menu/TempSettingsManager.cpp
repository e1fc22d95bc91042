#include "game/menu/TempSettingsManager.h"

#include "engine/audio/AudioDevice.h"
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
    const bool heard = (!profile || profile->Sounds) && engine::AudioDevice::Get() != nullptr;
    if (SoundImage) SoundImage->SetSprite(heard ? EnabledSoundImage : DisabledSoundImage);
}

}  // namespace okey
