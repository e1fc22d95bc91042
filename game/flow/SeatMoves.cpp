/*
 * Carries out a seat's moves on the rack, the table and the piles. The usual path is to ask the
 * rules with the player's turn and opening state, record the answer as the last refusal, stop if
 * refused, then move the tile and settle the consequences. Draws and put-backs switch the turn
 * state; laid tiles go into the turn memory, which undo reads. An opening, an add or a put that
 * empties the rack ends the round, and an allowed discard ends the turn. The calls are static, so
 * what must last between them is kept in the player.
 */
#include "game/flow/SeatMoves.h"

#include <array>

#include "engine/core/Log.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/flow/TableContext.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/PutPile.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/Table.h"
#include "game/model/Tile.h"
#include "game/model/TilePile.h"

namespace okey {

namespace {

// Also answers requests that lack a needed part, such as an add without its table, so the caller
// can handle them like any other refusal.
constexpr rules::MoveRefusal kNotYourTurn{"Not_Your_Turn"};

// Whether a seat other than the player's has opened this round.
bool OtherSeatOpened(const PlayerControllerBase& player) {
    for (const Seat* s : player.Context().Seats()) {
        if (!s || s == player.PlayerSeat()) continue;
        const SeatController* other = s->OwningPlayer();
        if (other && other->RoundState() != rules::OpenState::NotOpen) return true;
    }
    return false;
}

}  // namespace

DrawOutcome SeatMoves::SubmitDraw(PlayerControllerBase& player, TilePile* stock, Board* rack) {
    DrawOutcome out;
    out.refusal = rules::CheckDraw(player.TurnState());
    player.SetLastRefusal(out.refusal);
    if (out.Refused()) return out;
    // With no stock or an empty one the outcome is not refused yet holds no tile, so callers must
    // test the tile as well as the refusal.
    out.tile = stock ? stock->DrawTile() : nullptr;
    // An empty stock gives nothing: the turn stays where it was.
    if (!out.tile) return out;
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
    // Remembered so that SubmitPutBack accepts this very tile; an opening or a tile laid on the
    // table clears it.
    player.turnMemory.takenDiscard = out.tile;
    return out;
}

rules::MoveRefusal SeatMoves::SubmitReturnToStock(PlayerControllerBase& player, Tile* tile, TilePile* stock) {
    rules::MoveRefusal refusal;
    // The order of the tests matters: ReturnTile changes the stock and so runs last, only when the
    // turn and both pointers are right. Its false result becomes a refusal as well.
    if (player.TurnState() != rules::TurnState::DrawedFromPile || !tile || !stock || !stock->ReturnTile(tile))
        refusal = kNotYourTurn;
    player.SetLastRefusal(refusal);
    if (refusal.Refused()) return refusal;
    player.turnState = rules::TurnState::Began;
    return refusal;
}

rules::OpeningCheck SeatMoves::CheckOpen(const PlayerControllerBase& player, Board& rack,
                                         rules::OpeningKind kind) {
    // Runs are measured by the rack's score against the table's minimum, pairs by their number.
    // With no table the pairs check is told that pairs have not been opened yet.
    if (kind == rules::OpeningKind::Serials)
        return rules::CheckOpenSerial(player.TurnState(), player.RoundState(), rack.Score(),
                                      player.Context().MinValueToOpenSerial());
    const Table* table = player.Context().GetTable();
    return rules::CheckOpenDouble(
        player.TurnState(), player.RoundState(), SetManager::NumberOfDoubleSets(rack.SetManagerKey()),
        player.Context().MinNumberToOpenDouble(), table && table->DoubleHasBeenOpened());
}

OpenOutcome SeatMoves::SubmitOpen(const OpenRequest& request) {
    OpenOutcome out;
    PlayerControllerBase* player = request.player;
    if (!player || !request.rack) {
        engine::Log::Error("an opening was submitted without its player or rack; nothing was done");
        out.refusal = kNotYourTurn;
        return out;
    }
    Board& rack = *request.rack;
    const int key = rack.SetManagerKey();
    out.check = CheckOpen(*player, rack, request.kind);
    out.refusal = out.check.refusal;
    player->SetLastRefusal(out.refusal);
    if (out.Refused()) return out;

    // Read before roundState changes below, since the finish depends on how the seat stood
    // earlier. A computer player that lays runs and then pairs in one action can pass NotOpen with
    // the second call; without it the seat would already count as opened by its runs.
    const rules::OpenState before = request.openedBefore.value_or(player->RoundState());
    const bool serials = request.kind == rules::OpeningKind::Serials;
    // A first opening is reported while its sets are still on the rack, because the score and the
    // pair count handed over are taken from there.
    if (out.check.firstOpening) {
        player->turnMemory.openedThisTurn = true;
        if (serials)
            player->Context().OpenedSerial(player, rack.Score());
        else
            player->Context().OpenedDouble(player, SetManager::NumberOfDoubleSets(key));
    }
    if (serials)
        SetManager::OpenSerial(key);
    else
        SetManager::OpenDouble(key);
    player->roundState = out.check.becomes;
    if (out.check.firstOpening) SetManager::UpdateSets(key);
    // The counter shows what the rack still holds: a first opening re-detects the sets and so
    // refreshes it, a later one (more pairs, or runs after runs) would leave the value from before.
    rack.SetScore(rack.Score());
    // A taken discard that went into the opening can no longer be put back.
    player->turnMemory.takenDiscard = nullptr;
    if (rack.TileCount() == 0) {
        out.endedRound = true;
        player->EndTurn(true, rules::FinishAfterOpening(before, player->RoundState(), request.fromHand,
                                                        OtherSeatOpened(*player)));
    }
    return out;
}

AddOutcome SeatMoves::SubmitAdd(const AddRequest& request) {
    AddOutcome out;
    PlayerControllerBase* player = request.player;
    if (!player || !request.tile || !request.table) {
        engine::Log::Error("a table add was submitted without its player, tile or table; nothing was done");
        out.refusal = kNotYourTurn;
        return out;
    }
    out.refusal = rules::CheckTableDrop(player->TurnState(), player->RoundState());
    player->SetLastRefusal(out.refusal);
    if (out.Refused()) return out;

    Table& table = *request.table;
    // Stays true when no point is given, as no single row was aimed at. With a point it tells a
    // drop on an empty row from one on a set that does not take the tile, and the refusal is
    // chosen by it.
    bool rowHasSet = true;
    Table::RegisterResult r;
    if (request.point) {
        std::array<int, 2> rowIndex{};
        int slot = 0;
        const Table::Row* row = table.GetRowFromPoint(*request.point, rowIndex, slot);
        rowHasSet = row && row->Set;
        r = table.RegisterTile(request.tile, *request.point);
    } else {
        r = table.RegisterTile(request.tile);
    }
    if (!r.Registered) {
        out.notTaken = true;
        out.refusal = rules::RefuseTableAdd(rowHasSet);
        player->SetLastRefusal(out.refusal);
        return out;
    }
    out.okey = r.Okey;
    // The entry holds what SubmitUndo needs: the tile, the okey it won, if any, and the rack slot
    // it left.
    player->turnMemory.laid.push_back({request.tile, r.Okey, request.fromRow, request.fromSlot});
    player->turnMemory.takenDiscard = nullptr;
    if (Board* rack = request.rack) {
        if (r.Okey)
            rack->RegisterTile(r.Okey, true);
        else
            // The rack's set that held the tile must go, or the rack would keep listing a set whose
            // tiles lie on the table.
            SetManager::UpdateSets(rack->SetManagerKey());
        // An okey won is back on the rack by now, so swapping the last tile for an okey leaves a
        // count of 1 and the round goes on.
        if (rack->TileCount() == 0) {
            out.endedRound = true;
            player->EndTurn(true, rules::FinishAfterLaying(player->RoundState()));
        }
    }
    return out;
}

rules::MoveRefusal SeatMoves::SubmitPut(PlayerControllerBase& player, Tile* tile, PutPile* putPile,
                                        Board* rack, int fromRow, int fromSlot) {
    rules::MoveRefusal refusal =
        !tile || !putPile
            ? kNotYourTurn
            : rules::CheckPutPileDrop(player.TurnState(), player.RoundState(), tile->IsPuttableOnTable());
    player.SetLastRefusal(refusal);
    if (refusal.Refused()) return refusal;
    // The tile comes off the rack before the put is tried. If nothing takes it, the refusal below
    // leaves it off the rack, and the caller has to place it again.
    if (rack) rack->UnregisterTile(tile, true);
    const Table::RegisterResult r = putPile->PutTile(tile);
    if (!r.Registered) {
        refusal = {"Put_Pile_Nothing_Fits"};
        player.SetLastRefusal(refusal);
        return refusal;
    }
    player.turnMemory.laid.push_back({tile, r.Okey, fromRow, fromSlot});
    player.turnMemory.takenDiscard = nullptr;
    if (rack) {
        if (r.Okey)
            rack->RegisterTile(r.Okey, true);
        else
            SetManager::UpdateSets(rack->SetManagerKey());
        if (rack->TileCount() == 0) player.EndTurn(true, rules::FinishAfterLaying(player.RoundState()));
    }
    return refusal;
}

UndoOutcome SeatMoves::SubmitUndo(PlayerControllerBase& player, Board* rack, Table* table) {
    UndoOutcome out;
    SeatTurnMemory& memory = player.turnMemory;
    const rules::UndoCheck check =
        rules::CheckUndo(player.TurnState(), static_cast<int>(memory.laid.size()), memory.undoneThisTurn);
    out.refusal = check.refusal;
    if (!out.Refused() && (!rack || !table)) out.refusal = kNotYourTurn;
    player.SetLastRefusal(out.refusal);
    if (out.Refused()) return out;

    // Copied rather than referenced, as pop_back destroys the entry.
    const SeatTurnMemory::Laid laid = memory.laid.back();
    memory.laid.pop_back();
    // The okey must leave the rack before the tile returns: it may have landed in the very slot
    // the tile left, and RegisterTileAt below would then find that slot taken.
    if (laid.okey) {
        rack->UnregisterTile(laid.okey, true);
        table->UnregisterTile(laid.tile, laid.okey);
    } else {
        table->UnregisterTile(laid.tile);
    }
    // A fromRow of -1 means the slot is not known, so the exact placement is skipped; a slot
    // filled since then makes it fail. Both cases let the rack choose the place.
    if (laid.fromRow < 0 || !rack->RegisterTileAt(laid.tile, laid.fromRow, laid.fromSlot, true))
        rack->RegisterTile(laid.tile, true);
    laid.tile->UpdatePuttable();
    memory.undoneThisTurn = true;
    out.returned = laid.tile;
    out.penalty = check.penalty;
    out.warnNextCosts = check.warnNextCosts;
    if (check.penalty) player.Context().AddPenalty(&player, PenaltyReason::SecondUndo);
    return out;
}

rules::MoveRefusal SeatMoves::SubmitPutBack(PlayerControllerBase& player, Tile* tile, DropPile* pile,
                                            Board* rack) {
    rules::MoveRefusal refusal;
    // Once something has been laid takenDiscard is null, so the comparison fails for every real
    // tile and the put-back is refused.
    if (player.TurnState() != rules::TurnState::DrawedFromDrop || !tile || !pile ||
        tile != player.turnMemory.takenDiscard)
        refusal = kNotYourTurn;
    player.SetLastRefusal(refusal);
    if (refusal.Refused()) return refusal;
    if (rack) rack->UnregisterTile(tile, true);
    pile->AddTile(tile);
    player.turnState = rules::TurnState::Began;
    player.turnMemory.takenDiscard = nullptr;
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
        out.refusal = kNotYourTurn;
        return out;
    }
    out.refusal = CheckDiscard(*player);
    player->SetLastRefusal(out.refusal);
    if (out.Refused()) return out;

    Tile* tile = request.tile;
    rules::DiscardMove move;
    // What the decision needs to know about the tile is read before AddTile, so it is judged as it
    // was when let go, whatever the pile does to it.
    move.opened = player->RoundState();
    move.tileIsOkey = tile->IsOkey();
    move.tileWasPuttable = tile->IsPuttableOnTable();
    move.openedThisTurn = request.openedThisTurn;
    request.pile->AddTile(tile);
    // The discarded tile is off the rack already, so 0 here means it was the last one. A request
    // without a rack also gives 0.
    move.tilesLeftOnRack = request.rack ? request.rack->TileCount() : 0;
    if (request.landed) request.landed();
    out.result = rules::DecideDiscard(move);
    // The penalty is charged before EndTurn, so it is booked while the turn is still this
    // player's.
    if (out.result.penalty) player->Context().AddPenalty(player, PenaltyReason::DiscardedPlayableTile);
    player->EndTurn(out.result.endsRound, out.result.finish);
    return out;
}

}  // namespace okey
