#pragma once
// The decisions of a turn's moves, as plain functions over what the seat knows: whether a discard
// or a drop on the table is allowed (with the reason shown when it is not), and what a discard
// leads to (a penalty, the turn's end or the round's end and how it ended). The user's controller
// and the computer player ask the same functions, so a discard has the same consequences whoever
// makes it.
#include "game/rules/Turn.h"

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

// Points of one penalty: a discard that fitted the table while tiles remain, or a second undo in
// one turn.
constexpr int kPenaltyPoints = 101;

// Why a move was refused: the message key shown to the player, or none when it is allowed. A few
// messages carry a number: they read text(reason) + value + text(tail).
struct MoveRefusal {
    const char* reason = nullptr;  // "Not_Your_Turn", "Draw_Tile", "Must_Open", ...
    const char* tail = nullptr;    // the key of the text after the number, or none
    int value = 0;                 // the number shown between the two (with a tail only)
    bool Refused() const { return reason != nullptr; }
};

// Before the seat's turn ("Not_Your_Turn"), or in it before drawing ("Draw_Tile"); none after.
MoveRefusal RefuseBeforeDraw(TurnState turn);

// Whether the seat may draw now, from the stock or the previous seat's discard pile: only at the
// start of its turn. Out of turn "Not_Your_Turn"; once the turn's tile is on the rack (drawn, or
// the starter's extra tile) "Draw_Refused_Discard_Due".
MoveRefusal CheckDraw(TurnState turn);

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

// Why a tile let go over the table, where the table-drop rule allowed it, was not laid: over a row
// with no set "Drop_Empty_Table" (new sets go down only by opening), over a set that does not take
// it "Drop_Not_Fitting_Set".
MoveRefusal RefuseTableAdd(bool rowHasSet);

// Whether a tile may be sent to the put pile (to be laid wherever it fits on the table): the
// table-drop rule, and the tile must fit somewhere on the table ("Put_Pile_Nothing_Fits").
MoveRefusal CheckPutPileDrop(TurnState turn, OpenState opened, bool tilePuttable);
bool MayPutOnPutPile(TurnState turn, OpenState opened, bool tilePuttable);

// Whether discarding a tile now costs the penalty: it fits the table (an okey does once any set
// lies there) and it would not be the rack's last tile. tilesLeftOnRack counts the tiles left once
// it is gone.
bool DiscardCostsPenalty(bool tilePuttable, int tilesLeftOnRack);

// Undo takes back the last tile the seat laid on the table this turn (and an okey that tile won
// goes back in its place). Out of turn "Not_Your_Turn"; nothing laid this turn "Undo_Nothing".
// The first undo of a turn is free and warns that the next costs points; every later one costs a
// penalty.
struct UndoCheck {
    MoveRefusal refusal;
    bool penalty = false;        // this undo costs kPenaltyPoints
    bool warnNextCosts = false;  // the first undo of the turn: say that the next one costs
};
UndoCheck CheckUndo(TurnState turn, int tilesLaidThisTurn, bool undoneThisTurn);

// Whether a tile laid on the table (by the put pile, which lays it a moment later) can still be
// taken back by undo: only while the seat's turn lasts.
bool UndoKeepsLaidTile(TurnState turn);

}  // namespace okey::rules
