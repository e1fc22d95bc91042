// The Normal and the Hard computer player's moves of the shared table of refused moves
// (unit/common/MoveCases.h), submitted at the table's entry point for their seat: refused for the
// same reasons as the user's, with nothing reaching the round's store. And the moves the entry point
// does allow change the round as the rules say, whoever makes them.
#include <string>

#include "game/flow/SeatMoves.h"
#include "game/players/HardAIController.h"
#include "unit/ai/AIFixture.h"
#include "unit/common/MoveCases.h"

namespace okey::aitest {
namespace {

using movecases::Kind;
using movecases::MoveCase;

class MoveEntry : public AITable {
  protected:
    // Submits the case's move for seat 1; the refusal the entry point answered.
    rules::MoveRefusal Submit(const MoveCase& c, PlayerControllerBase& player, Tile* first) {
        Board* rack = &Rack(1);
        switch (c.kind) {
            case Kind::OpenSerials:
            case Kind::OpenPairs: {
                OpenRequest request;
                request.player = &player;
                request.rack = rack;
                request.kind =
                    c.kind == Kind::OpenPairs ? rules::OpeningKind::Pairs : rules::OpeningKind::Serials;
                request.fromHand = rules::FromHandRule::FirstOpeningAtTable;
                SetManager::SortBoard(Key(1), c.kind == Kind::OpenPairs ? SetManager::SortType::Double
                                                                        : SetManager::SortType::Serial);
                return SeatMoves::SubmitOpen(request).refusal;
            }
            case Kind::Add: {
                rack->UnregisterTile(first, false);
                AddRequest request;
                request.player = &player;
                request.tile = first;
                request.rack = rack;
                request.table = model.table;
                const AddOutcome outcome = SeatMoves::SubmitAdd(request);
                if (outcome.Refused()) rack->RegisterTile(first, true);
                return outcome.refusal;
            }
            case Kind::Take:
                return SeatMoves::SubmitTakeDiscard(player, SeatAt(0).DropPile(), rack).refusal;
            case Kind::PutBack:
                return SeatMoves::SubmitPutBack(player, SeatAt(0).DropPile()->Peek(), SeatAt(0).DropPile(),
                                                rack);
            case Kind::Undo:
                return SeatMoves::SubmitUndo(player, rack, model.table).refusal;
        }
        return {};
    }
};

TEST_F(MoveEntry, TheComputerPlayersMovesAreRefusedAsTheSharedTableSays) {
    for (const char* kind : {"AIController", "HardAIController"}) {
        SCOPED_TRACE(kind);
        controllerType = kind;
        engine::Random::Seed(1234);
        StartScene();
        for (const MoveCase& c : movecases::Cases()) {
            SCOPED_TRACE(c.name);
            ClearRound();
            if (c.runOnTable) OpenOnTable(3, {R(10), R(11), R(12)}, SetManager::SortType::Serial);
            const std::vector<Tile*> tiles = Give(1, c.rack);
            Tile* discard = Discard(0, K(5));
            SetStock(30);
            Ready();
            auto* player = dynamic_cast<AIController*>(SeatAt(1).OwningPlayer());
            ASSERT_NE(player, nullptr);
            player->RestoreStates(c.opened, c.turn);
            const int scoreBefore = GameManager::LiveContext().PlayerRoundScores()[1];

            int moves = 0;
            RoundView::Store().round.SetListener(
                [&](const rules::LiveRound&, const rules::LiveRound::ChangeNote& n) {
                    if (movecases::IsMoveChange(n.change)) ++moves;
                });
            const rules::MoveRefusal refusal = Submit(c, *player, tiles[0]);
            RoundView::Store().round.SetListener(nullptr);

            ASSERT_TRUE(refusal.Refused());
            EXPECT_STREQ(refusal.reason, c.refusal);
            EXPECT_STREQ(player->LastRefusal().reason, c.refusal);
            EXPECT_EQ(moves, 0) << "a refused move never reaches the round's store";
            EXPECT_EQ(Rack(1).TileCount(), static_cast<int>(c.rack.size()));
            EXPECT_EQ(SeatAt(0).DropPile()->Peek(), discard);
            EXPECT_EQ(model.pile->RemainingTileCount(), 30);
            EXPECT_EQ(player->RoundState(), c.opened);
            EXPECT_EQ(player->TurnState(), c.turn);
            EXPECT_TRUE(gm->turnEnds.empty());
            EXPECT_EQ(GameManager::LiveContext().PlayerRoundScores()[1], scoreBefore);
        }
    }
}

// Undo through the entry point, for whoever laid the tiles: the first undo of a turn is free and
// warns, the second costs the penalty, and with nothing left laid the next is refused. Undoing every
// add leaves every tile where it lay before the first (the okey won back in its place on the table,
// each tile in the rack slot it left).
TEST_F(MoveEntry, UndoTakesBackTheLaidTilesWithThePenaltyOnTheSecond) {
    for (const char* kind : {"AIController", "HardAIController"}) {
        SCOPED_TRACE(kind);
        controllerType = kind;
        engine::Random::Seed(1234);
        StartScene();
        ClearRound();
        OpenOnTable(3, {R(10), Okey(), R(12)}, SetManager::SortType::Serial);
        // A free slot ahead of the tiles, so that the first free slot is not where a tile lay.
        const std::vector<Tile*> tiles = Give(1, {R(11), R(9), K(2)});
        Rack(1).UnregisterTile(tiles[0], false);
        ASSERT_TRUE(Rack(1).RegisterTileAt(tiles[0], 0, 5, true));
        SetStock(30);
        Ready();
        auto* player = dynamic_cast<AIController*>(SeatAt(1).OwningPlayer());
        ASSERT_NE(player, nullptr);
        player->RestoreStates(rules::OpenState::OpenBySerials, rules::TurnState::DrawedFromPile);
        const rules::LiveRound& round = RoundView::Store().round;
        std::vector<rules::LiveRound::Spot> before;
        for (int id = 0; id < rules::LiveRound::kTiles; ++id) before.push_back(round.Where(id));

        Tile* okey = nullptr;
        for (Tile* t : {tiles[0], tiles[1]}) {
            const std::array<int, 2> from = Rack(1).SlotOf(t);
            Rack(1).UnregisterTile(t, false);
            AddRequest add;
            add.fromRow = from[0];
            add.fromSlot = from[1];
            add.player = player;
            add.tile = t;
            add.rack = &Rack(1);
            add.table = model.table;
            const AddOutcome added = SeatMoves::SubmitAdd(add);
            ASSERT_FALSE(added.Refused()) << added.refusal.reason;
            if (added.okey) okey = added.okey;
        }
        ASSERT_NE(okey, nullptr) << "R11 took the okey's place";
        EXPECT_TRUE(RackHolds(1, okey));
        ASSERT_EQ(player->TurnMemory().laid.size(), 2u);

        const int scoreBefore = GameManager::LiveContext().PlayerRoundScores()[1];
        const UndoOutcome first = SeatMoves::SubmitUndo(*player, &Rack(1), model.table);
        ASSERT_FALSE(first.Refused());
        EXPECT_EQ(first.returned, tiles[1]);
        EXPECT_TRUE(first.warnNextCosts);
        EXPECT_FALSE(first.penalty);
        EXPECT_EQ(GameManager::LiveContext().PlayerRoundScores()[1], scoreBefore);

        const UndoOutcome second = SeatMoves::SubmitUndo(*player, &Rack(1), model.table);
        ASSERT_FALSE(second.Refused());
        EXPECT_EQ(second.returned, tiles[0]);
        EXPECT_TRUE(second.penalty);
        EXPECT_EQ(GameManager::LiveContext().PlayerRoundScores()[1] - scoreBefore, GameManager::kPenalty);
        EXPECT_FALSE(RackHolds(1, okey)) << "the okey went back in its place";
        EXPECT_TRUE(okey->IsRegisteredToTable());
        EXPECT_TRUE(RackHolds(1, tiles[0]));
        EXPECT_TRUE(RackHolds(1, tiles[1]));
        for (int id = 0; id < rules::LiveRound::kTiles; ++id)
            EXPECT_EQ(round.Where(id), before[static_cast<size_t>(id)])
                << "tile " << id << " is where it lay";

        EXPECT_STREQ(SeatMoves::SubmitUndo(*player, &Rack(1), model.table).refusal.reason, "Undo_Nothing");
        EXPECT_EQ(GameManager::LiveContext().PlayerRoundScores()[1] - scoreBefore, GameManager::kPenalty);
        EXPECT_TRUE(gm->turnEnds.empty());
    }
}

// The Normal player lays the first rack tile, row by row, that a laid set takes, through the entry
// point: a tile no set takes stays in its very slot, a real tile that takes an okey's place brings
// the okey back, the rack's set that held a laid tile goes, and the last tile laid ends the round.
TEST_F(MoveEntry, TheNormalPlayerLaysTheFirstRackTileASetTakes) {
    using Result = AIController::EPutActionResult;
    TestAI& ai = AI(1);
    const auto ready = [&] {
        SetStock(30);
        Ready();
        ai.RestoreStates(RS::OpenBySerials, TS::DrawedFromPile);
    };
    // A complete group takes nothing, not even an okey.
    OpenOnTable(3, {K(7), B(7), R(7), Y(7)}, SetManager::SortType::Serial);
    const std::vector<Tile*> kept = Give(1, {Okey(), K(11)});
    ready();
    EXPECT_EQ(ai.TryToPutOnTable(), Result::NothingToPut);
    EXPECT_EQ(Rack(1).TileAt(0, 0), kept[0]) << "back in its very slot";
    EXPECT_EQ(Rack(1).TileAt(0, 1), kept[1]);

    // A run with an okey in it: the real tile takes its place, the okey comes back to the rack.
    ClearRound();
    OpenOnTable(3, {B(3), Okey(), B(5)}, SetManager::SortType::Serial);
    Tile* b4 = Give(1, {B(4)})[0];
    ready();
    EXPECT_EQ(ai.TryToPutOnTable(), Result::ReturnedOkey);
    EXPECT_TRUE(b4->IsRegisteredToTable());
    ASSERT_EQ(Rack(1).TileCount(), 1);
    EXPECT_TRUE(Rack(1).TileAt(0, 0)->IsOkey());

    // A tile of a rack set goes, and the set with it; the last tile laid ends the round.
    ClearRound();
    OpenOnTable(3, {B(3), B(4), B(5)}, SetManager::SortType::Serial);
    const std::vector<Tile*> pair = Give(1, {B(2), Okey()});  // side by side: the rack sees a pair
    ready();
    ASSERT_EQ(SetManager::GetSets(Key(1)).size(), 1u);
    EXPECT_EQ(ai.TryToPutOnTable(), Result::Put);
    EXPECT_TRUE(pair[0]->IsRegisteredToTable());
    for (const TileSet* set : SetManager::GetSets(Key(1)))
        for (const Tile* t : set->Tiles())
            EXPECT_TRUE(t->IsRegisteredToBoard()) << "a rack set holds rack tiles";
    EXPECT_TRUE(gm->turnEnds.empty());
    EXPECT_EQ(ai.TryToPutOnTable(), Result::NothingToPut) << "nothing more to lay: the round is over";
    EXPECT_TRUE(pair[1]->IsRegisteredToTable());
    EXPECT_EQ(Rack(1).TileCount(), 0);
    EXPECT_TRUE(SetManager::GetSets(Key(1)).empty());
    ASSERT_EQ(gm->turnEnds.size(), 1u);
    EXPECT_TRUE(gm->turnEnds[0].finished);
    EXPECT_EQ(gm->turnEnds[0].type, Finish::Finished);
}

}  // namespace
}  // namespace okey::aitest
