// The stock laid out from a deal: its tiles in the deal's order, every tile collected and face down,
// and an order that does not name every tile once is refused (the stock keeps its own).
#include <algorithm>

#include "ModelFixture.h"
#include "game/rules/Deal.h"

namespace okey::test {
namespace {

class StockFromDeal : public ModelTest {};

TEST_F(StockFromDeal, LaysOutTheDealsOrderAfterCollectingEveryTile) {
    for (uint64_t seed : {1ull, 77ull, 123456789ull}) {
        SCOPED_TRACE(seed);
        // A tile left on a rack from before is collected too.
        userRack().RegisterTile(pile().DrawTile(), false);
        const rules::DealtRound deal = rules::DealRound(seed, {1, true, 21});
        pile().PileReset(deal);
        userRack().BoardReset();
        ASSERT_EQ(pile().Tiles().size(), deal.order.size());
        for (size_t i = 0; i < deal.order.size(); ++i) {
            const Tile* t = pile().Tiles()[i];
            EXPECT_EQ(t->Face(), rules::TileOfId(deal.order[i])) << "place " << i;
            EXPECT_TRUE(t->IsFlipped());
            EXPECT_FALSE(t->gameObject()->activeSelf());
        }
        EXPECT_EQ(pile().Index(), 0);
        EXPECT_EQ(pile().DrawTile()->Face(), deal.indicator);
    }
}

TEST_F(StockFromDeal, AnOrderThatDoesNotNameEveryTileOnceIsRefused) {
    rules::DealtRound deal = rules::DealRound(5, {});
    pile().PileReset(deal);
    const std::vector<Tile*> before = pile().Tiles();
    rules::DealtRound twice = deal;
    twice.order[3] = twice.order[4];
    rules::DealtRound outside = deal;
    outside.order[0] = 106;
    rules::DealtRound shorter = deal;
    shorter.order.pop_back();
    for (const rules::DealtRound* bad : {&twice, &outside, &shorter}) {
        pile().PileReset(*bad);
        EXPECT_EQ(pile().Tiles(), before);
        EXPECT_EQ(pile().RemainingTileCount(), 106);
    }
}

}  // namespace
}  // namespace okey::test
