// What the table tells the user, played through the real pointer path and the scene's controls:
// every refused drop flies back with its reason, a plain click on the stock or the previous
// seat's discard draws, a tile whose discard costs the penalty carries the penalty mark, the
// first such discard of a game asks first, and every table event plays its cue through the audio
// device while sounds are on, and none while they are off.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HumanFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/SmallFile.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/TableCues.h"
#include "game/profile/GameSettings.h"
#include "unit/common/RecordingAudioDevice.h"

namespace okey::humantest {
namespace {

std::vector<Face> Junk(int n, int from = 0) {
    std::vector<Face> out;
    for (int i = from; i < from + n; ++i) out.push_back({static_cast<C>(i % 4), i % 6 + 1});
    return out;
}

class TableFeedback : public HumanTable {
  protected:
    // Runs and groups worth 110 in the top row: blue 10-13, black 10-13, yellow 5-7.
    void PlaceOpening110() {
        Place(1, 0, {B(10), B(11), B(12), B(13)});
        Place(1, 5, {K(10), K(11), K(12), K(13)});
        Place(1, 10, {Y(5), Y(6), Y(7)});
    }
    static bool MarkShown(const Tile* t) {
        return t->PenaltyMarkShown() && t->PenaltyIndicator() &&
               t->PenaltyIndicator()->gameObject()->activeSelf();
    }
    bool QuestionShown() const { return controls.penaltyQuestion && controls.penaltyQuestion->activeSelf(); }
    static void SetQuestion(bool ask) {
        GameSettings settings = GameSettings::LoadCurrent();
        settings.confirmPenaltyDiscard = ask;
        ASSERT_TRUE(settings.SaveCurrent());
    }
};

// A tile let go where it may not stay goes back to its slot, and the message says why.
TEST_F(TableFeedback, EveryRefusedDropFliesBackWithItsReason) {
    struct Case {
        const char* name;
        bool opened;
        Face face;
        std::function<Vec2()> where;
        const char* key;
    };
    const auto onBlackRun = [this] { return TableSlot(1, 0, 1); };
    const auto onRedRun = [this] { return TableSlot(0, 0, 1); };
    const auto emptyTable = [this] { return EmptyTableAt(); };
    const auto putPile = [] { return PutPileAt(); };
    const Case cases[] = {
        {"before opening, on a set it would fit", false, R(9), onRedRun, "Must_Open"},
        {"before opening, on the put pile", false, R(9), putPile, "Must_Open"},
        {"a tile that fits the table, on a set it does not fit", true, R(9), onBlackRun,
         "Drop_Not_Fitting_Set"},
        {"a tile that fits nowhere, on a set", true, Y(2), onRedRun, "Drop_Not_Fitting_Set"},
        {"on the table where no set lies", true, R(9), emptyTable, "Drop_Empty_Table"},
        {"on the put pile with nothing that fits", true, Y(2), putPile, "Put_Pile_Nothing_Fits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRound();
        // Row 0: red 10-12; row 1: black 1-3 (laid by seat 1).
        OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
        OpenOnTable({K(1), K(2), K(3)}, SetManager::SortType::Serial);
        ASSERT_NE(model.table->GetRow(1, 0).Set, nullptr);
        ASSERT_EQ(model.table->GetRow(1, 0).Set->Tiles()[0]->TileColor(), C::Black);
        if (c.opened) PlaceOpening110();
        Tile* t = Place(0, 3, {c.face})[0];
        Place(0, 5, Junk(3));
        Settle();
        BeginFirstTurn();
        if (c.opened) {
            ClickOpenSerial();
            ASSERT_EQ(user->RoundState(), RS::OpenBySerials);
        }
        const int tiles = Rack().TileCount();
        Drag(At(t), c.where());

        EXPECT_EQ(Message(), Text(c.key));
        EXPECT_EQ(Rack().TileAt(0, 3), t) << "back in its slot";
        EXPECT_EQ(Rack().TileCount(), tiles);
        EXPECT_FALSE(t->IsRegisteredToTable());
        EXPECT_TRUE(gm->turnEnds.empty());
        EXPECT_EQ(UserRoundScore(), 0);
    }
}

// Pressed and let go without a drag, the stock or the previous seat's discard pile hands its tile
// to the rack's first free slot, as long as the user may draw; otherwise the refusal is told.
TEST_F(TableFeedback, APlainClickOnTheStockOrThePreviousDiscardDraws) {
    struct Case {
        const char* name;
        bool fromDiscard;
        bool withinOneFrame;
    };
    for (const Case& c : {Case{"stock", false, false}, Case{"stock, quicker than a frame", false, true},
                          Case{"previous seat's discard", true, false}}) {
        SCOPED_TRACE(c.name);
        ClearRound();
        Place(0, 0, Junk(5));
        Place(0, 6, Junk(2, 5));  // slot 5 is the first free one
        Tile* discard = DiscardBefore(R(9));
        Settle();
        BeginTurn();
        const int stock = model.pile->RemainingTileCount();
        const Vec2 at = c.fromDiscard ? PreviousPileAt() : StockAt();
        if (c.withinOneFrame) {
            engine::ScriptedPointer::PressAtWorld(Next(), at);
            engine::ScriptedPointer::ReleaseAtWorld(Next(), at);
            Frame();
        } else {
            Press(at);
            Release(at);
        }
        Settle();

        Tile* drawn = Rack().TileAt(0, 5);
        ASSERT_NE(drawn, nullptr) << "the tile lies in the first free slot";
        EXPECT_EQ(Rack().TileCount(), 8);
        EXPECT_EQ(user->UserState, US::Idle);
        EXPECT_EQ(drawn->transform()->position().xy(), Slot(0, 5));
        if (c.fromDiscard) {
            EXPECT_EQ(drawn, discard);
            EXPECT_EQ(user->TurnState(), TS::DrawedFromDrop);
            EXPECT_EQ(PreviousPile().Count(), 0);
            EXPECT_TRUE(user->DropBackButtonShown()) << "a taken discard may still be put back";
        } else {
            EXPECT_EQ(user->TurnState(), TS::DrawedFromPile);
            EXPECT_EQ(model.pile->RemainingTileCount(), stock - 1);
        }

        // A second click is no second draw.
        Press(StockAt());
        Release(StockAt());
        Settle();
        EXPECT_EQ(Message(), Text("Draw_Refused_Discard_Due"));
        EXPECT_EQ(Rack().TileCount(), 8);
    }

    // Out of turn a click draws nothing.
    ClearRound();
    Place(0, 0, Junk(5));
    Settle();
    Press(StockAt());
    Release(StockAt());
    Settle();
    EXPECT_EQ(Message(), Text("Not_Your_Turn"));
    EXPECT_EQ(Rack().TileCount(), 5);
    EXPECT_EQ(user->TurnState(), TS::Waiting);
}

// The mark follows the penalty rule: a tile of the user's rack that fits the table, before the
// user has opened too; the okey once any set lies on the table; never another seat's tile, a tile
// on a discard pile or one that fits nowhere.
TEST_F(TableFeedback, ATileWhoseDiscardCostsThePenaltyCarriesTheMark) {
    SetQuestion(false);
    Tile* fits = Place(0, 0, {R(9)})[0];
    Tile* fitsNot = Place(0, 1, {K(2)})[0];
    Tile* okey = Place(0, 2, {Okey()})[0];
    Place(0, 4, Junk(4));
    Settle();
    for (const Tile* t : {fits, fitsNot, okey}) EXPECT_FALSE(MarkShown(t)) << "no set on the table yet";

    Board& other = *SeatAt(2).Board();
    Tile* othersFitting = Take(R(13));
    other.RegisterTile(othersFitting, true);
    OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
    Settle();
    EXPECT_TRUE(MarkShown(fits)) << "fits the red run, and the user has not opened";
    EXPECT_TRUE(MarkShown(okey));
    EXPECT_FALSE(MarkShown(fitsNot));
    EXPECT_TRUE(othersFitting->IsPuttableOnTable());
    EXPECT_FALSE(MarkShown(othersFitting)) << "another seat's rack";
    // The marker that the tile fits the table still shows as before.
    EXPECT_TRUE(fits->PuttableMarkerShown());

    // Held, the tile keeps its mark; discarded, it has none (and the discard cost the penalty).
    BeginFirstTurn();
    PressAndMove(At(fits), FeltAt());
    EXPECT_TRUE(MarkShown(fits));
    Release(FeltAt());
    Settle();
    Drag(At(fits), OwnPileAt());
    EXPECT_EQ(OwnPile().Peek(), fits);
    EXPECT_FALSE(MarkShown(fits));
    EXPECT_EQ(UserRoundScore(), GameManager::kPenalty);
}

// The first discard of a game that costs the penalty waits for an answer: Keep leaves the tile on
// the rack, Discard (or a discard after it) costs the penalty; later ones in the game go at once.
TEST_F(TableFeedback, TheFirstCostlyDiscardOfAGameAsksFirst) {
    OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
    Place(0, 0, Junk(8));
    Tile* first = Place(0, 10, {R(9)})[0];
    Tile* second = Place(0, 11, {R(13)})[0];
    Tile* plain = Place(0, 12, {Y(1)})[0];
    Settle();
    BeginFirstTurn();

    Drag(At(first), OwnPileAt());
    EXPECT_TRUE(QuestionShown());
    EXPECT_EQ(user->PendingPenaltyDiscard(), first);
    EXPECT_EQ(Rack().TileAt(0, 10), first) << "held back in its slot";
    EXPECT_EQ(UserRoundScore(), 0);
    EXPECT_TRUE(gm->turnEnds.empty());
    // While it asks, nothing on the table takes the pointer.
    Drag(At(plain), OwnPileAt());
    EXPECT_EQ(Rack().TileAt(0, 12), plain);
    EXPECT_EQ(OwnPile().Count(), 0);

    Click(controls.penaltyKeep);
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(user->PendingPenaltyDiscard(), nullptr);
    EXPECT_EQ(Rack().TileAt(0, 10), first);
    EXPECT_TRUE(gm->turnEnds.empty());

    // Asked again; Esc keeps it too.
    Drag(At(first), OwnPileAt());
    ASSERT_TRUE(QuestionShown());
    engine::Input::BeginFrame();
    engine::Input::OnKey(engine::Key::Escape);
    engine::Engine::Get().Tick();
    Frame();
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(Rack().TileAt(0, 10), first);

    Drag(At(first), OwnPileAt());
    ASSERT_TRUE(QuestionShown());
    Click(controls.penaltyDiscard);
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(OwnPile().Peek(), first);
    EXPECT_EQ(UserRoundScore(), GameManager::kPenalty);
    ASSERT_EQ(gm->turnEnds.size(), 1u);

    // Confirmed once: the next costly discard of this game goes without a question.
    BeginTurn();
    Drag(StockAt(), Slot(1, 5));
    Drag(At(second), OwnPileAt());
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(OwnPile().Peek(), second);
    EXPECT_EQ(UserRoundScore(), 2 * GameManager::kPenalty);
    EXPECT_EQ(gm->turnEnds.size(), 2u);
}

// "Don't ask again" turns the question off in the game settings (a readable file), for this game
// and the next ones.
TEST_F(TableFeedback, DontAskAgainIsKeptInTheGameSettings) {
    OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
    Place(0, 0, Junk(8));
    Tile* t = Place(0, 10, {R(9)})[0];
    Settle();
    BeginFirstTurn();
    EXPECT_TRUE(GameSettings::LoadCurrent().confirmPenaltyDiscard) << "asked by default";
    Drag(At(t), OwnPileAt());
    ASSERT_TRUE(QuestionShown());
    Click(controls.penaltyStopAsking);
    Click(controls.penaltyDiscard);
    EXPECT_EQ(OwnPile().Peek(), t);
    EXPECT_FALSE(GameSettings::LoadCurrent().confirmPenaltyDiscard);
    const engine::SmallFileRead file =
        engine::ReadSmallFile(dataDir.string() + "/" + GameSettings::FileName, GameSettings::kMaxFileBytes);
    ASSERT_TRUE(file.bytes);
    EXPECT_NE(file.bytes->find("\"confirmPenaltyDiscard\": false"), std::string::npos) << *file.bytes;

    // A new game does not ask either.
    GameManager::LiveContext().StartGame();
    Frame();
    ClearRound();
    OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
    Place(0, 0, Junk(8));
    Tile* next = Place(0, 10, {R(9)})[0];
    Settle();
    BeginFirstTurn();
    Drag(At(next), OwnPileAt());
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(OwnPile().Peek(), next);
    EXPECT_EQ(UserRoundScore(), GameManager::kPenalty);
}

class TableCuesAtTheTable : public TableFeedback {
  protected:
    const char* ComputerSeatType() const override { return "AIController"; }
    void SetUp() override {
        TableFeedback::SetUp();
        engine::AudioDevice::Install(&device);
    }
    void TearDown() override {
        engine::AudioDevice::Install(nullptr);
        TableFeedback::TearDown();
    }
    PlayerControllerBase& Computer(int seat) { return *gm->PlayerControllers()[static_cast<size_t>(seat)]; }
    // Settles rounds with the given seat finishing until the game's last round is settled.
    void PlayOutGameFinishedBy(int seat) {
        for (;;) {
            gm->EndTurnProcess(gm->PlayerControllers()[static_cast<size_t>(seat)], true, Finish::Finished);
            if (GameManager::LiveContext().RoundCount() >= GameManager::LiveContext().TotalRoundCount())
                return;
            GameManager::LiveContext().ContinueNextRound();
        }
    }
    ::testsupport::RecordingAudioDevice device;
};

TEST_F(TableCuesAtTheTable, EveryEventPlaysItsCueOnlyWithSoundsOn) {
    struct Case {
        const char* event;
        TableCue cue;
        std::function<void()> act;
    };
    const auto computerTurn = [this] {
        Board& rack = *SeatAt(1).Board();
        for (const Face& face : Junk(6)) rack.RegisterTile(Take(face), true);
        Settle();
        Computer(1).OnTurnBegin();
        for (int i = 0; i < 2000 && gm->turnEnds.empty(); ++i) Frame();
        ASSERT_EQ(gm->turnEnds.size(), 1u) << "the computer player's turn ended";
    };
    const Case cases[] = {
        {"the user's turn begins", TableCue::UserTurn, [this] { BeginTurn(); }},
        {"a computer player draws", TableCue::ComputerDraw, computerTurn},
        {"a computer player discards", TableCue::ComputerDiscard, computerTurn},
        {"a computer player opens", TableCue::Opening,
         [this] { GameManager::LiveContext().OpenedSerial(&Computer(2), 104); }},
        {"a penalty", TableCue::Penalty,
         [this] {
             SetQuestion(false);
             OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
             Tile* t = Place(0, 0, {R(9)})[0];
             Place(0, 2, Junk(3));
             Settle();
             BeginFirstTurn();
             Drag(At(t), OwnPileAt());
             ASSERT_EQ(UserRoundScore(), GameManager::kPenalty);
         }},
        {"an illegal move", TableCue::Refusal,
         [this] {
             Tile* t = Place(0, 0, {R(9)})[0];
             Settle();
             Drag(At(t), OwnPileAt());
             ASSERT_EQ(Message(), Text("Not_Your_Turn"));
         }},
        {"a round ends", TableCue::RoundEnd,
         [this] {
             ASSERT_LT(GameManager::LiveContext().RoundCount(), GameManager::LiveContext().TotalRoundCount());
             gm->EndTurnProcess(&Computer(3), true, Finish::Finished);
         }},
        {"a game ends, won by another seat", TableCue::GameEnd, [this] { PlayOutGameFinishedBy(1); }},
        {"the user wins the game", TableCue::Win, [this] { PlayOutGameFinishedBy(0); }},
        {"a button of the table", TableCue::Button, [this] { Click(controls.sortSerial); }},
    };
    for (const Case& c : cases) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.event) + (on ? ", sounds on" : ", sounds off"));
            GameManager::LiveContext().StartGame();  // every case from a new game's first round
            ClearRound();
            ProfileOwner::Inst()->PlayerData().Sounds = on;
            device.played.clear();
            c.act();
            const std::string clip = TableCues::ClipOf(c.cue)->name();
            const bool played =
                std::find(device.played.begin(), device.played.end(), clip) != device.played.end();
            if (on) {
                EXPECT_TRUE(played) << "expected " << clip;
            } else {
                EXPECT_FALSE(played);
                EXPECT_TRUE(device.played.empty())
                    << "with sounds off nothing plays, first: " << device.played[0];
            }
        }
    }
}

}  // namespace
}  // namespace okey::humantest
