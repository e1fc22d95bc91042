// Set validity, kind and score of stretches, okey values inside sets, and the set's own list.
#include "ModelFixture.h"

namespace okey::test {
namespace {

using EType = TileSet::EType;

// The indicator is Y1 throughout, so "*" (a Y2) is an okey and a joker "J" reads as Y2.
class TileSets : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        SetIndicator("Y1");
    }
    std::vector<Tile*> Stretch(const std::vector<std::string>& codes) {
        std::vector<std::string> mapped;
        for (const auto& c : codes) mapped.push_back(c == "*" ? "Y2" : c);
        return Tiles(mapped);
    }
    TileSet& MakeSet(const std::vector<Tile*>& tiles, EType type) {
        TileSet& set = S().Create("TileSet").AddComponent<TileSet>(type);
        for (size_t i = 0; i < tiles.size(); ++i) set.RegisterTile(tiles[i], static_cast<int>(i));
        return set;
    }
};

TEST_F(TileSets, DetectsKindAndScoreOfAStretch) {
    struct Case {
        std::vector<std::string> tiles;
        bool valid;
        EType type;
        int score;
    };
    const Case cases[] = {
        // Too short.
        {{"R5"}, false, {}, 0},
        // Runs, both ways, okeys inside and at the ends.
        {{"R5", "R6", "R7", "R8"}, true, EType::SequentialAscending, 26},
        {{"R5", "*", "R7"}, true, EType::SequentialAscending, 18},
        {{"R9", "R8", "*"}, true, EType::SequentialDescending, 24},
        {{"*", "B11", "B12"}, true, EType::SequentialAscending, 33},
        {{"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9", "K10", "K11", "K12", "K13"},
         true,
         EType::SequentialAscending,
         91},
        // No wrap-around, and an okey cannot stand for 0 or 14.
        {{"R12", "R13", "R1"}, false, {}, 0},
        {{"R13", "R1", "R2"}, false, {}, 0},
        {{"*", "R1", "R2"}, false, {}, 0},
        {{"R12", "R13", "*"}, false, {}, 0},
        // Runs must keep one colour and consecutive numbers.
        {{"R5", "B6", "R7"}, false, {}, 0},
        {{"R5", "R7", "R8"}, false, {}, 0},
        // Groups.
        {{"R5", "B5", "*"}, true, EType::Repetitive, 15},
        {{"R5", "B5", "K5", "Y5"}, true, EType::Repetitive, 20},
        {{"R5", "R5", "B5"}, false, {}, 0},
        {{"R5", "B5", "K5", "Y5", "*"}, false, {}, 0},
        {{"R5", "B5", "K6"}, false, {}, 0},
        // Pairs.
        {{"R9", "R9"}, true, EType::Double, 18},
        {{"R9", "*"}, true, EType::Double, 9},
        {{"*", "R9"}, true, EType::Double, 9},
        {{"*", "*"}, false, {}, 0},
        {{"J", "*"}, true, EType::Double, 2},
        {{"J", "J"}, true, EType::Double, 4},
        {{"J", "R9"}, false, {}, 0},
        {{"R9", "B9"}, false, {}, 0},
        // A joker is the okey's face (Y2) and nothing else.
        {{"Y1", "J", "Y3"}, true, EType::SequentialAscending, 6},
        {{"R1", "J", "R3"}, false, {}, 0},
        {{"J", "B2", "K2"}, true, EType::Repetitive, 6},
        // Both okeys with one real tile X.
        {{"R4", "*", "*"}, true, EType::SequentialAscending, 15},
        {{"*", "R4", "*"}, true, EType::Repetitive, 12},
        {{"*", "*", "R4"}, true, EType::SequentialDescending, 15},
        {{"R11", "*", "*"}, true, EType::SequentialAscending, 36},
        {{"R12", "*", "*"}, true, EType::Repetitive, 36},
        {{"*", "*", "R13"}, true, EType::Repetitive, 39},
        // Two sets without a gap are one stretch, judged whole.
        {{"R5", "R6", "R7", "R8", "R9", "R10"}, true, EType::SequentialAscending, 45},
        {{"R9", "R9", "B3", "B3"}, false, {}, 0},
    };
    for (const Case& c : cases) {
        used.clear();
        used.insert(gm->indicator);
        SCOPED_TRACE(::testing::PrintToString(c.tiles));
        // The stretch also lies at an offset of a longer row, as on a rack.
        std::vector<Tile*> row = Stretch(c.tiles);
        row.insert(row.begin(), {nullptr, nullptr});
        EType type = EType::SequentialAscending;
        const bool valid = TileSet::ValidSet(row, 2, static_cast<int>(c.tiles.size()), type, false);
        ASSERT_EQ(valid, c.valid);
        if (!valid) continue;
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(MakeSet({row.begin() + 2, row.end()}, type).Score(), c.score);
        // Checking against the detected kind agrees.
        EXPECT_TRUE(TileSet::ValidSet(row, 2, static_cast<int>(c.tiles.size()), type, true));
    }
}

TEST_F(TileSets, CheckingAgainstAGivenKind) {
    std::vector<Tile*> run = Stretch({"R5", "R6", "R7"});
    EType asc = EType::SequentialAscending, desc = EType::SequentialDescending, group = EType::Repetitive,
          pair = EType::Double;
    EXPECT_TRUE(TileSet::ValidSet(run, 0, 3, asc, true));
    EXPECT_FALSE(TileSet::ValidSet(run, 0, 3, desc, true));
    EXPECT_FALSE(TileSet::ValidSet(run, 0, 3, group, true));
    EXPECT_FALSE(TileSet::ValidSet(run, 0, 3, pair, true));
    EXPECT_EQ(desc, EType::SequentialDescending);  // left as it was
    std::vector<Tile*> two = Stretch({"R9", "R9"});
    EXPECT_FALSE(TileSet::ValidSet(two, 0, 2, asc, true));
    EXPECT_TRUE(TileSet::ValidSet(two, 0, 2, pair, true));
}

TEST_F(TileSets, OkeyValuesAndTheTableReadingsOfRunEnds) {
    std::vector<Tile*> t = Stretch({"*", "R6", "*", "R8"});
    TileSet& run = MakeSet(t, EType::SequentialAscending);
    EXPECT_EQ(run.CalculateOkeyValueInSet(0), 5);
    EXPECT_EQ(run.CalculateOkeyValueInSet(2), 7);
    EXPECT_EQ(run.CalculateOkeyValueInSet(3), 8);
    // X, okey, okey: the only real tile tells its own value at position 0.
    TileSet& lone = MakeSet({T("B4"), t[0], t[2]}, EType::SequentialAscending);
    EXPECT_EQ(lone.CalculateOkeyValueInSet(0), 4);
    EXPECT_EQ(lone.CalculateOkeyValueInSet(2), 6);
    TileSet& group = MakeSet(Stretch({"K7", "B7", "R7"}), EType::Repetitive);
    EXPECT_EQ(group.CalculateOkeyValueInSet(1), 7);
    TileSet& pair = MakeSet(Stretch({"K3", "K3"}), EType::Double);
    EXPECT_EQ(pair.CalculateOkeyValueInSet(0), 0);
}

TEST_F(TileSets, MembersPointBackAndAreReleasedByClear) {
    std::vector<Tile*> t = Stretch({"R3", "R4", "R5"});
    TileSet& set = MakeSet(t, EType::SequentialDescending);
    for (Tile* tile : t) {
        EXPECT_EQ(tile->Set, &set);
        EXPECT_EQ(tile->gameObject()->parent(), set.gameObject());
    }
    set.SwitchToAscending();
    EXPECT_EQ(set.Type(), EType::SequentialAscending);
    EXPECT_EQ(set.Tiles(), (std::vector<Tile*>{t[2], t[1], t[0]}));
    set.UnregisterTile(1);
    EXPECT_EQ(t[1]->Set, nullptr);
    EXPECT_EQ(set.Size(), 2);
    set.Clear();
    EXPECT_EQ(set.Size(), 0);
    for (Tile* tile : t) {
        EXPECT_EQ(tile->Set, nullptr);
        EXPECT_NE(tile->gameObject()->parent(), set.gameObject());
    }
    set.Clear();  // empty: nothing happens
    EXPECT_EQ(set.Size(), 0);
}

}  // namespace
}  // namespace okey::test
