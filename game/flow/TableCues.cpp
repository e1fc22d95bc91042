/*
 * Maps each table cue to a synthesised clip and plays it at one fixed volume. Play asks for the
 * clip last, after the device and the sound setting have been checked, so a muted game never
 * requests one.
 */
#include "game/flow/TableCues.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Synth.h"
#include "game/profile/ProfileOwner.h"

namespace okey {

engine::AudioClipPtr TableCues::ClipOf(TableCue cue) {
    using engine::Synth;
    switch (cue) {
        case TableCue::UserTurn:
            return Synth::TurnChime();
        case TableCue::ComputerDraw:
            return Synth::DrawSlide();
        case TableCue::ComputerDiscard:
            return Synth::DiscardKnock();
        case TableCue::Opening:
            return Synth::OpeningFlourish();
        case TableCue::Penalty:
            return Synth::PenaltyBuzz();
        case TableCue::Refusal:
            return Synth::RefusalBonk();
        case TableCue::RoundEnd:
            return Synth::RoundEndChord();
        case TableCue::GameEnd:
            return Synth::GameEndCadence();
        case TableCue::Win:
            return Synth::WinFanfare();
        case TableCue::Button:
            return Synth::ButtonClick();
    }
    // Reached only by a number cast to TableCue that matches no enumerator; Play then stays
    // silent.
    return nullptr;
}

// Reads the setting at every call, so a change in the profile applies from the next cue on.
bool TableCues::SoundsOn() {
    ProfileOwner* store = ProfileOwner::Inst();
    return store ? store->PlayerData().Sounds : true;
}

void TableCues::Play(TableCue cue) {
    engine::AudioDevice* device = engine::AudioDevice::Get();
    if (!device || !SoundsOn()) return;
    if (const engine::AudioClipPtr clip = ClipOf(cue)) device->Play(clip, kVolume);
}

}  // namespace okey
