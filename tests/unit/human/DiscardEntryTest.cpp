// The user's discards of the shared table of cases (unit/common/DiscardCases.h), dropped on the
// own pile through the real pointer path: refused with the reason shown and the tile back in its
// slot, nothing on the pile; allowed ones end the turn or the round as the rules say.
#include "HumanFixture.h"
#include "game/profile/GameSettings.h"
#include "unit/common/DiscardCases.h"

namespace okey::humantest {
namespace {

using discardcases::DiscardCase;

class DiscardEntry : public HumanTable {};

TEST_F(DiscardEntry, TheUsersDiscardsFollowTheSharedTable) {
    GameSettings noQuestion;
    noQuestion.confirmPenaltyDiscard = false;
    ASSERT_TRUE(noQuestion.SaveCurrent());
    for (const DiscardCase& c : discardcases::Cases()) {
        SCOPED_TRACE(c.name);
        ClearRound();
        if (c.runOnTable) OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
        const std::vector<Tile*> tiles = Place(0, 0, c.rack);
        user->RestoreStates(c.opened, c.turn);
        SetManager::UpdatePuttableTiles();
        Settle();
        const int scoreBefore = UserRoundScore();
        const int penaltiesBefore = gm->RoundPenalties()[0];

        // Every tile the store lays on this pile, however briefly it lies there.
        int storedOnPile = 0;
        const int pileIndex = OwnPile().PileIndex();
        RoundView::Store().round.SetListener(
            [&](const rules::LiveRound&, const rules::LiveRound::ChangeNote& n) {
                if (n.change == rules::LiveRound::Change::Discard && n.target == pileIndex) ++storedOnPile;
            });
        Drag(At(tiles[0]), OwnPileAt());
        RoundView::Store().round.SetListener(nullptr);

        const rules::MoveRefusal refusal = user->LastRefusal();
        if (c.refusal) {
            ASSERT_TRUE(refusal.Refused());
            EXPECT_STREQ(refusal.reason, c.refusal);
            EXPECT_EQ(Message(), Text(c.refusal));
            EXPECT_EQ(Rack().TileAt(0, 0), tiles[0]) << "the tile went back to its slot";
            EXPECT_EQ(storedOnPile, 0) << "a refused discard never reaches the round's store";
            EXPECT_TRUE(gm->turnEnds.empty());
            EXPECT_EQ(user->TurnState(), c.turn);
            continue;
        }
        EXPECT_FALSE(refusal.Refused()) << refusal.reason;
        EXPECT_EQ(OwnPile().Peek(), tiles[0]);
        EXPECT_EQ(storedOnPile, 1);
        EXPECT_EQ(Rack().TileCount(), static_cast<int>(c.rack.size()) - 1);
        EXPECT_EQ(UserRoundScore() - scoreBefore, c.penalty ? GameManager::kPenalty : 0);
        EXPECT_EQ(gm->RoundPenalties()[0] - penaltiesBefore, c.penalty ? 1 : 0);
        ASSERT_EQ(gm->turnEnds.size(), 1u);
        EXPECT_EQ(gm->turnEnds[0].finished, c.endsRound);
        EXPECT_EQ(gm->turnEnds[0].type, c.finish);
    }
}

}  // namespace
}  // namespace okey::humantest
