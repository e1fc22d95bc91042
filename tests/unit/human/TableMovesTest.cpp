// Opening, adding to the table, the put pile, undo, the finishing moves and control switched off
// mid-drag, played through the real pointer path and the scene's buttons.
#include <fmt/format.h>

#include "HumanFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace okey::humantest {
namespace {

std::vector<Face> Junk(int n, int from = 0) {
    std::vector<Face> out;
    for (int i = from; i < from + n; ++i) out.push_back({static_cast<C>(i % 4), i % 6 + 1});
    return out;
}

class TableMoves : public HumanTable {
  protected:
    // Runs and groups worth 110 in the top row: blue 10-13, black 10-13, yellow 5-7.
    void PlaceOpening110() {
        Place(1, 0, {B(10), B(11), B(12), B(13)});
        Place(1, 5, {K(10), K(11), K(12), K(13)});
        Place(1, 10, {Y(5), Y(6), Y(7)});
    }
    // Five pairs in the top row.
    void PlaceFivePairs() {
        Place(1, 0, {K(1), K(1)});
        Place(1, 3, {B(2), B(2)});
        Place(1, 6, {R(3), R(3)});
        Place(1, 9, {Y(4), Y(4)});
        Place(1, 12, {K(5), K(5)});
    }
    // The next tile the stock hands out shows face f.
    void NextStockTileIs(Face f) {
        Tile* t = model.pile->Tiles()[static_cast<size_t>(model.pile->Index())];
        t->SetTileProperties(f.color, Tile::EType::Number, f.number);
        t->UpdatePuttable();
    }
    // The table row holding tile t and t's position in its set (row -1 when it is not there).
    std::array<int, 3> FindOnTable(const Tile* t) {
        for (int r = 0; r < model.table->numberOfRows; ++r)
            for (int c = 0; c < model.table->ColumnCount(); ++c)
                if (const TileSet* s = model.table->GetRow(r, c).Set)
                    for (int p = 0; p < static_cast<int>(s->Tiles().size()); ++p)
                        if (s->Tiles()[static_cast<size_t>(p)] == t) return {r, c, p};
        return {-1, -1, -1};
    }
};

// The open buttons explain every refusal, with the current threshold between the two texts.
TEST_F(TableMoves, OpenButtonsExplainRefusals) {
    // Not the user's turn / before drawing.
    Place(1, 0, {B(10), B(11), B(12)});
    Settle();
    ClickOpenSerial();
    EXPECT_EQ(Message(), Text("Not_Your_Turn"));
    BeginTurn();
    ClickOpenDouble();
    EXPECT_EQ(Message(), Text("Draw_Tile"));
    // Too little to open: 33 of 101, and no pair of 5.
    Drag(StockAt(), Slot(0, 10));
    ClickOpenSerial();
    EXPECT_EQ(Message(),
              Text("Insufficient_Serial_Value_Part_1") + "101" + Text("Insufficient_Serial_Value_Part_2"));
    ClickOpenDouble();
    EXPECT_EQ(Message(),
              Text("Insufficient_Double_Sets_Part_1") + "5" + Text("Insufficient_Double_Sets_Part_2"));
    EXPECT_EQ(user->RoundState(), RS::NotOpen);
    EXPECT_EQ(Rack().TileCount(), 4);
    // Dropping on the table before opening.
    Drag(At(Rack().TileAt(0, 10)), EmptyTableAt());
    EXPECT_EQ(Message(), Text("Must_Open"));
    EXPECT_EQ(Rack().TileCount(), 4);
}

// Having opened by runs and groups, pairs may follow only once somebody opened by pairs; having
// opened by pairs, runs and groups never may.
TEST_F(TableMoves, SecondOpeningRules) {
    PlaceOpening110();
    Place(0, 0, {R(9), R(9)});
    Place(0, 3, Junk(2));
    Settle();
    BeginFirstTurn();
    ClickOpenSerial();
    ASSERT_EQ(user->RoundState(), RS::OpenBySerials);
    EXPECT_TRUE(user->HasOpenedThisTurn());
    ClickOpenDouble();
    EXPECT_EQ(Message(), Text("Noone_Opened_Double"));
    EXPECT_EQ(Rack().TileCount(), 4);
    OpenOnTable({K(3), K(3), B(4), B(4), R(5), R(5), Y(6), Y(6), K(7), K(7)}, SetManager::SortType::Double);
    ASSERT_TRUE(model.table->DoubleHasBeenOpened());
    ClickOpenDouble();
    EXPECT_EQ(Rack().TileCount(), 2) << "the red 9 pair went to the table";
    // A press that finds nothing more to lay says so, for either kind.
    ClickOpenDouble();
    EXPECT_EQ(Message(), Text("Open_Nothing_Double"));
    ClickOpenSerial();
    EXPECT_EQ(Message(), Text("Open_Nothing_Serial"));
    EXPECT_EQ(Rack().TileCount(), 2);
    // The rack's counter follows the later opening: it shows the two tiles left, not the pair.
    EXPECT_EQ(Rack().Score(), Rack().GetTotalTileValuesOnBoard());
    EXPECT_EQ(Rack().CounterText()->text(), fmt::format("{:03d}", Rack().GetTotalTileValuesOnBoard()));

    ClearRound();
    PlaceFivePairs();
    Place(1, 15, {B(10), B(11), B(12)});
    Settle();
    BeginFirstTurn();
    ClickOpenDouble();
    ASSERT_EQ(user->RoundState(), RS::OpenByDoubles);
    ClickOpenSerial();
    EXPECT_EQ(Message(), Text("Opened_Double_Before"));
    EXPECT_EQ(Rack().TileCount(), 3);
}

// How the round ends with the user's last tile: a discarded okey is Okey, or FromHandAndOkey when
// the user opened in this very turn; another last tile is Finished, or FinishedWithOpenedDoubles
// for a user opened by pairs; an opening that empties the rack is FromHand.
TEST_F(TableMoves, LastTileGivesTheFinishType) {
    struct Case {
        const char* name;
        bool pairs;
        bool openedThisTurn;
        bool lastIsOkey;
        Finish expected;
    };
    const Case cases[] = {
        {"okey after opening in this turn", false, true, true, Finish::FromHandAndOkey},
        {"okey after opening earlier", false, false, true, Finish::Okey},
        {"plain tile, opened by runs", false, false, false, Finish::Finished},
        {"plain tile, opened by pairs", true, false, false, Finish::FinishedWithOpenedDoubles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRound();
        OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
        if (c.pairs)
            PlaceFivePairs();
        else
            PlaceOpening110();
        Tile* last = Place(0, 5, {c.lastIsOkey ? Okey() : K(2)})[0];
        std::vector<Tile*> spare;
        if (!c.openedThisTurn) spare = Place(0, 8, {B(3)});
        Settle();
        BeginFirstTurn();
        c.pairs ? ClickOpenDouble() : ClickOpenSerial();
        ASSERT_NE(user->RoundState(), RS::NotOpen);
        if (!c.openedThisTurn) {
            // End this turn, then draw next turn a tile that goes on the table.
            Drag(At(spare[0]), OwnPileAt());
            ASSERT_EQ(gm->turnEnds.size(), 1u);
            gm->turnEnds.clear();
            BeginTurn();
            NextStockTileIs(R(13));
            Drag(StockAt(), Slot(0, 12));
            Tile* drawn = Rack().TileAt(0, 12);
            ASSERT_NE(drawn, nullptr);
            Drag(At(drawn), TableSlot(0, 0, 2));
            ASSERT_FALSE(RackHolds(drawn)) << "the red 13 extends the red run";
            EXPECT_TRUE(gm->turnEnds.empty());
        }
        ASSERT_EQ(Rack().TileCount(), 1);
        Drag(At(last), OwnPileAt());
        ASSERT_EQ(gm->turnEnds.size(), 1u);
        EXPECT_TRUE(gm->turnEnds[0].finished);
        EXPECT_EQ(gm->turnEnds[0].type, c.expected);
        EXPECT_EQ(OwnPile().Peek(), last);
    }

    ClearRound();
    PlaceOpening110();
    Settle();
    BeginFirstTurn();
    ClickOpenSerial();
    ASSERT_EQ(gm->turnEnds.size(), 1u);
    EXPECT_TRUE(gm->turnEnds[0].finished);
    EXPECT_EQ(gm->turnEnds[0].type, Finish::FromHand);
}

// The first undo in a turn is free, every further one costs a penalty; the undone tile is back on
// the rack and the table as before. A new turn starts free again.
TEST_F(TableMoves, FirstUndoFreeSecondPenalised) {
    OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
    PlaceOpening110();
    Tile* red9 = Place(0, 0, {R(9)})[0];
    Place(0, 3, Junk(3));
    Settle();
    BeginFirstTurn();
    ClickOpenSerial();
    ASSERT_EQ(user->RoundState(), RS::OpenBySerials);

    for (int undo = 1; undo <= 3; ++undo) {
        SCOPED_TRACE(undo);
        Drag(At(red9), TableSlot(0, 0, 0));
        ASSERT_EQ(FindOnTable(red9)[0], 0) << "red 9 went to the head of the red run";
        ASSERT_EQ(user->PutTilesThisTurn().size(), 1u);
        Click(controls.undo);
        EXPECT_EQ(Rack().TileAt(0, 0), red9) << "back in the slot it was laid from";
        EXPECT_EQ(FindOnTable(red9)[0], -1);
        EXPECT_EQ(model.table->GetRow(0, 0).Set->Tiles().size(), 3u);
        EXPECT_TRUE(red9->IsPuttableOnTable());
        EXPECT_EQ(UserRoundScore(), (undo - 1) * GameManager::kPenalty);
        // The free undo warns of the price of the next; a paid one names its reason and points.
        const std::string message = Message();
        if (undo == 1)
            EXPECT_EQ(message, "Taken back. Another undo this turn costs 101 points.");
        else
            EXPECT_NE(message.find("got a penalty! +101 points: a second undo in one turn."),
                      std::string::npos)
                << message;
    }
    // Nothing left to undo: nothing happens, and the message says why.
    Click(controls.undo);
    EXPECT_EQ(UserRoundScore(), 2 * GameManager::kPenalty);
    EXPECT_EQ(Message(), Text("Undo_Nothing"));
}

// Undoing a tile that won an okey from the table takes the okey off the rack and puts it back in
// the set in the tile's place.
TEST_F(TableMoves, UndoOfATileThatWonAnOkey) {
    OpenOnTable({R(10), Okey(), R(12)}, SetManager::SortType::Serial);
    const TileSet* run = model.table->GetRow(0, 0).Set;
    ASSERT_NE(run, nullptr);
    Tile* okey = run->Tiles()[1];
    ASSERT_TRUE(okey->IsOkey());
    PlaceOpening110();
    Tile* red11 = Place(0, 0, {R(11)})[0];
    Settle();
    BeginFirstTurn();
    ClickOpenSerial();

    Drag(At(red11), TableSlot(0, 0, 1));
    ASSERT_EQ(FindOnTable(red11), (std::array<int, 3>{0, 0, 1}));
    ASSERT_TRUE(RackHolds(okey)) << "the okey the red 11 replaced comes to the user";
    Settle();

    Click(controls.undo);
    EXPECT_FALSE(RackHolds(okey));
    EXPECT_TRUE(RackHolds(red11));
    EXPECT_EQ(FindOnTable(okey), (std::array<int, 3>{0, 0, 1}));
    EXPECT_EQ(FindOnTable(red11)[0], -1);
    EXPECT_EQ(At(okey).x, TableSlot(0, 0, 1).x);
    EXPECT_EQ(UserRoundScore(), 0);
}

// The put pile lights up only while an opened user who has drawn holds a tile that fits the
// table; the zoom view shows the table under the pointer at the same time.
TEST_F(TableMoves, PutPileLightsOnlyForAnOpenedUserWithAPuttableTile) {
    struct Case {
        const char* name;
        bool open;
        Face face;
        bool lit;
    };
    for (const Case& c :
         {Case{"opened, fits", true, R(9), true}, Case{"opened, fits nowhere", true, K(2), false},
          Case{"not opened, fits", false, R(9), false}}) {
        SCOPED_TRACE(c.name);
        ClearRound();
        OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
        if (c.open) PlaceOpening110();
        Tile* t = Place(0, 0, {c.face})[0];
        Place(0, 2, Junk(3));
        Settle();
        BeginFirstTurn();
        if (c.open) ClickOpenSerial();

        PressAndMove(At(t), PutPileAt());
        EXPECT_EQ(model.putPile->IsHighlighted(), c.lit);
        EXPECT_FALSE(user->ZoomShown()) << "not over the table";
        const Vec2 over = TableSlot(0, 0, 1);
        for (int i = 1; i <= 6; ++i) Move(PutPileAt() + (over - PutPileAt()) * (i / 6.0f));
        EXPECT_EQ(model.putPile->IsHighlighted(), c.lit);
        EXPECT_EQ(user->ZoomShown(), c.lit);
        if (c.lit) {
            const engine::Vec3 zoomAt = controls.zoomCamera->transform()->position();
            EXPECT_NEAR(zoomAt.x, over.x, 1e-3);
            EXPECT_NEAR(zoomAt.y, over.y, 1e-3);
            EXPECT_EQ(zoomAt.z, -10.0f) << "the zoom view keeps its depth";
            EXPECT_TRUE(model.table->Highlighter()->gameObject()->activeSelf());
            // Half-way between the held size and the table's.
            EXPECT_NEAR(t->TargetScale(), 1.1f + (model.table->ScaleDownFactor() - 1.1f) * 0.5f, 1e-5);
        }
        Move(FeltAt());
        Release(FeltAt());
        Settle();
        EXPECT_FALSE(model.putPile->IsHighlighted());
        EXPECT_FALSE(user->ZoomShown());
        EXPECT_EQ(Rack().TileAt(0, 0), t) << "let go on the felt: back to its slot";
    }

    // While a tile drawn from the stock is still in hand, nothing lights up yet.
    ClearRound();
    OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
    PlaceOpening110();
    Settle();
    BeginFirstTurn();
    ClickOpenSerial();
    gm->turnEnds.clear();
    user->EndTurn(false, Finish::Regular);
    BeginTurn();
    NextStockTileIs(R(9));
    PressAndMove(StockAt(), TableSlot(0, 0, 1));
    EXPECT_FALSE(model.putPile->IsHighlighted());
    EXPECT_FALSE(user->ZoomShown());
    Release(TableSlot(0, 0, 1));
    Settle();
}

// A tile dropped on the put pile is laid by the table the moment it is let go (its flight only shows
// it going there by the pile) and can be undone; one that fits nowhere goes back to its slot.
TEST_F(TableMoves, PutPilePlacesWhatFits) {
    OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
    PlaceOpening110();
    Tile* red13 = Place(0, 0, {R(13)})[0];
    Tile* black2 = Place(0, 2, {K(2)})[0];
    Place(0, 4, Junk(2));
    Settle();
    BeginFirstTurn();
    ClickOpenSerial();

    Drag(At(black2), PutPileAt());
    EXPECT_EQ(Rack().TileAt(0, 2), black2);
    EXPECT_TRUE(user->PutTilesThisTurn().empty());

    PressAndMove(At(red13), PutPileAt());
    Release(PutPileAt());
    EXPECT_TRUE(red13->Animating()) << "still on its way";
    EXPECT_EQ(FindOnTable(red13), (std::array<int, 3>{0, 0, 3})) << "laid when let go";
    ASSERT_EQ(user->PutTilesThisTurn().size(), 1u) << "on the undo stack when let go";
    Settle();
    EXPECT_FALSE(RackHolds(red13));
    EXPECT_EQ(FindOnTable(red13), (std::array<int, 3>{0, 0, 3}));
    EXPECT_EQ(At(red13), TableSlot(0, 0, 3)) << "the flight ends at its place";
    Click(controls.undo);
    EXPECT_TRUE(RackHolds(red13));
    EXPECT_EQ(FindOnTable(red13)[0], -1);
    EXPECT_TRUE(gm->turnEnds.empty());
}

// Switching control off during a drag drops the held tile at the pointer as a release would;
// input is ignored until control is switched on again.
TEST_F(TableMoves, DisablingControlMidDragDropsTheTile) {
    struct Case {
        const char* name;
        bool overOwnPile;
    };
    for (const Case& c : {Case{"over a free rack slot", false}, Case{"over the own discard pile", true}}) {
        SCOPED_TRACE(c.name);
        ClearRound();
        std::vector<Tile*> junk = Place(0, 0, Junk(6));
        Settle();
        BeginFirstTurn();
        const Vec2 to = c.overOwnPile ? OwnPileAt() : Slot(1, 14);
        PressAndMove(At(junk[1]), to);
        ASSERT_EQ(user->UserState, US::Dragging);
        user->EnableControl(false);
        EXPECT_EQ(user->UserState, US::Idle);
        EXPECT_EQ(user->Dragged(), nullptr);
        EXPECT_FALSE(junk[1]->BeingDragged());
        Settle();
        if (c.overOwnPile) {
            EXPECT_EQ(OwnPile().Peek(), junk[1]);
            ASSERT_EQ(gm->turnEnds.size(), 1u);
        } else {
            EXPECT_EQ(Rack().TileAt(1, 14), junk[1]);
            EXPECT_TRUE(gm->turnEnds.empty());
        }

        // The release that follows, and new presses, do nothing while control is off.
        Release(to);
        PressAndMove(At(junk[2]), Slot(1, 17));
        EXPECT_EQ(user->Dragged(), nullptr);
        Release(Slot(1, 17));
        EXPECT_EQ(Rack().TileAt(0, 2), junk[2]);
        user->EnableControl(true);
        Drag(At(junk[2]), Slot(1, 17));
        EXPECT_EQ(Rack().TileAt(1, 17), junk[2]);
    }
}

}  // namespace
}  // namespace okey::humantest
