#pragma once
// The decisions of a turn's moves, as plain functions over what the seat knows: whether a discard
// or a drop on the table is allowed (with the reason shown when it is not), and what a discard
// leads to (a penalty, the turn's end or the round's end and how it ended). The user's controller
// and the computer player ask the same functions, so a discard has the same consequences whoever
// makes it.
#include "game/rules/RoundState.h"

namespace okey::rules {

// How a round ended; the numbers are the stored values.
enum class FinishType : int {
    Regular = 0,  // the turn ended, the round goes on
    Finished = 1,
    FinishedWithOpenedDoubles = 2,
    Okey = 3,
    FromHand = 4,
    FromHandAndOkey = 5,
};

// Why a move was refused: the message key shown to the player, or none when it is allowed.
struct MoveRefusal {
    const char* reason = nullptr;  // "Not_Your_Turn", "Draw_Tile", "Must_Open", ...
    bool Refused() const { return reason != nullptr; }
};

// Whether a seat in these states may put a tile on its own discard pile now.
MoveRefusal CheckDiscard(TurnState turn, OpenState opened);
// Whether a seat in these states may lay a tile on the table now.
MoveRefusal CheckTableDrop(TurnState turn, OpenState opened);

// What is known of an allowed discard at the moment the tile leaves the rack.
struct DiscardMove {
    OpenState opened = OpenState::NotOpen;
    bool tileIsOkey = false;
    bool tileWasPuttable = false;  // it would have fitted a set on the table
    int tilesLeftOnRack = 0;       // after the discard
    bool openedThisTurn = false;   // the seat opened in this very turn (see DecideDiscard)
};

// The consequences of a discard.
struct DiscardResult {
    bool penalty = false;    // a tile that fitted the table was thrown away while others remain
    bool endsRound = false;  // the rack is empty
    FinishType finish = FinishType::Regular;
};

// A discard with tiles left ends the turn (with the penalty when the tile fitted the table). A
// discard of the last tile ends the round: an okey as FromHandAndOkey when the seat opened this
// turn and as Okey otherwise, else FinishedWithOpenedDoubles for a seat opened by pairs and
// Finished for any other. (The computer player counts no opening of the turn here: it passes
// openedThisTurn false, and its last okey always ends the round as Okey.)
DiscardResult DecideDiscard(const DiscardMove& move);

// The finish of a rack emptied by laying tiles (not by a discard).
FinishType FinishAfterLaying(OpenState opened);

}  // namespace okey::rules
