/*
 * Judges whether a seat may lay sets and which finish follows when doing so empties its rack. Both
 * checks pass the turn gate from Moves first, then branch on how the seat has opened so far. A
 * refused check leaves becomes at NotOpen, so the refusal has to be looked at before that field is
 * used.
 */
#include "game/rules/Opening.h"

namespace okey::rules {

OpeningCheck CheckOpenSerial(TurnState turn, OpenState opened, int serialScore, int minValueToOpenSerial) {
    OpeningCheck check;
    if (check.refusal = RefuseBeforeDraw(turn); check.refusal.Refused()) return check;
    switch (opened) {
        case OpenState::OpenByDoubles:
            check.refusal = {"Opened_Double_Before"};
            break;
        case OpenState::OpenBySerials:
            check.becomes = OpenState::OpenBySerials;
            break;
        case OpenState::NotOpen:
            if (serialScore < minValueToOpenSerial) {
                // With a threshold of 101, a score of 100 is refused and 101 travels along as the
                // number to show; a score of exactly 101 opens.
                check.refusal = {"Insufficient_Serial_Value_Part_1", "Insufficient_Serial_Value_Part_2",
                                 minValueToOpenSerial};
                break;
            }
            check.becomes = OpenState::OpenBySerials;
            check.firstOpening = true;
            break;
    }
    return check;
}

OpeningCheck CheckOpenDouble(TurnState turn, OpenState opened, int pairCount, int minNumberToOpenDouble,
                             bool pairsOnTable) {
    OpeningCheck check;
    if (check.refusal = RefuseBeforeDraw(turn); check.refusal.Refused()) return check;
    switch (opened) {
        case OpenState::OpenByDoubles:
            check.becomes = OpenState::OpenByDoubles;
            break;
        case OpenState::OpenBySerials:
            if (!pairsOnTable) {
                check.refusal = {"Noone_Opened_Double"};
                break;
            }
            // Laying pairs does not convert the seat: it stays OpenBySerials, so CheckOpenSerial
            // keeps letting it lay runs.
            check.becomes = OpenState::OpenBySerials;
            break;
        case OpenState::NotOpen:
            if (pairCount < minNumberToOpenDouble) {
                check.refusal = {"Insufficient_Double_Sets_Part_1", "Insufficient_Double_Sets_Part_2",
                                 minNumberToOpenDouble};
                break;
            }
            check.becomes = OpenState::OpenByDoubles;
            check.firstOpening = true;
            break;
    }
    return check;
}

FinishType FinishAfterOpening(OpenState openedBefore, OpenState openedAfter, FromHandRule rule,
                              bool otherSeatOpened) {
    // Only a seat unopened before the action can finish from the hand. Under FirstOpeningAtTable,
    // another opened seat sends a pairs opening to FinishedWithOpenedDoubles instead.
    const bool fromHand =
        openedBefore == OpenState::NotOpen && (rule == FromHandRule::AnyFirstOpening || !otherSeatOpened);
    return fromHand ? FinishType::FromHand : FinishAfterLaying(openedAfter);
}

}  // namespace okey::rules
