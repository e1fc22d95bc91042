#pragma once
// The rules of opening: laying a rack's runs and groups (worth at least the round's serial
// threshold) or its pairs (at least the round's pair threshold) on the table, and laying more sets
// of the same kind afterwards. Both controllers ask these functions; the computer player adds its
// own caution (it waits for a low stock before a first opening) on top of them.
#include "game/rules/Moves.h"
#include "game/rules/SetType.h"

namespace okey::rules {

// The thresholds at a round's start: runs and groups worth 101 points, or five pairs.
constexpr int kDefaultValueToOpenSerial = 101;
constexpr int kDefaultNumberToOpenDouble = 5;

// The threshold after a seat opened with `opened` (points, or pairs): in a folding game the next
// opening must beat it by one; otherwise it stays as it is.
constexpr int ThresholdAfterOpening(bool folding, int threshold, int opened) {
    return folding ? opened + 1 : threshold;
}

// The two kinds of opening.
enum class OpeningKind { Serials, Pairs };

// Which of a rack's sets an opening of a kind lays: runs and groups, or pairs.
constexpr bool LaidByOpening(OpeningKind kind, SetType set) {
    return (set == SetType::Double) == (kind == OpeningKind::Pairs);
}
// Whether a rack set's value counts towards the serial opening threshold: runs and groups do,
// pairs never.
constexpr bool CountsTowardsSerialOpening(SetType set) {
    return set != SetType::Double;
}

// Whether the seat may lay sets of one kind now, and what that makes of it.
struct OpeningCheck {
    MoveRefusal refusal;                     // none when allowed
    OpenState becomes = OpenState::NotOpen;  // the seat's opening afterwards (allowed only)
    bool firstOpening = false;               // this lays the seat's opening (it had not opened)
    bool Allowed() const { return !refusal.Refused(); }
};

// Laying runs and groups. Before the draw: "Not_Your_Turn" or "Draw_Tile". A seat opened by pairs
// never lays runs ("Opened_Double_Before"); one opened by runs lays more at any value; one not
// opened needs sets worth `serialScore` >= `minValueToOpenSerial`, else
// "Insufficient_Serial_Value_Part_1" + the threshold + "..._Part_2".
OpeningCheck CheckOpenSerial(TurnState turn, OpenState opened, int serialScore, int minValueToOpenSerial);

// Laying pairs. Before the draw as above. A seat opened by pairs lays more; one opened by runs
// only once somebody has opened by pairs this round (`pairsOnTable`), else "Noone_Opened_Double";
// one not opened needs `pairCount` >= `minNumberToOpenDouble`, else
// "Insufficient_Double_Sets_Part_1" + the threshold + "..._Part_2".
OpeningCheck CheckOpenDouble(TurnState turn, OpenState opened, int pairCount, int minNumberToOpenDouble,
                             bool pairsOnTable);

// Who counts a rack emptied by an opening as a finish from the hand.
enum class FromHandRule {
    AnyFirstOpening,     // the user: the seat laid its opening in this very action
    FirstOpeningAtTable  // the computer player: and no other seat has opened this round
};

// The finish of a rack emptied while laying sets in one action. `openedBefore` is the seat's
// opening before the action, `openedAfter` after it.
FinishType FinishAfterOpening(OpenState openedBefore, OpenState openedAfter, FromHandRule rule,
                              bool otherSeatOpened);

}  // namespace okey::rules
