#include "game/flow/SeatMoves.h"

#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/Tile.h"
#include "game/model/TilePile.h"

namespace okey {

DrawOutcome SeatMoves::SubmitDraw(PlayerControllerBase& player, TilePile* stock, Board* rack) {
    DrawOutcome out;
    out.refusal = rules::CheckDraw(player.TurnState());
    player.SetLastRefusal(out.refusal);
    if (out.Refused()) return out;
    out.tile = stock ? stock->DrawTile() : nullptr;
    if (rack) rack->RegisterTile(out.tile, true);
    player.turnState = rules::TurnState::DrawedFromPile;
    return out;
}

DrawOutcome SeatMoves::SubmitTakeDiscard(PlayerControllerBase& player, DropPile* pile, Board* rack) {
    DrawOutcome out;
    out.refusal = rules::CheckDraw(player.TurnState());
    player.SetLastRefusal(out.refusal);
    if (out.Refused()) return out;
    out.tile = pile ? pile->Draw() : nullptr;
    if (!out.tile) return out;
    if (rack) rack->RegisterTile(out.tile, true);
    player.turnState = rules::TurnState::DrawedFromDrop;
    return out;
}

rules::MoveRefusal SeatMoves::SubmitPutBack(PlayerControllerBase& player, Tile* tile, DropPile* pile,
                                            Board* rack) {
    rules::MoveRefusal refusal;
    if (player.TurnState() != rules::TurnState::DrawedFromDrop || !tile || !pile) refusal = {"Not_Your_Turn"};
    player.SetLastRefusal(refusal);
    if (refusal.Refused()) return refusal;
    if (rack) rack->UnregisterTile(tile, true);
    pile->AddTile(tile);
    player.turnState = rules::TurnState::Began;
    return refusal;
}

rules::MoveRefusal SeatMoves::CheckDiscard(const PlayerControllerBase& player) {
    return rules::CheckDiscard(player.TurnState(), player.RoundState());
}

DiscardOutcome SeatMoves::SubmitDiscard(const DiscardRequest& request) {
    DiscardOutcome out;
    PlayerControllerBase* player = request.player;
    if (!player || !request.tile || !request.pile) {
        engine::Log::Error("a discard was submitted without its player, tile or pile; nothing was done");
        out.refusal = {"Not_Your_Turn"};
        return out;
    }
    out.refusal = CheckDiscard(*player);
    player->SetLastRefusal(out.refusal);
    if (out.Refused()) return out;

    Tile* tile = request.tile;
    rules::DiscardMove move;
    move.opened = player->RoundState();
    move.tileIsOkey = tile->IsOkey();
    move.tileWasPuttable = tile->IsPuttableOnTable();
    move.openedThisTurn = request.openedThisTurn;
    request.pile->AddTile(tile);
    move.tilesLeftOnRack = request.rack ? request.rack->TileCount() : 0;
    if (request.landed) request.landed();
    out.result = rules::DecideDiscard(move);
    if (out.result.penalty)
        GameManager::AddPenalty(player, GameManager::PenaltyReason::DiscardedPlayableTile);
    player->EndTurn(out.result.endsRound, out.result.finish);
    return out;
}

}  // namespace okey
