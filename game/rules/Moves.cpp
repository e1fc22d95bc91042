/*
 * Decides from a seat's turn state, opening and tile counts whether a move is allowed and what it
 * leads to, and changes nothing itself. The checks build on one another: the discard and table
 * checks start with RefuseBeforeDraw, and the put pile check runs the table check before it looks
 * at the tile, so the player hears the earliest reason that applies. An empty MoveRefusal means
 * the move is allowed.
 */
#include "game/rules/Moves.h"

namespace okey::rules {

MoveRefusal RefuseBeforeDraw(TurnState turn) {
    if (turn == TurnState::Waiting) return {"Not_Your_Turn"};
    if (turn == TurnState::Began) return {"Draw_Tile"};
    return {};
}

MoveRefusal CheckDraw(TurnState turn) {
    if (turn == TurnState::Began) return {};
    return {turn == TurnState::Waiting ? "Not_Your_Turn" : "Draw_Refused_Discard_Due"};
}

MoveRefusal CheckDiscard(TurnState turn, OpenState opened) {
    if (const MoveRefusal early = RefuseBeforeDraw(turn); early.Refused()) return early;
    // A tile taken from the previous seat's discard must serve an opening first.
    if (turn == TurnState::DrawedFromDrop && opened == OpenState::NotOpen)
        return {"Illegal_Drop_After_Draw_SupplierDrop"};
    // A tile taken from the previous seat passes here too once the seat has opened, even if it
    // opened later in the same turn.
    return {};
}

MoveRefusal CheckTableDrop(TurnState turn, OpenState opened) {
    if (const MoveRefusal early = RefuseBeforeDraw(turn); early.Refused()) return early;
    if (opened == OpenState::NotOpen) return {"Must_Open"};
    return {};
}

DiscardResult DecideDiscard(const DiscardMove& move) {
    DiscardResult result;
    if (move.tilesLeftOnRack > 0) {
        result.penalty = DiscardCostsPenalty(move.tileWasPuttable, move.tilesLeftOnRack);
        return result;
    }
    // The okey is asked about before the kind of opening: a last okey from a seat that opened by
    // pairs this turn gives FromHandAndOkey, not FinishedWithOpenedDoubles.
    result.endsRound = true;
    if (move.tileIsOkey)
        result.finish = move.openedThisTurn ? FinishType::FromHandAndOkey : FinishType::Okey;
    else
        result.finish = FinishAfterLaying(move.opened);
    return result;
}

FinishType FinishAfterLaying(OpenState opened) {
    return opened == OpenState::OpenByDoubles ? FinishType::FinishedWithOpenedDoubles : FinishType::Finished;
}

MoveRefusal RefuseTableAdd(bool rowHasSet) {
    return {rowHasSet ? "Drop_Not_Fitting_Set" : "Drop_Empty_Table"};
}

MoveRefusal CheckPutPileDrop(TurnState turn, OpenState opened, bool tilePuttable) {
    if (const MoveRefusal refusal = CheckTableDrop(turn, opened); refusal.Refused()) return refusal;
    if (!tilePuttable) return {"Put_Pile_Nothing_Fits"};
    return {};
}

bool MayPutOnPutPile(TurnState turn, OpenState opened, bool tilePuttable) {
    return !CheckPutPileDrop(turn, opened, tilePuttable).Refused();
}

bool DiscardCostsPenalty(bool tilePuttable, int tilesLeftOnRack) {
    return tilePuttable && tilesLeftOnRack > 0;
}

UndoCheck CheckUndo(TurnState turn, int tilesLaidThisTurn, bool undoneThisTurn) {
    UndoCheck check;
    if (turn == TurnState::Waiting) {
        check.refusal = {"Not_Your_Turn"};
    } else if (tilesLaidThisTurn <= 0) {
        check.refusal = {"Undo_Nothing"};
    } else {
        // Nothing is remembered here: the caller must set its own flag after an undo, or every
        // undo of the turn would count as the free first one.
        check.penalty = undoneThisTurn;
        check.warnNextCosts = !undoneThisTurn;
    }
    return check;
}

bool UndoKeepsLaidTile(TurnState turn) {
    return turn != TurnState::Waiting;
}

}  // namespace okey::rules
