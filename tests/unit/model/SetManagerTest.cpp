// Set detection on racks, the rack value, the automatic arrangement written back into the slots,
// and opening sets onto the table.
#include <set>

#include "ModelFixture.h"
#include "engine/render/WorldText.h"
#include "game/sorter/Sorter.h"

namespace okey::test {
namespace {

class SetTracking : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        SetIndicator("Y12");  // okey Y13, absent from these racks unless named
    }
    int Key() const { return model.seats[0]->Board()->SetManagerKey(); }
    const std::vector<TileSet*>& Sets() { return SetManager::GetSets(Key()); }
    std::string Counter() { return userRack().CounterText()->text(); }
};

TEST_F(SetTracking, AStretchIsJudgedWhole) {
    LayRow(0, {"R5", "R6", "R7", "R8"});
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(Sets()[0]->Type(), TileSet::EType::SequentialAscending);
    EXPECT_EQ(Counter(), "026");
    LayRow(0, {"R5"}, 4);  // R5 R6 R7 R8 R5: no longer a set at all
    EXPECT_TRUE(Sets().empty());
    EXPECT_EQ(Counter(), "000");
    for (int s = 0; s < 5; ++s) EXPECT_EQ(userRack().TileAt(0, s)->Set, nullptr);
}

// The list is the rack's: asked for after a change that detected nothing, it is detected from the
// slots as they are; asked for again with nothing changed, it is the same sets.
TEST_F(SetTracking, TheSetListFollowsTheRackWhenAskedAndStaysWhileNothingChanges) {
    std::vector<Tile*> run = LayRow(0, {"R5", "R6", "R7", "R8", "_", "K9", "K9"}, 0, false);
    ASSERT_EQ(Sets().size(), 2u);
    const TileSet* first = Sets()[0];
    EXPECT_EQ(first->Size(), 4);
    EXPECT_EQ(Counter(), "026");
    EXPECT_EQ(Sets()[0], first);  // nothing changed: the same set objects
    EXPECT_TRUE(SetManager::SetsFollowRack(Key()));

    userRack().UnregisterTile(run[3], false);  // R8 off, no re-detection asked
    userRack().UnregisterTile(run[5], false);  // one K9 off: the pair is gone
    EXPECT_EQ(SetManager::NumberOfDoubleSets(Key()), 0);
    ASSERT_EQ(Sets().size(), 1u);
    EXPECT_EQ(Sets()[0]->Size(), 3);
    EXPECT_EQ(Counter(), "018");
    EXPECT_EQ(run[3]->Set, nullptr);
    EXPECT_TRUE(SetManager::SetsFollowRack(Key()));
}

TEST_F(SetTracking, GapsSeparateSetsAndPairsNeverCountTowardsTheValue) {
    LayRow(0, {"R1", "R2", "R3", "_", "B7", "B8", "B9", "_", "K9", "K9", "_", "K2", "K2"});
    ASSERT_EQ(Sets().size(), 4u);
    EXPECT_EQ(Counter(), "030");
    EXPECT_EQ(SetManager::NumberOfDoubleSets(Key()), 2);
    // Rack order: the bottom row's sets left to right, then the top row's.
    LayRow(1, {"Y4", "B4", "R4"});
    ASSERT_EQ(Sets().size(), 5u);
    EXPECT_EQ(Sets()[0]->Tiles()[0]->StoredNumber(), 1);
    EXPECT_EQ(Sets()[4]->Type(), TileSet::EType::Repetitive);
    EXPECT_EQ(Counter(), "042");
}

TEST_F(SetTracking, SetsNeverSpanTheTwoRows) {
    LayRow(0, {"K1", "K2"}, 18);
    LayRow(1, {"K3"}, 0);
    EXPECT_EQ(SetManager::NumberOfDoubleSets(Key()), 0);
    EXPECT_TRUE(Sets().empty());  // K1 K2 is no pair; K3 alone is nothing
}

TEST_F(SetTracking, SortLaysSetsOnTheTopRowAndLeftoversAtTheRightOfTheBottomRow) {
    // The serial arrangement of these is K1-K4, B5-B7, the 9s, and four leftovers.
    LayRow(0, {"Y4", "K2", "B9", "R9", "K4", "B13", "B5", "Y9", "R1", "B6", "K1", "R11", "B7", "K3"});
    userRack().Sort(SetManager::SortType::Serial);
    auto number = [&](int row, int slot) {
        Tile* t = userRack().TileAt(row, slot);
        return t ? t->StoredNumber() : 0;
    };
    const std::vector<int> top{1, 2, 3, 4, 0, 5, 6, 7, 0, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int s = 0; s < 20; ++s) EXPECT_EQ(number(1, s), top[static_cast<size_t>(s)]) << "top slot " << s;
    for (int s = 0; s < 16; ++s) EXPECT_EQ(number(0, s), 0) << "bottom slot " << s;
    EXPECT_EQ((std::vector<int>{number(0, 16), number(0, 17), number(0, 18), number(0, 19)}),
              (std::vector<int>{1, 4, 11, 13}));
    EXPECT_EQ(Sets().size(), 3u);
    EXPECT_EQ(Counter(), "055");
    Settle();
    EXPECT_EQ(userRack().TileAt(1, 5)->transform()->position().xy(),
              userRack().GetSlotWorldPosition2DFromIndex(1, 5));
}

TEST_F(SetTracking, ArrangementThatDoesNotFitKeepsEveryTile) {
    // 22 different faces, no okey: the pair arrangement finds nothing and 22 leftovers cannot all
    // go to a 20-slot bottom row.
    std::vector<std::string> codes;
    for (int n = 1; n <= 13; ++n) codes.push_back("K" + std::to_string(n));
    for (int n = 1; n <= 9; ++n) codes.push_back("B" + std::to_string(n));
    std::vector<Tile*> laid = LayRow(0, std::vector<std::string>(codes.begin(), codes.begin() + 20));
    std::vector<Tile*> rest = LayRow(1, {codes[20], codes[21]});
    laid.insert(laid.end(), rest.begin(), rest.end());
    userRack().Sort(SetManager::SortType::Double);
    std::set<Tile*> onRack;
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 20; ++s)
            if (Tile* t = userRack().TileAt(r, s)) onRack.insert(t);
    EXPECT_EQ(onRack, std::set<Tile*>(laid.begin(), laid.end()));
    EXPECT_EQ(userRack().TileCount(), 22);
}

TEST_F(SetTracking, OpeningTakesOneKindAndLeavesTheOther) {
    LayRow(0, {"R1", "R2", "R3", "_", "K9", "K9", "_", "B5", "Y5", "K5", "_", "B2", "B2"});
    SetManager::OpenSerial(Key());
    EXPECT_EQ(userRack().TileCount(), 4);            // the two pairs stay
    EXPECT_TRUE(SetManager::SetsFollowRack(Key()));  // and are what the rack's slots give now
    EXPECT_EQ(Sets().size(), 2u);
    EXPECT_EQ(table().GetRow(0, 0).Type, Table::Row::EType::Sequential);
    EXPECT_EQ(table().GetRow(1, 0).Type, Table::Row::EType::Repetitive);
    EXPECT_FALSE(table().DoubleHasBeenOpened());
    SetManager::OpenDouble(Key());
    EXPECT_EQ(userRack().TileCount(), 0);
    EXPECT_TRUE(table().DoubleHasBeenOpened());
    EXPECT_EQ(table().GetRow(0, 2).Type, Table::Row::EType::Double);
    EXPECT_EQ(table().GetRow(1, 2).Type, Table::Row::EType::Double);
}

TEST_F(SetTracking, ASetWhoseTilesAllLeftTheRackIsNeitherCountedNorOpened) {
    std::vector<Tile*> pair = LayRow(0, {"R9", "R9", "_", "K4", "K4"});
    ASSERT_EQ(SetManager::NumberOfDoubleSets(Key()), 2);
    userRack().UnregisterTile(pair[0], false);
    userRack().UnregisterTile(pair[1], true);
    EXPECT_EQ(SetManager::NumberOfDoubleSets(Key()), 1);
    SetManager::OpenDouble(Key());
    EXPECT_EQ(table().GetRow(1, 2).Type, Table::Row::EType::Empty);  // only K4 K4 was opened
    EXPECT_EQ(pair[0]->Set, nullptr);
}

TEST_F(SetTracking, ADiscardTakenIntoAnotherRackTakesItsOldSetOutOfEveryList) {
    Board& ai = rack(1);
    std::vector<Tile*> run = Tiles({"R1", "R2", "R3"});
    for (Tile* t : run) ai.RegisterTile(t, false);
    ai.Refresh();
    ASSERT_EQ(ai.GetSets().size(), 1u);
    ai.UnregisterTile(run[0], false);  // discarded without re-detection
    userRack().RegisterTile(run[0], true);
    EXPECT_TRUE(ai.GetSets().empty());
    Frames(1);  // the old set's object is gone now; nothing may still refer to it
    EXPECT_EQ(ai.NumberOfDoubleSets(), 0);
    ai.Refresh();
    EXPECT_TRUE(ai.GetSets().empty());  // R2 R3 alone
}

// Random racks from a seed: after the serial (or pair) arrangement the rack's detected sets are
// exactly the sorter's sets in lying order, and no tile is lost or duplicated.
TEST_F(SetTracking, ArrangementThenDetectionFindsTheSortersSets) {
    engine::Random::Seed(20240601);
    int compared = 0, fallbacks = 0;
    for (int round = 0; round < 2500; ++round) {
        userRack().BoardReset();
        SetManager::SetManagerReset();
        pile().PileReset();
        gm->indicator = pile().DrawTile();
        const int count = 21 + round % 2;
        std::vector<Tile*> dealt;
        for (int i = 0; i < count; ++i) {
            Tile* t = pile().DrawTile();
            dealt.push_back(t);
            // Scattered over both rows, as a user might leave them.
            const int row = engine::Random::Range(0, 2);
            const int slot = engine::Random::Range(0, 20);
            userRack().RegisterTile(t, userRack().GetSlotWorldPosition2DFromIndex(row, slot), false);
        }
        const auto sortType = round % 5 == 4 ? SetManager::SortType::Double : SetManager::SortType::Serial;

        // The sorter's own answer for the same records in rack order.
        std::vector<Tile*> inOrder;
        for (int r = 0; r < 2; ++r)
            for (int s = 0; s < 20; ++s)
                if (Tile* t = userRack().TileAt(r, s)) inOrder.push_back(t);
        std::vector<Sorter::TileData> records;
        for (size_t i = 0; i < inOrder.size(); ++i)
            records.emplace_back(inOrder[i], inOrder[i]->Number(), inOrder[i]->TileColor(),
                                 inOrder[i]->IsOkey(), static_cast<int>(i));
        Sorter::TileList list;
        for (auto& r : records) list.push_back(&r);
        const Sorter::SortResult expected =
            sortType == SetManager::SortType::Serial ? Sorter::sortSerial(list) : Sorter::sortDouble(list);

        userRack().Sort(sortType);

        std::multiset<Tile*> after;
        for (int r = 0; r < 2; ++r)
            for (int s = 0; s < 20; ++s)
                if (Tile* t = userRack().TileAt(r, s)) after.insert(t);
        ASSERT_EQ(after, std::multiset<Tile*>(dealt.begin(), dealt.end())) << "round " << round;
        ASSERT_EQ(userRack().TileCount(), count);

        if (SetManager::Instance()->LastSortUsedCompactLayout()) {
            ++fallbacks;
            continue;
        }
        // Detection order is rack order (the bottom row first), so compare regardless of order.
        std::multiset<std::vector<Tile*>> detected, want;
        for (const TileSet* set : Sets()) detected.insert(set->Tiles());
        for (const auto& set : expected.sets) {
            std::vector<Tile*> tiles;
            for (const auto* d : set) tiles.push_back(inOrder[static_cast<size_t>(d->tag)]);
            want.insert(tiles);
        }
        ASSERT_EQ(detected, want) << "round " << round;
        ++compared;
        Frames(1);  // frees the set objects the detection replaced
    }
    EXPECT_GT(compared, 2000);
    RecordProperty("fallbacks", fallbacks);
}

}  // namespace
}  // namespace okey::test

namespace okey::test {
namespace {

// Every round's rack and table sets end with the round, so a long session does not pile up set
// objects that later set searches walk through.
TEST_F(SetTracking, RoundResetsFreeTheRoundsSetObjects) {
    auto liveSets = [] { return engine::Engine::Get().FindObjectsOfType<TileSet>().size(); };
    size_t afterFirst = 0;
    for (int round = 0; round < 12; ++round) {
        // The game manager resets the stock first; the sets must not take tiles with them in
        // either order.
        if (round % 2 == 0) pile().PileReset();
        GameManager::LiveContext().GetTable()->TableReset();
        userRack().BoardReset();
        SetManager::SetManagerReset();
        if (round % 2 == 1) pile().PileReset();
        Frames(1);
        EXPECT_EQ(liveSets(), 0u) << "round " << round;
        EXPECT_EQ(pile().RemainingTileCount(), 106) << "round " << round;
        gm->indicator = pile().DrawTile();
        for (int i = 0; i < 21; ++i) userRack().RegisterTile(pile().DrawTile(), true);
        userRack().Sort(SetManager::SortType::Serial);
        SetManager::OpenSerial(Key());
        userRack().Sort(SetManager::SortType::Double);
        Frames(1);
        if (round == 0) afterFirst = liveSets();
        EXPECT_LE(liveSets(), afterFirst + 12) << "round " << round;
    }
}

}  // namespace
}  // namespace okey::test
