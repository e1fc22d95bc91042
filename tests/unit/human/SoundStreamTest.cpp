// The sound setting changes nothing in the game: a dragged tile picks its click from the cosmetic
// generator, so the shared generator (the next deal, the computer players' pauses) runs the same
// stream with sounds on and off.
#include "HumanFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"

namespace okey::humantest {
namespace {

class SoundStream : public HumanTable {
  protected:
    // Gives every tile pick-up and drop sources with two clips each, as the painted scene does.
    void GiveTilesSounds() {
        const auto click = engine::Synth::PickUpClick(), knock = engine::Synth::DropKnock();
        for (Tile* t : model.pile->Tiles()) {
            t->pickUpAudioSource = &t->gameObject()->AddComponent<engine::AudioSource>();
            t->dropAudioSource = &t->gameObject()->AddComponent<engine::AudioSource>();
            t->pickUpSounds = {click, knock};
            t->dropSounds = {knock, click};
        }
    }
    // Seeds, drags a tile along the rack and back three times, and returns the shared generator's
    // next draw and whether a clip was chosen for the dragged tile.
    std::pair<uint64_t, bool> PlayWithSounds(bool on, Tile* tile) {
        store()->PlayerData().Sounds = on;
        engine::Random::Seed(4242);
        bool played = false;
        for (int i = 0; i < 3; ++i) {
            Drag(Slot(0, 2), Slot(0, 7));
            played = played || tile->pickUpAudioSource->clip() || tile->dropAudioSource->clip();
            Drag(Slot(0, 7), Slot(0, 2));
        }
        return {engine::Random::Next(), played};
    }
    static ProfileOwner* store() { return ProfileOwner::Inst(); }
};

TEST_F(SoundStream, GameStreamIsTheSameWithSoundsOnAndOff) {
    ASSERT_NE(store(), nullptr);
    GiveTilesSounds();
    Tile* tile = Place(0, 2, {K(5)})[0];
    const uint64_t cosmeticBefore = engine::CosmeticRandom::DrawCount();

    const auto [offNext, offPlayed] = PlayWithSounds(false, tile);
    EXPECT_FALSE(offPlayed);
    EXPECT_EQ(engine::CosmeticRandom::DrawCount(), cosmeticBefore);
    ASSERT_EQ(Rack().Tiles()[0][2], tile);

    const auto [onNext, onPlayed] = PlayWithSounds(true, tile);
    EXPECT_TRUE(onPlayed);
    EXPECT_GT(engine::CosmeticRandom::DrawCount(), cosmeticBefore);  // the clips were chosen
    EXPECT_EQ(onNext, offNext);
    EXPECT_EQ(Rack().Tiles()[0][2], tile);
}

}  // namespace
}  // namespace okey::humantest
