// The user's moves of the shared table of refused moves (unit/common/MoveCases.h), made through the
// real pointer path and the scene's buttons: refused for the same reasons as the computer
// players', with the reason shown and nothing reaching the round's store.
#include "HumanFixture.h"
#include "unit/common/MoveCases.h"

namespace okey::humantest {
namespace {

using movecases::Kind;
using movecases::MoveCase;

class MoveEntry : public HumanTable {};

TEST_F(MoveEntry, TheUsersMovesAreRefusedAsTheSharedTableSays) {
    for (const MoveCase& c : movecases::Cases()) {
        SCOPED_TRACE(c.name);
        ClearRound();
        if (c.runOnTable) OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
        const std::vector<Tile*> tiles = Place(0, 0, c.rack);
        Tile* discard = DiscardBefore(K(5));
        user->RestoreStates(c.opened, c.turn);
        user->SetLastRefusal({});
        SetManager::UpdatePuttableTiles();
        Settle();
        const int stock = model.pile->RemainingTileCount();
        const int scoreBefore = UserRoundScore();

        int moves = 0;
        RoundView::Store().round.SetListener(
            [&](const rules::LiveRound&, const rules::LiveRound::ChangeNote& n) {
                if (movecases::IsMoveChange(n.change)) ++moves;
            });
        switch (c.kind) {
            case Kind::OpenSerials:
                ClickOpenSerial();
                break;
            case Kind::OpenPairs:
                ClickOpenDouble();
                break;
            case Kind::Add:
                // Let go at the run's end, where R13 (and nothing else of the case) would go.
                Drag(At(tiles[0]), TableSlot(0, 0, 2) + Vec2{model.table->ScaleDownFactor(), 0});
                break;
            case Kind::Take:
                Press(PreviousPileAt());
                Release(PreviousPileAt());
                Settle();
                break;
            case Kind::PutBack:
                Click(controls.putBack);
                user->PutBackToDrop(
                    true);  // the button is hidden with nothing taken: its action all the same
                break;
            case Kind::Undo:
                Click(controls.undo);
                break;
        }
        RoundView::Store().round.SetListener(nullptr);

        const rules::MoveRefusal refusal = user->LastRefusal();
        ASSERT_TRUE(refusal.Refused());
        EXPECT_STREQ(refusal.reason, c.refusal);
        // The reason is shown (the put back's button is not there to be pressed: nothing is said).
        if (c.kind != Kind::PutBack) {
            EXPECT_EQ(Message().rfind(Text(c.refusal), 0), 0u) << Message();
        }
        EXPECT_EQ(moves, 0) << "a refused move never reaches the round's store";
        EXPECT_EQ(Rack().TileCount(), static_cast<int>(c.rack.size()));
        EXPECT_TRUE(RackHolds(tiles[0]));
        EXPECT_EQ(PreviousPile().Peek(), discard);
        EXPECT_EQ(model.pile->RemainingTileCount(), stock);
        EXPECT_EQ(user->RoundState(), c.opened);
        EXPECT_EQ(user->TurnState(), c.turn);
        EXPECT_TRUE(gm->turnEnds.empty());
        EXPECT_EQ(UserRoundScore(), scoreBefore);
    }
}

}  // namespace
}  // namespace okey::humantest
