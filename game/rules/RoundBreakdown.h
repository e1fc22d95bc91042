#pragma once
// How one seat's score of a settled round is made up, line by line: the tiles left on its rack
// with what each counts (an okey its penalty, a joker the okey's number), the basis of the score
// (the finisher's reward, 202 for a seat that never opened, the rack's total, twice that after
// opening with pairs), the factor of a special finish and the penalties taken during the round.
// A plain function of the round's end state, so the score table's details view only shows it.
#include <vector>

#include "game/rules/Moves.h"
#include "game/rules/OkeyRule.h"
#include "game/rules/RoundState.h"
#include "game/rules/Settlement.h"
#include "game/rules/TileFace.h"

namespace okey::rules {

// The okey penalty of the shipped configuration (the game passes its configured one).
inline constexpr int kDefaultOkeyOnRackPoints = 101;

// What the round's end left for one seat.
struct SeatRoundEnd {
    std::vector<TileFace> rack;  // the tiles left, in any order
    OpenState opened = OpenState::NotOpen;
    bool finisher = false;  // this seat emptied its rack and ended the round
    int penalties = 0;      // 101-point penalties taken during the round
};

// What the round's end was, for every seat alike.
struct RoundEnd {
    OkeyRule rule;                            // the round's indicator
    FinishType finish = FinishType::Regular;  // Regular when the stock ran out
    int okeyOnRackPoints = kDefaultOkeyOnRackPoints;
};

enum class ScoreBasis {
    Finisher,          // the finisher's reward for the finish type
    NotOpened,         // 202
    RackTotal,         // opened with runs and groups: the rack's total
    RackTotalDoubled,  // opened with pairs: twice the rack's total
};

struct BreakdownTile {
    TileFace face;
    bool okey = false;
    int value = 0;  // what it adds to the rack's total
};

struct RoundBreakdown {
    std::vector<BreakdownTile> tiles;
    int okeysOnRack = 0;
    int okeyPoints = 0;  // the okeys' share of rackTotal (okeysOnRack x the okey's points)
    int rackTotal = 0;   // every tile's value added up
    ScoreBasis basis = ScoreBasis::NotOpened;
    int basePoints = 0;    // what the basis gives, before the finish factor
    int finishFactor = 1;  // 1, 2 (pairs, okey, from the hand) or 4 (from the hand with the okey)
    int settled = 0;       // basePoints x finishFactor; for the finisher its reward
    int penalties = 0;
    int penaltyPoints = 0;  // penalties x 101
    int score = 0;          // settled + penaltyPoints: the round's score
};

RoundBreakdown BreakDownSeat(const RoundEnd& end, const SeatRoundEnd& seat);

}  // namespace okey::rules
