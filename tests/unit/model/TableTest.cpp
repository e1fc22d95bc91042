// The table: where opened sets lie, what can be added and where, okey swaps, the row under a point,
// the highlighter and the round reset.
#include <algorithm>

#include "ModelFixture.h"
#include "game/model/Layout.h"
#include "game/model/RoundView.h"

namespace okey::test {
namespace {

using engine::Vec2;
using Info = Table::TileInfo;
using C = Tile::EColor;

// The indicator is Y1, so "*" (a Y2) is an okey.
class TableRules : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        SetIndicator("Y1");
    }
    TileSet* Open(std::vector<std::string> codes) {
        for (auto& c : codes)
            if (c == "*") c = "Y2";
        return OpenOnTable(codes);
    }
    Table::RegisterResult Put(const std::string& code) {
        return table().RegisterTile(T(code == "*" ? "Y2" : code));
    }
    std::vector<Info> Puttable() const { return model.table->PuttableTiles(); }
    std::vector<int> Numbers(const TileSet* set) {
        std::vector<int> out;
        for (const Tile* t : set->Tiles())
            out.push_back(t->IsOkey() ? -set->CalculateOkeyValueInSet(static_cast<int>(out.size()))
                                      : t->Number());
        return out;
    }
};

// The faces each kind of set takes are the rules' (tests/unit/rules/TableMovesTest.cpp); here the
// table reads its laid sets for them: an okey through the round's indicator, and a falling run as
// it lies rising on the table.
TEST_F(TableRules, RunEndsArePuttable) {
    const struct {
        std::vector<std::string> run;
        std::vector<Info> puttable;
    } cases[] = {
        {{"R3", "*", "R5"}, {{2, C::Red}, {6, C::Red}, {4, C::Red}}},
        {{"B9", "B8", "B7"}, {{6, C::Blue}, {10, C::Blue}}},  // a falling run lies rising on the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.run));
        table().TableReset();
        used.clear();
        used.insert(gm->indicator);
        Open(c.run);
        EXPECT_EQ(Puttable(), c.puttable);
    }
}

TEST_F(TableRules, RealTileReplacesTheOkeyItStandsFor) {
    TileSet* run = Open({"R3", "*", "R5"});
    Tile* okey = run->Tiles()[1];
    const Table::RegisterResult r = Put("R4");
    ASSERT_TRUE(r.Registered);
    EXPECT_EQ(r.Okey, okey);
    EXPECT_EQ(Numbers(run), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(okey->Set, nullptr);
    Settle();
    // Each tile lies at its own number's place in the column.
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(run->Tiles()[static_cast<size_t>(p)]->transform()->position().xy(),
                  table().GetWorldPositionOfSlot(0, 2 + p));
    const float scale = run->Tiles()[0]->transform()->localScale();
    EXPECT_FLOAT_EQ(scale, table().LyingTileScale());
    // Neighbours are drawn apart, a line of cloth between them ("10 11 12", not "101112").
    const float step = table().GetWorldPositionOfSlot(0, 3).x - table().GetWorldPositionOfSlot(0, 2).x;
    EXPECT_LT(ConfigManager::TileConfig->Scale.x * scale, step * 0.95f);
}

TEST_F(TableRules, AFullRunTakesOnlyTheTileItsOkeyStandsFor) {
    Open({"B4", "B5", "B6"});  // makes B7 puttable elsewhere
    TileSet* full = Open({"R1", "R2", "R3", "R4", "R5", "R6", "*", "R8", "R9", "R10", "R11", "R12", "R13"});
    ASSERT_NE(full, nullptr);
    Tile* b7 = T("B7");
    ASSERT_TRUE(b7->IsPuttableOnTable());
    auto refused = table().RegisterTile(b7, &table().GetRow(1, 0), {1, 0}, std::nullopt);
    EXPECT_FALSE(refused.Registered);
    EXPECT_EQ(table().RegisterTile(T("Y2"), &table().GetRow(1, 0), {1, 0}, std::nullopt).Registered, false);
    const auto r = table().RegisterTile(T("R7"), &table().GetRow(1, 0), {1, 0}, std::nullopt);
    EXPECT_TRUE(r.Registered);
    EXPECT_NE(r.Okey, nullptr);
    EXPECT_EQ(full->Size(), 13);
}

TEST_F(TableRules, GroupsTakeTheMissingColourOrReplaceAnOkey) {
    TileSet* group = Open({"K7", "B7", "R7"});
    EXPECT_EQ(Puttable(), (std::vector<Info>{{7, C::Yellow}}));
    EXPECT_FALSE(Put("R7").Registered);  // colour already there
    const auto withOkey = Put("*");
    EXPECT_TRUE(withOkey.Registered);
    EXPECT_EQ(group->Tiles()[3]->IsOkey(), true);
    EXPECT_EQ(Puttable(), (std::vector<Info>{{7, C::Yellow}}));
    const auto swapped = Put("Y7");
    EXPECT_TRUE(swapped.Registered);
    ASSERT_NE(swapped.Okey, nullptr);
    EXPECT_TRUE(swapped.Okey->IsOkey());
    EXPECT_TRUE(Puttable().empty());  // a complete group of four without okeys takes nothing
}

TEST_F(TableRules, PairsOnlySwapTheirOkey) {
    TileSet* pair = Open({"R9", "*"});
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(Puttable(), (std::vector<Info>{{9, C::Red}}));
    EXPECT_FALSE(Put("B9").Registered);
    EXPECT_FALSE(Put("*").Registered);
    const auto r = Put("R9");
    EXPECT_TRUE(r.Registered);
    EXPECT_NE(r.Okey, nullptr);
    EXPECT_EQ(pair->Size(), 2);
    EXPECT_TRUE(Puttable().empty());
    EXPECT_TRUE(table().DoubleHasBeenOpened());
}

TEST_F(TableRules, OkeyGoesToTheHeadOnlyWhenDroppedNearerIt) {
    const struct {
        std::vector<std::string> run;
        int desiredSlot;  // slot index across the columns under the pointer; -1: put automatically
        int expectedIndex;
    } cases[] = {
        {{"R5", "R6", "R7"}, 3, 0},      // nearer the head: head
        {{"R5", "R6", "R7"}, 8, 3},      // nearer the tail: tail
        {{"R5", "R6", "R7"}, -1, 3},     // put automatically: tail
        {{"R1", "R2", "R3"}, 0, 3},      // starts at 1: tail
        {{"R11", "R12", "R13"}, 12, 0},  // ends at 13: head
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.run) + " slot " + std::to_string(c.desiredSlot));
        table().TableReset();
        used.clear();
        used.insert(gm->indicator);
        TileSet* run = Open(c.run);
        Tile* okey = T("Y2");
        const auto r = c.desiredSlot < 0
                           ? table().RegisterTile(okey)
                           : table().RegisterTile(okey, table().GetWorldPositionOfSlot(0, c.desiredSlot));
        ASSERT_TRUE(r.Registered);
        EXPECT_EQ(run->Tiles()[static_cast<size_t>(c.expectedIndex)], okey);
        const int value = run->CalculateOkeyValueInSet(c.expectedIndex);
        EXPECT_EQ(okey->TargetPosition(), table().GetWorldPositionOfSlot(0, value - 1));
    }
}

TEST_F(TableRules, OpenedSetsFillSerialColumnsDownwardsAndPairsTheirOwnColumns) {
    SetIndicator("Y13");  // okey Y1, not among the runs below
    std::vector<TileSet*> runs;
    for (const char* color : {"K", "B", "R", "Y"})
        for (int start : {2, 5, 8}) {
            const std::string c = color;
            runs.push_back(Open(
                {c + std::to_string(start), c + std::to_string(start + 1), c + std::to_string(start + 2)}));
        }
    TileSet* firstPair = Open({"K12", "K12"});
    // The second run: serial column 0, row 1; the twelfth: serial column 1, row 0.
    EXPECT_EQ(table().GetRow(1, 0).Set, runs[1]);
    EXPECT_EQ(table().GetRow(0, 1).Set, runs[11]);
    EXPECT_EQ(table().GetRow(0, 2).Set, firstPair);
    const float rowStep = (layout::kRowEndPositionY - layout::kRowStartPositionY) / 10.0f;
    // runs[1] is K5 K6 K7: K5 at its own place (offset 4) in column 0, row 1.
    EXPECT_EQ(runs[1]->Tiles()[0]->TargetPosition(),
              (Vec2{layout::kColumnPositionsX[0].start + 4 * layout::kTableSlotStep,
                    layout::kRowStartPositionY + rowStep}));
    // runs[11] is Y8 Y9 Y10 in column 1, row 0.
    EXPECT_EQ(
        runs[11]->Tiles()[2]->TargetPosition(),
        (Vec2{layout::kColumnPositionsX[1].start + 9 * layout::kTableSlotStep, layout::kRowStartPositionY}));
    EXPECT_EQ(firstPair->Tiles()[0]->TargetPosition(),
              (Vec2{layout::kColumnPositionsX[2].start, layout::kRowStartPositionY}));
    EXPECT_EQ(firstPair->Tiles()[1]->TargetPosition(),
              (Vec2{layout::kColumnPositionsX[2].end, layout::kRowStartPositionY}));
}

TEST_F(TableRules, NoEmptyRowLeavesTheSetOnTheRack) {
    table().numberOfRows = 1;  // two serial rows in all
    table().Initialize();
    Open({"K2", "K3", "K4"});
    Open({"B2", "B3", "B4"});
    userRack().BoardReset();
    std::vector<Tile*> third = LayRow(1, {"R2", "R3", "R4"});
    SetManager::OpenSerial(userRack().SetManagerKey());
    EXPECT_EQ(userRack().TileCount(), 3);  // refused: still on the rack, still a set there
    EXPECT_EQ(userRack().GetSets().size(), 1u);
    EXPECT_EQ(table().GetRow(0, 0).Set->Tiles()[0]->StoredNumber(), 2);
    EXPECT_EQ(table().GetRow(0, 0).Set->Tiles()[0]->StoredColor(), C::Black);
    EXPECT_FALSE(third[0]->IsRegisteredToTable());
}

TEST_F(TableRules, UndoTakesATileOffAndPutsTheOkeyBack) {
    TileSet* run = Open({"R3", "*", "R5"});
    Tile* r4 = T("R4");
    const auto r = table().RegisterTile(r4);
    ASSERT_TRUE(r.Registered);
    EXPECT_TRUE(table().UnregisterTile(r4, r.Okey));
    EXPECT_EQ(run->Tiles()[1], r.Okey);
    EXPECT_EQ(r4->Set, nullptr);
    EXPECT_TRUE(table().IsPuttable(r4));
    EXPECT_FALSE(table().UnregisterTile(r4));  // not on the table any more
}

// A row's tiles are its set's in the round's store; the set object and the puttable faces follow
// what the store holds.
TEST_F(TableRules, ARowIsAViewOfItsSetInTheStore) {
    TileSet* run = Open({"R3", "*", "R5"});
    const Table::Row& row = table().GetRow(0, 0);
    const rules::LiveRound& round = RoundView::Store().round;
    auto storeIds = [&] { return round.TableSets()[static_cast<size_t>(row.StoreSet)].tiles; };
    auto rowIds = [&] {
        std::vector<int> out;
        for (const Tile* t : row.Tiles()) out.push_back(t->Id());
        return out;
    };
    Tile* r4 = T("R4");
    Tile* r6 = T("R6");
    ASSERT_TRUE(table().RegisterTile(r4).Registered);  // in the okey's place
    ASSERT_TRUE(table().RegisterTile(r6).Registered);  // at the tail
    EXPECT_EQ(rowIds(), storeIds());
    EXPECT_EQ(row.Tiles(), run->Tiles());
    EXPECT_EQ(Numbers(run), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(round.TableSets()[static_cast<size_t>(row.StoreSet)].row, 0);
    EXPECT_EQ(round.TableSets()[static_cast<size_t>(row.StoreSet)].column, 0);

    // A tile that leaves the set in the store leaves the row with it: R6 is wanted again, and
    // taking R4 off lets the set object follow the store (R6 is no member of it any more either).
    RoundView::Store().round.Lift(r6->Id());
    EXPECT_EQ(rowIds(), storeIds());
    table().UpdatePuttableTiles();
    EXPECT_TRUE(table().IsPuttable(r6));
    ASSERT_TRUE(table().UnregisterTile(r4));
    EXPECT_EQ(row.Tiles(), run->Tiles());
    EXPECT_EQ(row.Size(), 2);
    EXPECT_EQ(r6->Set, nullptr);
    EXPECT_TRUE(round.Consistent());
}

TEST_F(TableRules, RowUnderAPointAndTheHighlighter) {
    std::array<int, 2> idx{};
    int slot = -1;
    const Vec2 p = table().GetWorldPositionOfSlot(3, 13 + 5);  // serial column 1, sixth slot, row 3
    EXPECT_EQ(table().GetRowFromPoint(p, idx, slot), &table().GetRow(3, 1));
    EXPECT_EQ(idx, (std::array<int, 2>{3, 1}));
    EXPECT_EQ(slot, 5);
    table().GetRowFromPoint({-50.0f, 50.0f}, idx, slot);  // far left and above: clamped
    EXPECT_EQ(idx, (std::array<int, 2>{0, 0}));
    table().GetRowFromPoint({50.0f, -50.0f}, idx, slot);
    EXPECT_EQ(idx, (std::array<int, 2>{10, 4}));
    EXPECT_EQ(slot, 1);

    table().Highlight(p);
    ASSERT_TRUE(table().Highlighter()->gameObject()->activeSelf());
    const float w = 12 * layout::kTableSlotStep;
    EXPECT_NEAR(table().Highlighter()->transform()->position().x, layout::kColumnPositionsX[1].start + w / 2,
                1e-4f);
    EXPECT_NEAR(table().Highlighter()->transform()->position().y, p.y, 1e-4f);
    EXPECT_NEAR(table().HighlighterScale().x, 0.85f * (w + w / 13), 1e-4f);
    table().Highlight(0, 2);
    EXPECT_NEAR(table().HighlighterScale().x, 2 * layout::kTableSlotStep, 1e-4f);
    table().Dehighlight();
    EXPECT_FALSE(table().Highlighter()->gameObject()->activeSelf());
}

// The refresh of all 106 flags reads the round once and asks the table by face; each flag must
// still be what the definitions give tile by tile: an okey is puttable, any other tile exactly when
// its reading (a joker reads as the okey's face) is in the list of puttable faces, and the marker
// shows only on a face-up, puttable, non-okey tile off the table that is not the indicator.
TEST_F(TableRules, EveryFlagAgreesWithTheListOfPuttableFaces) {
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        const std::vector<Info> faces = Puttable();
        for (const Tile* t : pile().Tiles()) {
            const bool listed =
                std::find(faces.begin(), faces.end(), Info{t->Number(), t->TileColor()}) != faces.end();
            ASSERT_EQ(table().IsPuttable(t), listed)
                << t->Number() << " " << static_cast<int>(t->TileColor());
            ASSERT_EQ(t->IsPuttableOnTable(), t->IsOkey() || listed);
            ASSERT_EQ(t->PuttableMarkerShown(), !t->IsOkey() && !t->IsFlipped() && t->IsPuttableOnTable() &&
                                                    !t->IsRegisteredToTable() && t != gm->indicator);
        }
    };
    Open({"Y3", "Y4", "Y5"});  // takes Y2, the face a joker reads as
    Open({"R11", "R12", "R13"});
    Open({"K7", "B7", "*"});
    Open({"B1", "B1"});
    for (Tile* t : pile().Tiles())
        if (t->IsFlipped() && !t->IsOkey()) t->Flip();  // so that the marker rule is seen at work
    table().UpdatePuttableTiles();
    check("indicator Y1");
    // A new indicator changes the okeys and the jokers' reading; the next refresh follows it.
    SetIndicator("R9");
    table().UpdatePuttableTiles();
    check("indicator R9");
    table().TableReset();
    table().UpdatePuttableTiles();
    check("empty table");
}

TEST_F(TableRules, ResetForgetsEverything) {
    Open({"R9", "*"});
    Open({"K3", "K4", "K5"});
    table().TableReset();
    EXPECT_FALSE(table().DoubleHasBeenOpened());
    table().UpdatePuttableTiles();
    for (Tile* t : pile().Tiles()) {
        if (!t->IsOkey()) {
            EXPECT_FALSE(table().IsPuttable(t));
        }
    }
    EXPECT_EQ(table().GetRow(0, 0).Type, Table::Row::EType::Empty);
}

}  // namespace
}  // namespace okey::test
