// The user's draws and discards through the real pointer path: drawing from the stock and letting
// go off the rack, taking the previous seat's discard and putting it back three ways, the discard
// rules before opening, the penalty for a discard that fits the table, and the finishing discard.
#include "HumanFixture.h"
#include "game/profile/GameSettings.h"

namespace okey::humantest {
namespace {

// n faces of which no stretch of neighbours forms a run or a group (colours and numbers both
// change from one tile to the next), all below the table sets the tests lay (10 and up) and
// never the okey (yellow 8).
std::vector<Face> Junk(int n, int from = 0) {
    std::vector<Face> out;
    for (int i = from; i < from + n; ++i) out.push_back({static_cast<C>(i % 4), i % 6 + 1});
    return out;
}

class DrawTest : public HumanTable {
  protected:
    // 21 tiles on the rack: 12 in the bottom row, 9 in the top row, the rest of both rows free.
    std::vector<Tile*> DealJunk() {
        std::vector<Tile*> tiles = Place(0, 0, Junk(12));
        const std::vector<Tile*> top = Place(1, 0, Junk(9, 12));
        tiles.insert(tiles.end(), top.begin(), top.end());
        Settle();
        return tiles;
    }
};

// Releasing a tile drawn from the stock anywhere but on the rack cancels the draw: the tile goes
// back on the stock and the user may draw again, from the stock or the discard pile.
TEST_F(DrawTest, StockTileLetGoOffTheRackGoesBackAndTheUserMayDrawAgain) {
    struct Case {
        const char* where;
        Vec2 point;
    };
    for (const Case& c : {Case{"table", EmptyTableAt()}, Case{"felt", FeltAt()},
                          Case{"own discard pile", OwnPileAt()}, Case{"put pile", PutPileAt()}}) {
        SCOPED_TRACE(c.where);
        ClearRound();
        DealJunk();
        Tile* discard = DiscardBefore(R(9));
        BeginTurn();
        const int stock = model.pile->RemainingTileCount();

        PressAndMove(StockAt(), c.point);
        ASSERT_EQ(user->TurnState(), TS::DrawedFromPile);
        Tile* drawn = dynamic_cast<Tile*>(user->Dragged());
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(model.pile->RemainingTileCount(), stock - 1);
        Release(c.point);
        Settle();

        EXPECT_EQ(user->TurnState(), TS::Began);
        EXPECT_EQ(user->UserState, US::Idle);
        EXPECT_FALSE(user->DrawingFromPile());
        EXPECT_EQ(model.pile->RemainingTileCount(), stock);
        EXPECT_FALSE(drawn->gameObject()->activeSelf()) << "the tile lies hidden in the stock again";
        EXPECT_EQ(Rack().TileCount(), 21);
        EXPECT_EQ(OwnPile().Count(), 0);
        EXPECT_TRUE(gm->turnEnds.empty());

        // Drawing again works, here from the discard pile, and keeping the tile commits it.
        Drag(PreviousPileAt(), Slot(0, 16));
        EXPECT_EQ(user->TurnState(), TS::DrawedFromDrop);
        EXPECT_TRUE(RackHolds(discard));
        EXPECT_EQ(Rack().TileAt(0, 16), discard);
    }
}

// While the draw is in progress the own discard pile is not lit; once the tile is kept it is.
TEST_F(DrawTest, OwnDiscardPileLightsOnlyAfterTheDrawIsKept) {
    DealJunk();
    BeginTurn();
    EXPECT_FALSE(OwnPile().IsHighlighted());
    PressAndMove(StockAt(), Slot(0, 15));
    EXPECT_FALSE(OwnPile().IsHighlighted()) << "a draw in progress";
    Release(Slot(0, 15));
    EXPECT_TRUE(OwnPile().IsHighlighted());
    Settle();
}

// A tile taken from the previous seat's discard pile goes back by the put-back button, by being
// dropped on that pile, or by being let go off the rack during the take; each leaves the turn in
// Began with the tile on top of that pile. An opening made meanwhile ends the chance.
TEST_F(DrawTest, TakenDiscardGoesBackThreeWays) {
    enum class Way { Button, DropOnPile, LetGoDuringTake };
    for (Way way : {Way::Button, Way::DropOnPile, Way::LetGoDuringTake}) {
        SCOPED_TRACE(static_cast<int>(way));
        ClearRound();
        std::vector<Tile*> junk = DealJunk();
        DiscardBefore(K(13));
        Tile* taken = DiscardBefore(R(9));
        BeginTurn();
        EXPECT_FALSE(user->DropBackButtonShown());

        if (way == Way::LetGoDuringTake) {
            PressAndMove(PreviousPileAt(), FeltAt());
            EXPECT_EQ(user->TurnState(), TS::DrawedFromDrop);
            EXPECT_EQ(user->TileDrawnFromDrop(), taken);
            Release(FeltAt());
            Settle();
        } else {
            Drag(PreviousPileAt(), Slot(0, 15));
            ASSERT_TRUE(RackHolds(taken));
            EXPECT_TRUE(user->DropBackButtonShown());
            // Moving another tile within the rack keeps the chance.
            Drag(At(junk[0]), Slot(0, 18));
            EXPECT_TRUE(user->DropBackButtonShown());
            if (way == Way::Button)
                Click(controls.putBack);
            else
                Drag(At(taken), PreviousPileAt());
        }

        EXPECT_EQ(user->TurnState(), TS::Began);
        EXPECT_EQ(user->TileDrawnFromDrop(), nullptr);
        EXPECT_FALSE(user->DropBackButtonShown());
        EXPECT_FALSE(RackHolds(taken));
        EXPECT_EQ(PreviousPile().Peek(), taken);
        EXPECT_EQ(PreviousPile().Count(), 2);
        EXPECT_EQ(Rack().TileCount(), 21);
        EXPECT_TRUE(gm->turnEnds.empty());
        // And the user may draw again.
        Drag(StockAt(), Slot(1, 15));
        EXPECT_EQ(user->TurnState(), TS::DrawedFromPile);
        EXPECT_EQ(Rack().TileCount(), 22);
    }
}

// The put-back button hides for good once the user opens.
TEST_F(DrawTest, OpeningEndsTheChanceToPutBack) {
    Place(1, 0, {B(10), B(11), B(12), B(13)});
    Place(1, 5, {K(10), K(11), K(12), K(13)});
    Place(1, 10, {Y(5), Y(6), Y(7)});
    Place(0, 0, Junk(5));
    Settle();
    Tile* taken = DiscardBefore(R(9));
    BeginTurn();
    Drag(PreviousPileAt(), Slot(0, 15));
    ASSERT_TRUE(user->DropBackButtonShown());
    ClickOpenSerial();
    EXPECT_EQ(user->RoundState(), RS::OpenBySerials);
    EXPECT_FALSE(user->DropBackButtonShown());
    EXPECT_EQ(user->TileDrawnFromDrop(), nullptr);
    // Dropping it on the previous pile now only puts it back in its slot.
    Drag(At(taken), PreviousPileAt());
    EXPECT_TRUE(RackHolds(taken));
    EXPECT_EQ(user->TurnState(), TS::DrawedFromDrop);
}

// After taking the previous seat's discard without having opened, a discard is refused; after a
// draw from the stock it is not.
TEST_F(DrawTest, DiscardBeforeOpeningIsRefusedOnlyAfterTakingADiscard) {
    for (bool fromDrop : {true, false}) {
        SCOPED_TRACE(fromDrop ? "took the discard" : "drew from the stock");
        ClearRound();
        std::vector<Tile*> junk = DealJunk();
        DiscardBefore(R(9));
        BeginTurn();
        Drag(fromDrop ? PreviousPileAt() : StockAt(), Slot(0, 15));
        ASSERT_EQ(Rack().TileCount(), 22);

        Tile* t = junk[3];
        Drag(At(t), OwnPileAt());
        if (fromDrop) {
            EXPECT_EQ(Message(), Text("Illegal_Drop_After_Draw_SupplierDrop"));
            EXPECT_TRUE(RackHolds(t)) << "the tile went back to its slot";
            EXPECT_EQ(Rack().TileAt(0, 3), t);
            EXPECT_EQ(OwnPile().Count(), 0);
            EXPECT_TRUE(gm->turnEnds.empty());
            EXPECT_EQ(user->TurnState(), TS::DrawedFromDrop);
        } else {
            EXPECT_EQ(OwnPile().Peek(), t);
            ASSERT_EQ(gm->turnEnds.size(), 1u);
            EXPECT_FALSE(gm->turnEnds[0].finished);
            EXPECT_EQ(gm->turnEnds[0].type, Finish::Regular);
            EXPECT_EQ(user->TurnState(), TS::Waiting);
        }
    }
}

// Out of turn and before drawing, the own discard pile and the table take nothing.
TEST_F(DrawTest, DiscardOutOfTurnOrBeforeDrawingIsRefused) {
    for (bool myTurn : {false, true}) {
        ClearRound();
        std::vector<Tile*> junk = DealJunk();
        if (myTurn) BeginTurn();
        for (Vec2 target : {OwnPileAt(), EmptyTableAt()}) {
            Drag(At(junk[2]), target);
            EXPECT_EQ(Message(), Text(myTurn ? "Draw_Tile" : "Not_Your_Turn"));
            EXPECT_EQ(Rack().TileAt(0, 2), junk[2]);
        }
        EXPECT_EQ(OwnPile().Count(), 0);
        EXPECT_TRUE(gm->turnEnds.empty());
    }
}

// A discard that could have been added to the table costs a penalty and still ends the turn; an
// okey always could. (With the question before such a discard turned off; PenaltyQuestion has it.)
TEST_F(DrawTest, DiscardThatFitsTheTableCostsAPenaltyAndEndsTheTurn) {
    GameSettings noQuestion;
    noQuestion.confirmPenaltyDiscard = false;
    ASSERT_TRUE(noQuestion.SaveCurrent());
    struct Case {
        const char* name;
        Face face;
        int penalty;
    };
    for (const Case& c : {Case{"extends a run on the table", R(9), GameManager::kPenalty},
                          Case{"okey", Okey(), GameManager::kPenalty}, Case{"fits nowhere", K(2), 0}}) {
        SCOPED_TRACE(c.name);
        ClearRound();
        OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
        DealJunk();
        Tile* t = Place(0, 17, {c.face})[0];
        BeginFirstTurn();
        const int before = UserRoundScore();
        Drag(At(t), OwnPileAt());
        EXPECT_EQ(OwnPile().Peek(), t);
        EXPECT_EQ(UserRoundScore() - before, c.penalty);
        if (c.penalty > 0) {
            EXPECT_NE(Message().find(Text("Penalty")), std::string::npos) << Message();
        }
        ASSERT_EQ(gm->turnEnds.size(), 1u);
        EXPECT_FALSE(gm->turnEnds[0].finished);
        EXPECT_EQ(gm->turnEnds[0].type, Finish::Regular);
    }
}

// A tap quicker than a frame (pressed and released between two frames) picks nothing up for good:
// the tile goes straight back to its slot instead of sticking to the pointer.
TEST_F(DrawTest, ClickWithinOneFrameLeavesNothingHeld) {
    std::vector<Tile*> junk = DealJunk();
    BeginFirstTurn();
    const Vec2 p = At(junk[4]);
    engine::ScriptedPointer::PressAtWorld(Next(), p);
    engine::ScriptedPointer::ReleaseAtWorld(Next(), p);
    Frame();
    Settle();
    EXPECT_EQ(user->UserState, US::Idle);
    EXPECT_EQ(user->Dragged(), nullptr);
    EXPECT_EQ(Rack().TileAt(0, 4), junk[4]);
    EXPECT_FALSE(junk[4]->BeingDragged());
}

// A press on the stock or the previous pile that cannot draw says why and changes nothing: the
// starter's first turn (22 tiles) and a turn whose tile is already drawn both want a discard.
TEST_F(DrawTest, ARefusedDrawSaysWhy) {
    DealJunk();
    Tile* taken = DiscardBefore(K(6));
    BeginFirstTurn();
    const int held = Rack().TileCount();
    for (Vec2 at : {StockAt(), PreviousPileAt()}) {
        Drag(at, Slot(0, 15));
        Settle();
        EXPECT_EQ(Rack().TileCount(), held);
        EXPECT_EQ(PreviousPile().Peek(), taken);
        EXPECT_EQ(Message(), Text("Draw_Refused_Discard_Due"));
    }
}

}  // namespace
}  // namespace okey::humantest
