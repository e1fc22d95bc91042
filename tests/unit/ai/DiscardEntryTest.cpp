// The Normal and the Hard computer player's discards of the shared table of cases
// (unit/common/DiscardCases.h), made by DropTile as in play: refused for the same reasons as the
// user's, nothing reaching the pile or the round's store; allowed ones cost the same penalty and
// end the turn or the round the same way.
#include <string>

#include "game/players/HardAIController.h"
#include "unit/ai/AIFixture.h"
#include "unit/common/DiscardCases.h"

namespace okey::aitest {
namespace {

using discardcases::DiscardCase;

class DiscardEntry : public AITable {};

TEST_F(DiscardEntry, TheComputerPlayersDiscardsFollowTheSharedTable) {
    for (const char* kind : {"AIController", "HardAIController"}) {
        SCOPED_TRACE(kind);
        controllerType = kind;
        engine::Random::Seed(1234);
        StartScene();
        for (const DiscardCase& c : discardcases::Cases()) {
            SCOPED_TRACE(c.name);
            ClearRound();
            if (c.runOnTable) OpenOnTable(3, {R(10), R(11), R(12)}, SetManager::SortType::Serial);
            Give(1, c.rack);
            SetStock(30);
            Ready();
            auto* player = dynamic_cast<AIController*>(SeatAt(1).OwningPlayer());
            ASSERT_NE(player, nullptr);
            player->RestoreStates(c.opened, c.turn);
            const int scoreBefore = GameManager::LiveContext().PlayerRoundScores()[1];
            const int penaltiesBefore = gm->RoundPenalties()[1];
            const int hardRefusedBefore = HardAIController::RefusedMoves();

            // Every tile the store lays on this pile, however briefly it lies there.
            int storedOnPile = 0;
            const int pileIndex = SeatAt(1).DropPile()->PileIndex();
            RoundView::Store().round.SetListener(
                [&](const rules::LiveRound&, const rules::LiveRound::ChangeNote& n) {
                    if (n.change == rules::LiveRound::Change::Discard && n.target == pileIndex)
                        ++storedOnPile;
                });
            player->DropTile();
            RoundView::Store().round.SetListener(nullptr);

            const rules::MoveRefusal refusal = player->LastRefusal();
            if (c.refusal) {
                ASSERT_TRUE(refusal.Refused());
                EXPECT_STREQ(refusal.reason, c.refusal);
                EXPECT_EQ(Rack(1).TileCount(), static_cast<int>(c.rack.size())) << "the tile went back";
                EXPECT_EQ(SeatAt(1).DropPile()->Count(), 0);
                EXPECT_EQ(storedOnPile, 0) << "a refused discard never reaches the round's store";
                EXPECT_EQ(GameManager::LiveContext().PlayerRoundScores()[1], scoreBefore);
                // The computer player's own turn passes without a discard (the table would
                // otherwise wait for it for ever); out of turn it has no turn to pass.
                ASSERT_EQ(gm->turnEnds.size(), c.turn == rules::TurnState::Waiting ? 0u : 1u);
                if (!gm->turnEnds.empty()) {
                    EXPECT_FALSE(gm->turnEnds[0].finished);
                }
                EXPECT_EQ(HardAIController::RefusedMoves() - hardRefusedBefore,
                          std::string(kind) == "HardAIController" ? 1 : 0)
                    << "the hard player counts its refused moves";
                continue;
            }
            EXPECT_FALSE(refusal.Refused()) << refusal.reason;
            EXPECT_EQ(SeatAt(1).DropPile()->Count(), 1);
            EXPECT_EQ(storedOnPile, 1);
            EXPECT_EQ(Rack(1).TileCount(), static_cast<int>(c.rack.size()) - 1);
            EXPECT_EQ(GameManager::LiveContext().PlayerRoundScores()[1] - scoreBefore,
                      c.penalty ? GameManager::kPenalty : 0);
            EXPECT_EQ(gm->RoundPenalties()[1] - penaltiesBefore, c.penalty ? 1 : 0);
            ASSERT_EQ(gm->turnEnds.size(), 1u);
            EXPECT_EQ(gm->turnEnds[0].finished, c.endsRound);
            EXPECT_EQ(gm->turnEnds[0].type, c.finish);
        }
    }
}

}  // namespace
}  // namespace okey::aitest

namespace okey::aitest {
namespace {

// The draw from the stock goes through the same entry point: only at the start of the seat's
// turn, and a refused draw takes nothing from the stock.
TEST_F(DiscardEntry, TheComputerPlayersDrawOnlyWhenTheRulesAllow) {
    struct Case {
        rules::TurnState turn;
        const char* refusal;
    };
    const Case cases[] = {{rules::TurnState::Began, nullptr},
                          {rules::TurnState::Waiting, "Not_Your_Turn"},
                          {rules::TurnState::DrawedFromPile, "Draw_Refused_Discard_Due"},
                          {rules::TurnState::DrawedFromDrop, "Draw_Refused_Discard_Due"}};
    for (const char* kind : {"AIController", "HardAIController"}) {
        SCOPED_TRACE(kind);
        controllerType = kind;
        engine::Random::Seed(1234);
        StartScene();
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.turn));
            ClearRound();
            Give(1, {K(2), B(4)});
            SetStock(30);
            Ready();
            auto* player = dynamic_cast<AIController*>(SeatAt(1).OwningPlayer());
            ASSERT_NE(player, nullptr);
            player->RestoreStates(rules::OpenState::NotOpen, c.turn);
            int draws = 0;
            RoundView::Store().round.SetListener(
                [&](const rules::LiveRound&, const rules::LiveRound::ChangeNote& n) {
                    if (n.change == rules::LiveRound::Change::Draw) ++draws;
                });
            player->DrawTile();
            RoundView::Store().round.SetListener(nullptr);

            const rules::MoveRefusal refusal = player->LastRefusal();
            if (c.refusal) {
                ASSERT_TRUE(refusal.Refused());
                EXPECT_STREQ(refusal.reason, c.refusal);
                EXPECT_EQ(draws, 0);
                EXPECT_EQ(model.pile->RemainingTileCount(), 30);
                EXPECT_EQ(Rack(1).TileCount(), 2);
                EXPECT_EQ(player->TurnState(), c.turn);
                EXPECT_EQ(player->DrawedTile(), nullptr);
                continue;
            }
            EXPECT_FALSE(refusal.Refused()) << refusal.reason;
            EXPECT_EQ(draws, 1);
            EXPECT_EQ(model.pile->RemainingTileCount(), 29);
            EXPECT_EQ(Rack(1).TileCount(), 3);
            EXPECT_EQ(player->TurnState(), rules::TurnState::DrawedFromPile);
            EXPECT_TRUE(RackHolds(1, player->DrawedTile()));
        }
    }
}

}  // namespace
}  // namespace okey::aitest

namespace okey::aitest {
namespace {

// The Normal player's take of the previous seat's discard goes through the entry point too: taken
// only when a draw is allowed, and a discard taken on trial that does not help goes back on top of
// the pile before the player draws from the stock.
TEST_F(DiscardEntry, TheNormalPlayerTakesTheDiscardOnlyWhenTheRulesAllow) {
    struct Case {
        const char* name;
        rules::TurnState turn;
        rules::OpenState opened;
        bool taken;      // the discard ends on the rack
        bool drewStock;  // a stock tile ends on the rack
        const char* refusal;
    };
    const Case cases[] = {
        {"opened, the discard fits the table", rules::TurnState::Began, rules::OpenState::OpenBySerials, true,
         false, nullptr},
        {"not opened, the discard does not help", rules::TurnState::Began, rules::OpenState::NotOpen, false,
         true, nullptr},
        {"out of turn", rules::TurnState::Waiting, rules::OpenState::OpenBySerials, false, false,
         "Not_Your_Turn"},
    };
    controllerType = "AIController";
    engine::Random::Seed(1234);
    StartScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRound();
        OpenOnTable(3, {R(10), R(11), R(12)}, SetManager::SortType::Serial);
        Give(1, {K(2), B(4)});
        Tile* discard = Discard(0, R(9));
        SetStock(30);
        Ready();
        auto* player = dynamic_cast<AIController*>(SeatAt(1).OwningPlayer());
        ASSERT_NE(player, nullptr);
        player->RestoreStates(c.opened, c.turn);

        player->DrawTile();

        EXPECT_EQ(RackHolds(1, discard), c.taken);
        EXPECT_EQ(SeatAt(0).DropPile()->Peek(), c.taken ? nullptr : discard);
        EXPECT_EQ(model.pile->RemainingTileCount(), c.drewStock ? 29 : 30);
        EXPECT_EQ(Rack(1).TileCount(), 2 + (c.taken || c.drewStock ? 1 : 0));
        if (c.refusal) {
            EXPECT_STREQ(player->LastRefusal().reason, c.refusal);
            EXPECT_EQ(player->TurnState(), c.turn);
        } else {
            EXPECT_FALSE(player->LastRefusal().Refused());
            EXPECT_EQ(player->TurnState(),
                      c.taken ? rules::TurnState::DrawedFromDrop : rules::TurnState::DrawedFromPile);
        }
    }
}

}  // namespace
}  // namespace okey::aitest
