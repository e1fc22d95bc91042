// Racks: slot geometry, placing by first free slot and by a dropped point with shifting, taking
// tiles off, the counter, and the computer player's rack moves.
#include "ModelFixture.h"
#include "engine/render/WorldText.h"
#include "game/model/Layout.h"

namespace okey::test {
namespace {

using engine::Vec2;

class Racks : public ModelTest {
  protected:
    // Lays a row described as codes with "_" for empty slots and returns code per slot.
    std::vector<std::string> RowCodes(int row) {
        std::vector<std::string> out;
        for (int s = 0; s < userRack().MaxSlotsInRow(); ++s) {
            Tile* t = userRack().TileAt(row, s);
            out.push_back(t ? names[t] : "_");
        }
        while (!out.empty() && out.back() == "_") out.pop_back();
        return out;
    }
    void Name(const std::vector<Tile*>& tiles, const std::vector<std::string>& codes) {
        for (size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i]) names[tiles[i]] = codes[i];
    }
    std::map<Tile*, std::string> names;
};

TEST_F(Racks, UserRackHasTwentySlotsCentredInItsRows) {
    Board& b = userRack();
    EXPECT_EQ(b.MaxSlotsInRow(), 20);
    const Vec2 first = b.GetSlotWorldPosition2DFromIndex(0, 0);
    const Vec2 last = b.GetSlotWorldPosition2DFromIndex(0, 19);
    EXPECT_NEAR(first.x + last.x, 0.0f, 1e-4f);  // centred on the rack
    EXPECT_NEAR(last.x - first.x, 19 * 0.5f, 1e-4f);
    EXPECT_NEAR(first.y, layout::kBottomRowRect.y + 0.4f, 1e-5f);
    EXPECT_NEAR(b.GetSlotWorldPosition2DFromIndex(1, 3).y, layout::kTopRowRect.y + 0.4f, 1e-5f);
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 20; ++s) {
            const auto idx = b.GetSlotIndexFromWorldPosition2D(b.GetSlotWorldPosition2DFromIndex(r, s));
            EXPECT_EQ(idx, (std::array<int, 2>{r, s}));
        }
    // Beyond the rack's edges a point lands in the nearest row and slot.
    EXPECT_EQ(b.GetSlotIndexFromWorldPosition2D({-20.0f, -20.0f}), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(b.GetSlotIndexFromWorldPosition2D({20.0f, 20.0f}), (std::array<int, 2>{1, 19}));
    // Computer players' racks have 22 slots and no place on screen.
    EXPECT_EQ(rack(2).MaxSlotsInRow(), 22);
    EXPECT_EQ(rack(2).GetSlotWorldPosition2DFromIndex(0, 5), (Vec2{0, 0}));
}

TEST_F(Racks, DropShiftsNeighboursTowardsTheNearestGap) {
    struct Case {
        std::vector<std::string> row;  // bottom row before the drop, "_" empty
        int slot;                      // slot dropped on
        float side;                    // offset from the slot centre
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"A", "B", "C", "_", "D"}, 3, 0.0f, {"A", "B", "C", "X", "D"}},   // empty slot: nothing moves
        {{"A", "B", "C", "_", "D"}, 1, -0.1f, {"A", "X", "B", "C", "D"}},  // left of B: B goes right
        {{"_", "A", "B", "C"}, 2, 0.1f, {"A", "B", "X", "C"}},             // right of B: B goes left
        {{"A", "B", "C", "_"}, 1, 0.1f, {"A", "X", "B", "C"}},             // no room left: right instead
        {{"_", "A", "B", "C"}, 3, -0.1f, {"_", "A", "B", "X", "C"}},       // left of C: C goes right
    };
    const char* faces[] = {"K1", "K2", "K3", "K4"};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.row));
        userRack().BoardReset();
        used.clear();
        names.clear();
        std::vector<std::string> codes;
        int n = 0;
        for (const auto& x : c.row) codes.push_back(x == "_" ? "_" : faces[n++]);
        auto laid = LayRow(0, codes, 0, false);
        Name(laid, c.row);
        Tile* x = T("B9");
        names[x] = "X";
        const Vec2 p = userRack().GetSlotWorldPosition2DFromIndex(0, c.slot);
        userRack().RegisterTile(x, p + Vec2{c.side, 0.0f}, false);
        EXPECT_EQ(RowCodes(0), c.expected);
        EXPECT_EQ(userRack().TileCount(), n + 1);
    }
}

TEST_F(Racks, DropOnAFullRowKeepsEveryTileOnTheRack) {
    std::vector<std::string> codes;
    for (int i = 0; i < 20; ++i)
        codes.push_back(std::string(1, "KBRY"[i / 5 % 4]) + std::to_string(i % 13 + 1));
    LayRow(0, codes, 0, false);
    Tile* extra = T("R13");
    userRack().RegisterTile(extra, userRack().GetSlotWorldPosition2DFromIndex(0, 5), true);
    EXPECT_EQ(userRack().TileCount(), 21);
    EXPECT_EQ(userRack().TileAt(1, 5), extra);  // the nearest free slot of the other row
    int occupied = 0;
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 20; ++s) occupied += userRack().TileAt(r, s) != nullptr;
    EXPECT_EQ(occupied, 21);
}

TEST_F(Racks, FirstFreeSlotAndTakingOff) {
    Board& b = userRack();
    Tile* a = T("K1");
    Tile* c = T("K2");
    b.RegisterTile(a, false);
    b.RegisterTile(c, false);
    EXPECT_EQ(b.TileAt(0, 0), a);
    EXPECT_EQ(b.TileAt(0, 1), c);
    EXPECT_TRUE(a->IsRegisteredToBoard());
    Settle();
    EXPECT_EQ(a->transform()->position().xy(), b.GetSlotWorldPosition2DFromIndex(0, 0));
    // Taking off looks near the point first, then anywhere.
    b.UnregisterTile(c, b.GetSlotWorldPosition2DFromIndex(1, 1), false);
    EXPECT_EQ(b.TileAt(0, 1), nullptr);
    EXPECT_FALSE(c->IsRegisteredToBoard());
    b.UnregisterTile(c, false);  // not on the rack: nothing changes
    EXPECT_EQ(b.TileCount(), 1);
    b.UnregisterTile(a, {8.0f, 8.0f}, false);
    EXPECT_EQ(b.TileCount(), 0);
}

TEST_F(Racks, ComputerRackTilesFlyToThePlayerCardAndHide) {
    Tile* t = T("K5");
    rack(2).RegisterTile(t, false);
    Settle();
    EXPECT_EQ(t->transform()->position().xy(), model.seats[2]->PlayerCardPosition());
    EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_TRUE(t->NotifyOnAnimEnd.Empty());
}

TEST_F(Racks, CounterShowsThreeDigitsAndThePenaltyAfterOpening) {
    Board& b = userRack();
    const std::pair<int, const char*> shown[] = {
        {0, "000"}, {5, "005"}, {45, "045"}, {101, "101"}, {1234, "1234"}};
    for (const auto& [value, text] : shown) {
        b.SetScore(value);
        EXPECT_EQ(b.CounterText()->text(), text);
    }
    SetIndicator("R6");  // the okey is R7, so a joker counts 7
    LayRow(0, {"K10", "_", "B3", "_", "J"}, 0, false);
    controller(0).SetRoundState(PlayerControllerBase::ERoundState::OpenBySerials);
    b.SetScore(55);
    EXPECT_EQ(b.CounterText()->text(), "020");
    LayRow(0, {"R7"}, 7, false);  // an okey counts the configured penalty
    b.SetScore(0);
    EXPECT_EQ(b.Score(), 20 + 101);
}

TEST_F(Racks, DroppableTilePrefersAnUnmatchedTileTheTableCannotTake) {
    SetIndicator("Y1");
    OpenOnTable({"B3", "B4", "B5"});  // B2 and B6 are puttable now
    Board& ai = rack(1);
    for (Tile* t : Tiles({"R1", "R2", "R3", "K9", "B2"})) ai.RegisterTile(t, false);
    table().UpdatePuttableTiles();
    Tile* dropped = ai.GetDroppableTile();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->StoredNumber(), 9);
    EXPECT_FALSE(dropped->IsRegisteredToBoard());
    EXPECT_EQ(ai.TileCount(), 4);
    // The puttable B2 lay further left in the bottom row and was passed over.
    int b2Slot = -1;
    for (int s = 0; s < ai.MaxSlotsInRow(); ++s)
        if (Tile* t = ai.TileAt(0, s); t && t->StoredNumber() == 2) b2Slot = s;
    EXPECT_GE(b2Slot, 0);
}

TEST_F(Racks, RandomTileComesOffTheRack) {
    Board& ai = rack(3);
    std::vector<Tile*> held = Tiles({"K1", "K5", "R9", "B2"});
    for (Tile* t : held) ai.RegisterTile(t, false);
    Tile* drawn = ai.DrawRandomTile();
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(std::find(held.begin(), held.end(), drawn), held.end());
    EXPECT_EQ(ai.TileCount(), 3);
    ai.BoardReset();
    EXPECT_EQ(ai.DrawRandomTile(), nullptr);
}

}  // namespace
}  // namespace okey::test
