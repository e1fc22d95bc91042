// The game in progress as the table saves it: at the deal and between rounds, with the user's
// rearranged rack, and gone once the game is quit or over.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/flow/GameInProgress.h"
#include "unit/flow/FlowFixture.h"
#include "unit/profile/TestSupport.h"

namespace okey::flowtest {
namespace {

class SavedGameTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        GameInProgress::SetRecording(true);
    }
    void TearDown() override {
        GameInProgress::Flush();
        GameInProgress::SetRecording(false);
        FlowTest::TearDown();
    }
    // The saved game as the file holds it now.
    static std::optional<GameDocument> Saved() {
        GameInProgress::Flush();
        std::ifstream in(GameInProgress::FilePath(), std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto document = ReadGameDocument(text.str(), &error);
        EXPECT_TRUE(document.has_value()) << error;
        return document;
    }
    // The seat empties its rack onto its discard pile and finishes the round (every tile keeps a
    // place, so the table can be saved).
    void FinishByDiscarding(int seat, RFT finish = RFT::Finished) {
        std::vector<Tile*> held;
        for (const auto& row : Rack(seat).Tiles())
            for (Tile* t : row)
                if (t) held.push_back(t);
        for (Tile* t : held) {
            Rack(seat).UnregisterTile(t, false);
            SeatAt(seat).DropPile()->AddTile(t);
        }
        C(seat).End(true, finish);
    }
};

// A tile moved within the user's rack reaches the saved game at once; a rack holding another tile
// (drawn in the user's turn) does not, since the saved moment would no longer be true.
TEST_F(SavedGameTest, UserRearrangementReachesTheSavedGameButADrawDoesNot) {
    LoadAndStart();
    const auto dealt = Saved();
    ASSERT_TRUE(dealt.has_value());
    EXPECT_EQ(dealt->moment, GameMoment::FirstTurnPending);
    EXPECT_EQ(dealt->CurrentPlayer(), 0);

    // The first tile of the bottom row goes to the first empty slot of the top row.
    Tile* moved = nullptr;
    int fromSlot = -1, toSlot = -1;
    for (int s = 0; s < Rack(0).MaxSlotsInRow() && !moved; ++s)
        if (Tile* t = Rack(0).TileAt(0, s)) moved = t, fromSlot = s;
    for (int s = 0; s < Rack(0).MaxSlotsInRow() && toSlot < 0; ++s)
        if (!Rack(0).TileAt(1, s)) toSlot = s;
    ASSERT_NE(moved, nullptr);
    ASSERT_GE(toSlot, 0);
    Rack(0).UnregisterTile(moved, false);
    ASSERT_TRUE(Rack(0).RegisterTileAt(moved, 1, toSlot, false));
    Tick();
    const auto rearranged = Saved();
    ASSERT_TRUE(rearranged.has_value());
    GameDocument expected = *dealt;
    auto& rack = expected.round.state.seats[0].rack.rows;
    rack[1][static_cast<size_t>(toSlot)] = rack[0][static_cast<size_t>(fromSlot)];
    rack[0][static_cast<size_t>(fromSlot)].reset();
    EXPECT_EQ(*rearranged, expected);

    Rack(0).RegisterTile(GameManager::LiveContext().Pile()->DrawTile(), false);
    Tick();
    EXPECT_EQ(*Saved(), expected);
}

// The stake reaches the device when the game starts; quitting removes the saved game and gives
// nothing back.
TEST_F(SavedGameTest, QuitRemovesTheSavedGameAndKeepsTheStake) {
    Load();
    Profile().CurrentGold = 500;
    Start();
    EXPECT_TRUE(std::filesystem::exists(dataDir + "/playerInfo.dat")) << "profile saved with the stake";
    const auto saved = Saved();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->goldAfterStake, 500 - saved->bet);
    EXPECT_EQ(Profile().CurrentGold, saved->goldAfterStake);
    GameManager::LiveContext().QuitGameWithoutCompletingGame();
    GameInProgress::Flush();
    EXPECT_FALSE(std::filesystem::exists(GameInProgress::FilePath()));
    EXPECT_EQ(Profile().CurrentGold, saved->goldAfterStake);
}

// A folder in the saved game's place fails every save: the log says so once, with the reason, and
// says so again when the save works once more.
TEST_F(SavedGameTest, ASaveThatFailsAtEveryTurnIsLoggedOnce) {
    Load();
    std::filesystem::create_directories(GameInProgress::FilePath() + "/inside");
    profiletest::LogCapture log;
    const long savesBefore = GameInProgress::SaveFigures().saves;
    Start();
    for (int turn = 0; turn < 12; ++turn) {
        C(gm->CurrentPlayerIndex()).PlayPlainTurn();
        GameInProgress::Flush();
    }
    ASSERT_GE(GameInProgress::SaveFigures().saves - savesBefore, 5) << "the game is saved as it goes";
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = log.Text().find(what); at != std::string::npos; at = log.Text().find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("the game in progress could not be saved: "), 1u) << log.Text();
    EXPECT_TRUE(log.Contains("Is a directory")) << "the reason is given";
    EXPECT_EQ(count("(still; "), 0u);

    std::filesystem::remove_all(GameInProgress::FilePath());
    C(gm->CurrentPlayerIndex()).PlayPlainTurn();
    GameInProgress::Flush();
    EXPECT_TRUE(std::filesystem::is_regular_file(GameInProgress::FilePath()));
    EXPECT_EQ(count("the game in progress is saved again"), 1u) << log.Text();
}

// Between rounds the saved game waits for Continue with the settled round in its history; the end
// of the game (its result saved) removes it.
TEST_F(SavedGameTest, BetweenRoundsIsSavedAndTheEndOfTheGameRemovesIt) {
    LoadAndStart();
    FinishByDiscarding(2);
    const auto between = Saved();
    ASSERT_TRUE(between.has_value());
    EXPECT_EQ(between->moment, GameMoment::BetweenRounds);
    ASSERT_EQ(between->roundHistory.size(), 1u);
    EXPECT_EQ(between->roundHistory[0][2], -101);
    EXPECT_EQ(between->gameScores, GameManager::LiveContext().PlayerGameScores());
    Press(Board().continueButton);
    Tick();
    PlayGame({1, 3});
    EXPECT_EQ(Profile().GamePlayed, 1);
    EXPECT_FALSE(Saved().has_value());
}

// Whether the user's own finish broke the pot travels with the saved game, so a resumed game still
// counts it in the profile at its end; a saved game without it reads as broken by somebody else.
TEST_F(SavedGameTest, ThePotTheUserBrokeIsInTheSavedGame) {
    LoadAndStart();
    FinishByDiscarding(0, RFT::Okey);
    const auto between = Saved();
    ASSERT_TRUE(between.has_value());
    EXPECT_TRUE(between->potBroken);
    EXPECT_TRUE(between->potBrokenByUser);

    nlohmann::json text = nlohmann::json::parse(WriteGameDocument(*between));
    ASSERT_EQ(text["game"].erase("potBrokenByUser"), 1u);
    std::string error;
    const auto older = ReadGameDocument(text.dump(), &error);
    ASSERT_TRUE(older.has_value()) << error;
    EXPECT_TRUE(older->potBroken);
    EXPECT_FALSE(older->potBrokenByUser);
}

// A round restored before anybody opened reads as it did: with the table empty no tile fits it, the
// okeys included (a refresh of the table marks every okey as fitting, which only an opening
// brings), so an okey discarded then costs no penalty, as in the round that was saved.
TEST_F(SavedGameTest, ARoundRestoredBeforeAnyOpeningHasNoTileThatFitsTheTable) {
    LoadAndStart();
    auto fitting = [] {
        std::vector<std::string> out;
        for (const Tile* t : GameManager::LiveContext().Pile()->Tiles())
            if (t->IsPuttableOnTable()) out.push_back(rules::TileCode(t->Face()));
        return out;
    };
    ASSERT_EQ(fitting(), std::vector<std::string>{});
    std::string why;
    const auto saved = GameInProgress::Capture(*gm, GameMoment::FirstTurnPending, &why);
    ASSERT_TRUE(saved.has_value()) << why;
    // The live table marked as after a change, so the restore must also clear what it finds.
    SetManager::UpdatePuttableTiles();
    ASSERT_EQ(fitting().size(), 2u) << "both okeys";
    ASSERT_TRUE(GameInProgress::Restore(*gm, *saved, &why)) << why;
    EXPECT_EQ(fitting(), std::vector<std::string>{});
}

// Gold at the top of its range stays there: a saved game whose table and pot hold 2^62 each,
// resumed with a profile of 2^62 gold and won with a finish that breaks the pot, leaves the table
// and the profile at the largest sane amount instead of overflowing into a negative purse.
TEST_F(SavedGameTest, GoldAtTheTopOfItsRangeSaturatesInsteadOfOverflowing) {
    Load();
    Profile().CurrentRoundCount = 1;
    Start();
    auto document = GameInProgress::Capture(*gm, GameMoment::FirstTurnPending);
    ASSERT_TRUE(document.has_value());
    document->goldOnTable = PlayerSaveData::MaxGold;
    document->pot = PlayerSaveData::MaxGold;
    document->potBroken = false;
    Profile().CurrentGold = PlayerSaveData::MaxGold;
    std::string why;
    ASSERT_TRUE(GameInProgress::Restore(*gm, *document, &why)) << why;
    FinishByDiscarding(0, RFT::Okey);
    ASSERT_EQ(Profile().GamePlayed, 1) << "the one round ended the game";
    EXPECT_TRUE(gm->IsPotBroken());
    EXPECT_EQ(gm->GoldOnTable(), PlayerSaveData::MaxGold);
    EXPECT_EQ(Profile().CurrentGold, PlayerSaveData::MaxGold);
    EXPECT_EQ(PlayerSaveData::SaneGoldSum(PlayerSaveData::MaxGold, -5), PlayerSaveData::MaxGold - 5);
    EXPECT_EQ(PlayerSaveData::SaneGoldSum(3, -5), 0);
    EXPECT_EQ(PlayerSaveData::SaneGoldSum(INT64_MAX, INT64_MAX), PlayerSaveData::MaxGold);
    EXPECT_EQ(PlayerSaveData::SaneGoldTimes(PlayerSaveData::MaxGold, 4), PlayerSaveData::MaxGold);
}

}  // namespace
}  // namespace okey::flowtest
