/*
 * Plays one-shot clips by index and checks the sound setting on each call, so a switched setting
 * counts from the next sound.
 */
#include "game/menu/SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/menu/MenuProfile.h"

namespace okey {

void SoundController::PlaySound(int index) {
    const PlayerSaveData* profile = menu::Profile();
    // Only a profile with sounds off silences the menu; without a profile the clip still plays.
    if (profile && !profile->Sounds) return;
    if (index < 0 || index >= static_cast<int>(Sounds.size()) || !Sounds[static_cast<size_t>(index)]) {
        engine::Log::Warn("menu sound {} does not exist", index);
        return;
    }
    if (SoundPlayer) SoundPlayer->PlayOneShot(Sounds[static_cast<size_t>(index)]);
}

}  // namespace okey
