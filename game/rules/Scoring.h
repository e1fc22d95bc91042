#pragma once
// The fixed numbers of the game's scoring and opening, in one place: the settlement scores a round
// with them and the in-game guide quotes them. Scores are penalty points, lower is better.
#include "game/rules/Moves.h"

namespace okey::rules {

// Opening: runs and groups worth at least this many points, or at least this many pairs.
inline constexpr int kOpenSerialPoints = 101;
inline constexpr int kOpenPairsCount = 5;
// A discard that could have gone to the table, and every undo after the first in a turn.
inline constexpr int kPenaltyPoints = 101;
// A seat that never opened in the round.
inline constexpr int kNotOpenedPoints = 202;
// A seat that opened with pairs counts its rack this many times.
inline constexpr int kPairsRackFactor = 2;

// The finisher's points for how the round ended (0 for Regular: nobody finished).
constexpr int FinisherPoints(FinishType f) {
    switch (f) {
        case FinishType::Regular:
            return 0;
        case FinishType::Finished:
            return -101;
        case FinishType::FinishedWithOpenedDoubles:
        case FinishType::Okey:
        case FinishType::FromHand:
            return -202;
        case FinishType::FromHandAndOkey:
            return -404;
    }
    return 0;
}

// What every other seat's points are multiplied by after such a finish.
constexpr int OthersFactor(FinishType f) {
    switch (f) {
        case FinishType::FinishedWithOpenedDoubles:
        case FinishType::Okey:
        case FinishType::FromHand:
            return 2;
        case FinishType::FromHandAndOkey:
            return 4;
        case FinishType::Regular:
        case FinishType::Finished:
            return 1;
    }
    return 1;
}

}  // namespace okey::rules
