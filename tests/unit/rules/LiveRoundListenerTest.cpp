// The store's listener: told of every change that took place with where the tile lay before, told
// nothing of a refused call, and not carried over to a copy (a search playing on a copy of the
// store must not look like moves of the live round).
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "game/rules/LiveRound.h"

namespace okey::rules {
namespace {

using Change = LiveRound::Change;

TEST(LiveRoundListener, ToldOfChangesThatTookPlaceOnlyAndNotByACopy) {
    LiveRound store;
    const int rack = store.AddRack(4);
    const int pile = store.AddDiscardPile();
    std::vector<int> order(LiveRound::kTiles);
    std::iota(order.begin(), order.end(), 0);
    std::vector<LiveRound::ChangeNote> notes;
    store.SetListener([&](const LiveRound& now, const LiveRound::ChangeNote& note) {
        notes.push_back(note);
        EXPECT_TRUE(now.Consistent());
    });
    ASSERT_TRUE(store.Reset(order));
    const int id = store.Draw();
    ASSERT_TRUE(store.PutOnRack(id, rack, 1, 2));
    ASSERT_FALSE(
        store.PutOnRack(store.Draw(), rack, 1, 2));  // the slot is taken: the draw is told, the put not
    ASSERT_TRUE(store.Discard(id, pile));

    ASSERT_EQ(notes.size(), 5u);
    EXPECT_EQ(notes[0].change, Change::Reset);
    EXPECT_EQ(notes[1].change, Change::Draw);
    EXPECT_EQ(notes[1].id, id);
    EXPECT_EQ(notes[1].from.place, LiveRound::Place::Stock);
    EXPECT_EQ(notes[2].change, Change::PutOnRack);
    EXPECT_EQ(notes[2].target, rack);
    EXPECT_EQ(notes[3].change, Change::Draw);
    EXPECT_EQ(notes[4].change, Change::Discard);
    EXPECT_EQ(notes[4].target, pile);
    EXPECT_EQ(notes[4].from, (LiveRound::Spot{LiveRound::Place::Rack, rack, 1, 2}));

    // A copy plays on its own, unheard; the original is still heard.
    LiveRound copy = store;
    copy.Draw();
    EXPECT_EQ(notes.size(), 5u);
    // Assigning another store's value keeps this store's listener.
    store = copy;
    store.Draw();
    EXPECT_EQ(notes.size(), 6u);
    store.SetListener(nullptr);
    store.Draw();
    EXPECT_EQ(notes.size(), 6u);
}

}  // namespace
}  // namespace okey::rules
