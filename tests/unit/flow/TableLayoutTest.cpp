// The table in windows of every landscape shape: no button, display, card or pile overlaps the
// rack, another control or the window's edge, and the rack keeps its 20 slots a row; the turn
// lights follow the seat that plays through a scripted round.
#include "FlowFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/UISystem.h"
#include "game/economy/GoldFormatter.h"
#include "game/flow/PotBroken.h"
#include "game/flow/Scoreboard.h"
#include "game/flow/TurnIndicator.h"
#include "game/model/Layout.h"
#include "game/model/PlayerCard.h"
#include "game/scenes/TableHints.h"

namespace okey::flowtest {
namespace {

using engine::ScreenLayout;

class TableLayout : public FlowTest {
  protected:
    static engine::SceneObject* Find(const std::string& name) {
        return engine::Engine::Get().ActiveScene()->Find(name);
    }
    TurnIndicator& Turn() { return *Find("TurnIndicator")->GetComponent<TurnIndicator>(); }
    bool CardLit(int seat) { return Turn().cardGlows[static_cast<size_t>(seat)]->activeSelf(); }
};

TEST_F(TableLayout, NothingOverlapsTheRackOrEachOtherInAnyWindow) {
    LoadAndStart();
    // The put-back button shows only after a discard is taken; its place must be free all the same.
    Find("DropBackButton")->SetActive(true);
    const struct {
        int w, h;
    } sizes[] = {{800, 600}, {960, 600}, {1024, 768}, {1280, 560}, {1280, 720}, {1920, 1080}, {2560, 1080}};
    const char* controls[] = {"SortSerialButton", "SortDoubleButton", "OpenSerialButton", "OpenDoubleButton",
                              "UndoButton",       "DropBackButton",   "ScoreButton",      "ExitButton",
                              "SerialThreshold",  "DoubleThreshold",  "TableGold",        "Pot",
                              "DealSeal",         "HowToPlayButton",  "SoundSwitch"};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h);
        engine::Screen::SetSize(size.w, size.h);
        const engine::Camera& camera = *engine::Camera::Main();
        std::vector<ScreenLayout::Box> boxes;
        for (const char* name : controls) {
            engine::SceneObject* o = Find(name);
            ASSERT_NE(o, nullptr) << name;
            boxes.push_back(ScreenLayout::UiBox(*o));
        }
        const auto world = [&](const std::string& name, engine::Vec2 centre, engine::Vec2 box) {
            boxes.push_back(ScreenLayout::WorldBox(name, centre, box, camera));
        };
        world("rack", layout::kRackPosition, layout::kRackBodySize);
        world("table", layout::kTablePosition, layout::kTableSize);
        world("put pile", layout::kPutPilePosition, layout::kPutPileSize);
        // The stock, the indicator beside it and the stock's counter below.
        const engine::Vec2 tile = ConfigManager::TileConfig->Scale;
        world("stock and indicator",
              {layout::kStockPosition.x - (tile.x + layout::kIndicatorGap) * 0.5f, layout::kStockPosition.y},
              {2 * tile.x + layout::kIndicatorGap, tile.y});
        world("stock counter", layout::kStockPosition + layout::kStockCounterOffset, {0.6f, 0.35f});
        world("okey face", layout::kOkeyFacePosition, tile * layout::kOkeyFaceScale);
        world("okey caption", layout::kOkeyFacePosition + layout::kOkeyCaptionOffset, {0.5f, 0.22f});
        for (int s = 0; s < 4; ++s) {
            world("pile " + std::to_string(s), layout::kDropPilePositions[static_cast<size_t>(s)],
                  layout::kDropPileSize);
            world("card " + std::to_string(s), layout::kPlayerCardPositions[static_cast<size_t>(s)],
                  layout::kPlayerCardSize);
        }
        const std::vector<std::string> problems = ScreenLayout::Check(boxes, size.w, size.h);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        // What a seeded game does must not depend on the window.
        EXPECT_EQ(Rack(0).MaxSlotsInRow(), 20);
    }
}

TEST_F(TableLayout, CheckNamesOverlapsAndRectanglesOffTheWindow) {
    const std::vector<ScreenLayout::Box> boxes = {
        {"a", {0, 0, 100, 50}},
        {"b", {100, 0, 50, 50}},    // b touches a: fine
        {"c", {90, 40, 30, 30}},    // c overlaps a and b
        {"d", {790, 590, 20, 20}},  // d leaves an 800x600 window
    };
    const std::vector<std::string> expected = {"a overlaps c", "b overlaps c", "d leaves the window"};
    EXPECT_EQ(ScreenLayout::Check(boxes, 800, 600), expected);
}

// The gold on a player card ends inside the card: the amounts of the highest rooms (an opponent
// there holds up to 149 times a minimum bet of 500.000.000) are drawn smaller, the usual ones at
// the card's own size.
TEST_F(TableLayout, GoldOfTheHighestRoomsStaysInsideThePlayerCard) {
    LoadAndStart();
    PlayerCard& card = *SeatAt(1).PlayerCard();
    engine::WorldText& gold = *card.GoldText();
    const float ownSize = gold.size();
    // Where the text starts to the card's right edge.
    const float room = layout::kPlayerCardSize.x * 0.5f - gold.gameObject()->transform().localPosition().x;
    auto width = [&] {
        return engine::Fonts::Get().Measure(gold.text(), 64, gold.bold()).x / 64.0f * gold.size();
    };
    for (const std::int64_t amount : {std::int64_t{1490}, std::int64_t{74500000000},
                                      std::int64_t{149} * 500000000, std::int64_t{4000000000000000000}}) {
        SCOPED_TRACE(amount);
        card.SetGoldString(GoldFormatter::FormatGold(amount));
        EXPECT_EQ(gold.text(), GoldFormatter::FormatGold(amount));
        EXPECT_LE(width(), room);
        EXPECT_LE(gold.size(), ownSize);
    }
    card.SetGoldString(GoldFormatter::FormatGold(950));
    EXPECT_EQ(gold.size(), ownSize) << "a short amount is back at the card's own size";
    card.SetGoldString(GoldFormatter::FormatGold(std::int64_t{149} * 500000000));
    EXPECT_LT(gold.size(), ownSize);
}

// The pot breaks at a round's end, as the score table comes up: the celebration is drawn over the
// table (not hidden behind it) and lets the presses through to the table's buttons.
TEST_F(TableLayout, ThePotCelebrationShowsOverTheScoreTable) {
    LoadAndStart();
    FinishRound(2, RFT::FinishedWithOpenedDoubles);
    Tick();
    engine::SceneObject* pot = gm->potBroken->gameObject();
    engine::SceneObject* table = Find("Scoreboard");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(pot->activeInHierarchy());
    ASSERT_TRUE(gm->scoreboard->IsShown());
    ASSERT_EQ(pot->parent(), table->parent());
    EXPECT_GT(pot->transform().GetSiblingIndex(), table->transform().GetSiblingIndex())
        << "drawn after the score table, so over it";
    engine::SceneObject* next = gm->scoreboard->continueButton;
    EXPECT_EQ(engine::UISystem::Get().Raycast(ScreenLayout::UiBox(*next).rect.Center()).selectable,
              next->GetComponent<engine::Button>());
}

TEST_F(TableLayout, TheTurnLightsFollowTheSeatThatPlays) {
    LoadAndStart();
    TurnIndicator& turn = Turn();
    for (int lap = 0; lap < 2; ++lap) {
        for (int step = 0; step < 4; ++step) {
            const int seat = gm->CurrentPlayerIndex();
            SCOPED_TRACE(::testing::Message() << "lap " << lap << ", seat " << seat);
            for (int s = 0; s < 4; ++s) EXPECT_EQ(CardLit(s), s == seat) << "card " << s;
            // The stock and the pile the user draws from are lit while the user may draw: never on
            // the starter's first turn (22 tiles, a discard is due), on every later turn of the user.
            const bool userDraws = seat == 0 && C(0).TurnState() == ETurnState::Began;
            EXPECT_EQ(userDraws, seat == 0 && !(lap == 0 && gm->StartingPlayerIndex() == 0));
            EXPECT_EQ(turn.stockLight->activeSelf(), userDraws);
            const bool previousHasTile = SeatAt(3).DropPile()->Peek() != nullptr;
            EXPECT_EQ(turn.pileLights[3]->activeSelf(), userDraws && previousHasTile);
            for (int s = 0; s < 3; ++s) EXPECT_FALSE(turn.pileLights[static_cast<size_t>(s)]->activeSelf());
            C(seat).PlayPlainTurn();
            Tick();
            EXPECT_NE(gm->CurrentPlayerIndex(), seat);
        }
    }
    // After the round nobody's card is lit.
    FinishRound(gm->CurrentPlayerIndex(), RFT::Finished);
    Tick();
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(CardLit(s)) << "card " << s;
    EXPECT_FALSE(turn.stockLight->activeSelf());
}

TEST_F(TableLayout, TheEndOfRoundTableSaysHowTheRoundEnded) {
    LoadAndStart();
    const struct {
        int finisher;
        RFT type;
        const char* ending;
    } rounds[] = {
        {1, RFT::Okey, " finished the round by discarding the okey."},
        {2, RFT::FinishedWithOpenedDoubles, " finished the round with pairs."},
    };
    for (const auto& r : rounds) {
        FinishRound(r.finisher, r.type);
        EXPECT_EQ(Board().roundEnding->text(), CardName(r.finisher) + r.ending);
        EXPECT_TRUE(Board().roundEnding->gameObject()->activeInHierarchy());
        Press(Board().continueButton);
        Tick();
    }
    // Looking at the table during the next round does not repeat the old ending.
    Board().PopUp(Scoreboard::Type::Regular);
    EXPECT_FALSE(Board().roundEnding->gameObject()->activeSelf());
    Board().PopDown();
    // The last round ends with the stock run out: nobody finished.
    DrainStock();
    C(gm->CurrentPlayerIndex()).PlayPlainTurn();
    EXPECT_EQ(Board().roundEnding->text(), "The stock ran out: nobody finished the round.");
    EXPECT_TRUE(Board().roundEnding->gameObject()->activeInHierarchy());
}

TEST_F(TableLayout, TheOkeyNoteShowsInTheFirstRoundOfANewProfileUntilClosed) {
    TableHints::ResetDismissed();
    LoadAndStart();
    Tick();
    engine::SceneObject* note = Find("OkeyHint");
    engine::SceneObject* face = Find("OkeyFace");
    ASSERT_NE(note, nullptr);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(note->activeSelf()) << "first round of a profile with no game played";
    EXPECT_TRUE(face->activeSelf()) << "the okey's face beside the indicator";
    // The note speaks of the okey on the user's rack: with the okeys elsewhere (laid on the table
    // before a resume, say) it does not show.
    {
        okey::Board& rack = *GameManager::UserSeat()->Board();
        std::vector<std::pair<Tile*, engine::Vec2>> okeys;
        for (const auto& row : rack.Tiles())
            for (Tile* t : row)
                if (t && t->IsOkey()) okeys.push_back({t, t->transform()->position().xy()});
        ASSERT_FALSE(okeys.empty()) << "the new user's first round holds the help okey";
        for (const auto& [t, at] : okeys) rack.UnregisterTile(t, true);
        Tick();
        EXPECT_FALSE(note->activeSelf()) << "no okey on the rack";
        for (const auto& [t, at] : okeys) rack.RegisterTile(t, at, true);
        Tick();
        EXPECT_TRUE(note->activeSelf());
    }
    // The exit question, asked while the note shows, lies over it: its text and its buttons take
    // the pointer, not the note.
    Find("ExitButton")->GetComponent<engine::Button>()->Click();
    Tick();
    for (const char* part : {"Question", "YesButton", "NoButton"}) {
        engine::SceneObject* o = Find(part);
        ASSERT_NE(o, nullptr) << part;
        const engine::UISystem::Hit hit =
            engine::UISystem::Get().Raycast(ScreenLayout::UiBox(*o).rect.Center());
        ASSERT_NE(hit.object, nullptr) << part;
        for (engine::SceneObject* up = hit.object; up; up = up->parent())
            EXPECT_NE(up, note) << part << " is under the okey note";
    }
    EXPECT_EQ(
        engine::UISystem::Get().Raycast(ScreenLayout::UiBox(*Find("YesButton")).rect.Center()).selectable,
        Find("YesButton")->GetComponent<engine::Button>());
    Find("NoButton")->GetComponent<engine::Button>()->Click();
    Tick();
    note->GetComponent<engine::Button>()->Click();
    Tick();
    EXPECT_FALSE(note->activeSelf());
    EXPECT_TRUE(face->activeSelf());
    // A profile that has played before never sees it.
    TableHints::ResetDismissed();
    Profile().GamePlayed = 1;
    Tick();
    EXPECT_FALSE(note->activeSelf());
    // Between rounds the face goes too.
    FinishRound(0, RFT::Finished);
    Tick();
    EXPECT_FALSE(face->activeSelf());
    TableHints::ResetDismissed();
}

}  // namespace
}  // namespace okey::flowtest
