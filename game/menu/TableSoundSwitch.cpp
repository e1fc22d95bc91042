#include "game/menu/TableSoundSwitch.h"

#include "engine/audio/AudioDevice.h"
#include "engine/ui/UIImage.h"
#include "game/menu/MenuProfile.h"

namespace okey {

void TableSoundSwitch::OnSoundPressed() {
    PlayerSaveData* profile = menu::Profile();
    if (!profile) return;
    profile->Sounds = !profile->Sounds;
    ShowState();
    menu::SaveProfile();
}

void TableSoundSwitch::ShowState() {
    const PlayerSaveData* profile = menu::Profile();
    const bool heard = (!profile || profile->Sounds) && engine::AudioDevice::Get() != nullptr;
    if (SoundImage) SoundImage->SetSprite(heard ? EnabledSoundImage : DisabledSoundImage);
}

}  // namespace okey
