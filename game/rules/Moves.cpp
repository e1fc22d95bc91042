#include "game/rules/Moves.h"

namespace okey::rules {

namespace {

// Before the seat's turn, or in it before drawing.
MoveRefusal RefuseBeforeDraw(TurnState turn) {
    if (turn == TurnState::Waiting) return {"Not_Your_Turn"};
    if (turn == TurnState::Began) return {"Draw_Tile"};
    return {};
}

}  // namespace

MoveRefusal CheckDiscard(TurnState turn, OpenState opened) {
    if (const MoveRefusal early = RefuseBeforeDraw(turn); early.Refused()) return early;
    // A tile taken from the previous seat's discard must serve an opening first.
    if (turn == TurnState::DrawedFromDrop && opened == OpenState::NotOpen)
        return {"Illegal_Drop_After_Draw_SupplierDrop"};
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
        result.penalty = move.tileWasPuttable;
        return result;
    }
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

}  // namespace okey::rules
