// Discard piles, the put pile and the seats.
#include "ModelFixture.h"

namespace okey::test {
namespace {

// Runs discard piles, the put pile and the seats on the built table. Tests take stock tiles with
// T, hand them to a pile and call Settle, because part of the work waits for the tile to land: a
// discard pile then hides the covered tile, and the put pile then gives the tile its place on the
// table or sends it back. Checks made before Settle therefore see the in-flight state.
class Piles : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        SetIndicator("Y1");  // okey Y2
    }
    DropPile& pileOf(int seat) { return *model.seats[static_cast<size_t>(seat)]->DropPile(); }
    static bool Shown(const Tile* t) { return t->gameObject()->activeSelf(); }
};

// The stock, the racks and the piles read one store of tile positions, the game manager's (it took
// over what the table's pieces put in before it existed): a tile sent on from a rack it was never
// taken off leaves the rack, and each list shows where the store has each tile.
TEST_F(Piles, StockRacksAndPilesAreViewsOfTheManagersStore) {
    using Place = rules::LiveRound::Place;
    ASSERT_EQ(&RoundView::Store(), &gm->LiveStore());
    const rules::LiveRound& round = gm->LiveStore().round;
    ASSERT_EQ(pile().Tiles().size(), round.StockOrder().size());
    for (size_t i = 0; i < pile().Tiles().size(); ++i)
        ASSERT_EQ(pile().Tiles()[i]->Id(), round.StockOrder()[i]);
    const int drawnBefore = pile().Index();
    Tile* drawn = pile().DrawTile();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Id(), round.StockOrder()[static_cast<size_t>(drawnBefore)]);
    EXPECT_EQ(round.Where(drawn->Id()).place, Place::Hand);

    Board& rack = userRack();
    rack.RegisterTile(drawn, false);
    const rules::LiveRound::Spot onRack = round.Where(drawn->Id());
    EXPECT_EQ(onRack.place, Place::Rack);
    EXPECT_EQ(onRack.owner, rack.RackIndex());
    EXPECT_EQ(rack.TileAt(onRack.row, onRack.index), drawn);
    EXPECT_EQ(rack.TileCount(), 1);

    pileOf(2).AddTile(drawn);
    EXPECT_EQ(round.Where(drawn->Id()).place, Place::Discard);
    EXPECT_EQ(rack.TileAt(onRack.row, onRack.index), nullptr);
    EXPECT_EQ(rack.TileCount(), 0);
    EXPECT_EQ(pileOf(2).Tiles(), std::vector<Tile*>{drawn});

    EXPECT_EQ(pileOf(2).Draw(), drawn);
    EXPECT_EQ(pileOf(2).Count(), 0);
    EXPECT_TRUE(pileOf(2).Tiles().empty());
    EXPECT_EQ(round.Where(drawn->Id()).place, Place::Hand);
    EXPECT_TRUE(round.Consistent());
}

TEST_F(Piles, SeatsAreBoundToTheirNeighbours) {
    for (int i = 0; i < 4; ++i) {
        Seat* s = model.seats[static_cast<size_t>(i)];
        // Neighbours wrap around the four seats: for seat 0, (0 + 3) % 4 makes seat 3 the supplier
        // and seat 1 the consumer.
        EXPECT_EQ(s->Supplier(), model.seats[static_cast<size_t>((i + 3) % 4)]);
        EXPECT_EQ(s->Consumer(), model.seats[static_cast<size_t>((i + 1) % 4)]);
        // A pile's supplier is the seat that owns it, so the pile lies between that seat and the
        // next one.
        EXPECT_EQ(s->DropPile()->Supplier(), s);
        EXPECT_EQ(s->DropPile()->Consumer(), s->Consumer());
        EXPECT_EQ(controller(i).PlayerSeat(), s);
        EXPECT_EQ(s->Board()->OwningPlayer(), &controller(i));
    }
}

TEST_F(Piles, EmptyPileGivesNothing) {
    EXPECT_EQ(pileOf(0).Draw(), nullptr);
    EXPECT_EQ(pileOf(0).Peek(), nullptr);
}

TEST_F(Piles, OnlyTheTopDiscardShowsAndDrawingUncoversThePrevious) {
    Tile* first = T("K5");
    Tile* second = T("R9");
    Tile* okey = T("Y2");
    pileOf(0).AddTile(first);
    Settle();
    EXPECT_FALSE(first->IsFlipped());
    pileOf(0).AddTile(second);
    EXPECT_TRUE(Shown(first));  // still shown while the new one flies
    Settle();
    EXPECT_FALSE(Shown(first));
    EXPECT_TRUE(Shown(second));
    EXPECT_EQ(pileOf(0).Peek(), second);
    EXPECT_EQ(pileOf(0).Draw(), second);
    // No frame runs after Draw, so the tile below must reappear within the call itself.
    EXPECT_TRUE(Shown(first));
    // A discarded okey stays face down.
    pileOf(0).AddTile(okey);
    Settle();
    EXPECT_TRUE(okey->IsFlipped());
    EXPECT_EQ(pileOf(0).Count(), 2);
}

TEST_F(Piles, DrawingADiscardStillInFlightForgetsItsArrival) {
    Tile* below = T("K5");
    Tile* flying = T("R9");
    pileOf(1).AddTile(below);
    Settle();
    pileOf(1).AddTile(flying);
    // Two frames leave the tile in mid-flight, so its arrival callback is still pending when it is
    // drawn.
    Frames(2);
    EXPECT_EQ(pileOf(1).Draw(), flying);
    EXPECT_TRUE(flying->NotifyOnAnimEnd.Empty());
    EXPECT_FALSE(pileOf(1).WaitingForTileArrive());
    // This second flight would set off a leftover pile callback on landing, and the checks below
    // would then find the pile changed.
    rack(2).RegisterTile(flying, false);
    Settle();
    EXPECT_TRUE(Shown(below));
    EXPECT_EQ(pileOf(1).Peek(), below);
    EXPECT_EQ(pileOf(1).Count(), 1);
}

// A discard lies on the pile from the moment it is discarded, whatever becomes of its flight: a
// flight cut short by one huge step, or sent astray before it lands, still leaves it on the pile,
// and the astray one flies on to it.
TEST_F(Piles, ADiscardCountsOnThePileHoweverItsFlightGoes) {
    Tile* jumped = T("K5");
    pileOf(2).AddTile(jumped);
    EXPECT_EQ(pileOf(2).Peek(), jumped) << "on the pile before any frame";
    engine::Time::SetVirtual(true, 1000.0f);  // one step covers the whole flight
    Frames(1);
    engine::Time::SetVirtual(true, 1.0f / 60.0f);
    Settle();
    Tile* astray = T("R9");
    pileOf(2).AddTile(astray);
    Frames(2);
    astray->PositionCorrection({3, -2});
    Settle();
    EXPECT_EQ(pileOf(2).Tiles(), (std::vector<Tile*>{jumped, astray}));
    EXPECT_EQ(RoundView::Store().round.Where(astray->Id()).place, rules::LiveRound::Place::Discard);
    EXPECT_EQ(astray->transform()->position().xy(), pileOf(2).transform()->position().xy());
    EXPECT_TRUE(Shown(astray));
    EXPECT_FALSE(Shown(jumped));
}

TEST_F(Piles, TwoDiscardsInFlightAtOnceKeepTheirOrder) {
    Tile* first = T("K5");
    Tile* second = T("R9");
    // The second discard starts nearer the pile and lands first.
    first->transform()->SetPosition({-6, 0});
    pileOf(0).AddTile(first);
    pileOf(0).AddTile(second);
    Settle();
    // Order follows the AddTile calls, not the landings: the late arrival of the first tile must
    // neither put it on top nor hide the second.
    EXPECT_EQ(pileOf(0).Tiles(), (std::vector<Tile*>{first, second}));
    EXPECT_FALSE(Shown(first));
    EXPECT_TRUE(Shown(second));
}

TEST_F(Piles, PuttingADrawnDiscardBackPutsItOnTopAgain) {
    Tile* below = T("K5");
    Tile* top = T("R9");
    pileOf(3).AddTile(below);
    pileOf(3).AddTile(top);
    Settle();
    Tile* drawn = pileOf(3).Draw();
    drawn->PositionCorrection({1, -3});
    Settle();
    pileOf(3).AddTile(drawn);
    Settle();
    EXPECT_EQ(pileOf(3).Peek(), top);
    EXPECT_TRUE(Shown(top));
    EXPECT_FALSE(Shown(below));
}

// The put pile lays a tile on the table the moment it is sent: the first of two tiles for one place
// takes it, and the second is refused at once with nothing changed (the caller keeps it). The
// flight goes by the pile and ends at the tile's place.
TEST_F(Piles, TwoTilesForOnePlaceOnThePutPile) {
    OpenOnTable({"K7", "B7", "R7"});  // one free place: Y7
    Tile* a = T("Y7");
    Tile* b = T("Y7");
    userRack().RegisterTile(a, false);
    userRack().RegisterTile(b, false);
    Settle();
    userRack().UnregisterTile(a, false);
    userRack().UnregisterTile(b, false);
    const Table::RegisterResult first = model.putPile->PutTile(a);
    EXPECT_TRUE(first.Registered);
    EXPECT_TRUE(a->IsRegisteredToTable()) << "laid before any frame of its flight";
    EXPECT_EQ(RoundView::Store().round.Where(a->Id()).place, rules::LiveRound::Place::Table);
    EXPECT_EQ(a->TargetPosition(), model.putPile->transform()->position().xy()) << "by the put pile";
    const Table::RegisterResult second = model.putPile->PutTile(b);
    EXPECT_FALSE(second.Registered);
    EXPECT_FALSE(b->IsRegisteredToTable());
    EXPECT_EQ(RoundView::Store().round.Where(b->Id()).place, rules::LiveRound::Place::Hand);
    Settle();
    EXPECT_TRUE(model.putPile->TilesToPut().empty());
    const Table::Row& row = model.table->GetRow(0, 0);
    const int place = RoundView::Store().round.Where(a->Id()).index;
    EXPECT_EQ(a->transform()->position().xy(),
              model.table->GetWorldPositionOfSlot(0, model.table->SlotIndexOf(row, 0, place)))
        << "the flight ends at its place";
}

TEST_F(Piles, PutTileThatReplacesAnOkeyHandsTheOkeyBack) {
    OpenOnTable({"R3", "Y2", "R5"});
    Tile* r4 = T("R4");
    const Table::RegisterResult r = model.putPile->PutTile(r4);
    EXPECT_TRUE(r4->IsRegisteredToTable());
    ASSERT_NE(r.Okey, nullptr);
    EXPECT_TRUE(r.Okey->IsOkey());
    EXPECT_EQ(RoundView::Store().round.Where(r.Okey->Id()).place, rules::LiveRound::Place::Hand)
        << "off the table, the caller's to put on a rack";
    Settle();
    EXPECT_TRUE(r4->IsRegisteredToTable());
}

TEST_F(Piles, SeatResetEmptiesRackAndPile) {
    controller(2).SetRoundState(PlayerControllerBase::ERoundState::OpenByDoubles);
    model.seats[2]->AddTile(T("K1"));
    pileOf(2).AddTile(T("K2"));
    // No frames have run since the tiles were added, so the reset also has to cope with tiles
    // still in flight.
    model.seats[2]->SeatReset();
    EXPECT_EQ(rack(2).TileCount(), 0);
    EXPECT_EQ(pileOf(2).Count(), 0);
    EXPECT_EQ(controller(2).RoundState(), PlayerControllerBase::ERoundState::NotOpen);
}

}  // namespace
}  // namespace okey::test
