#pragma once
// The settlement of a round: the points every seat gets when a round ends (penalty points; lower
// is better, a finisher's reward is negative), whether the finish breaks the pot, how the round's
// points add into the game totals, and who leads the game. Plain values only: the game manager
// reads each seat's opening and rack into these records and applies the answer.
#include <array>
#include <span>

#include "game/rules/Moves.h"

namespace okey::rules {
class OkeyRule;
struct RackState;
struct SetTile;
}  // namespace okey::rules

namespace okey::rules {

// A seat that has not opened when the round ends.
constexpr int kNotOpenedPoints = 202;
// A seat that opened with pairs counts its rack this many times.
constexpr int kPairsRackFactor = 2;

// What a rack tile counts at the round's end: its number (a joker the okey's), an okey the
// configured okey penalty.
int RackTileValue(const SetTile& tile, int okeyPenalty);
// The rack's total at the round's end over its tiles as they read this round.
int RackTotal(std::span<const SetTile> tiles, int okeyPenalty);
// The same over a rack as plain faces, read against the round's rule.
int RackTotal(const RackState& rack, const OkeyRule& rule, int okeyPenalty);

// The finisher's points for the way it finished: Finished -101; FinishedWithOpenedDoubles, Okey
// and FromHand -202; FromHandAndOkey -404; Regular (a finish reported without a kind) 0.
int FinisherPoints(FinishType finish);

// What every other seat's points are multiplied by after such a finish: 2 after
// FinishedWithOpenedDoubles, Okey and FromHand, 4 after FromHandAndOkey, else 1.
int OthersFactor(FinishType finish);

// Every other seat's points (and every seat's when the stock ran out, finish Regular): 202 not
// opened, the rack total opened by runs, twice the rack total opened by pairs; then doubled after
// FinishedWithOpenedDoubles, Okey and FromHand, and four times after FromHandAndOkey.
int SeatPoints(OpenState opened, int rackTotal, FinishType finish);

// One seat as the settlement sees it.
struct SeatAtRoundEnd {
    OpenState opened = OpenState::NotOpen;
    int rackTotal = 0;  // RackTotal of the seat's rack
};

// The four seats' points of a round that ended with `finish`; `finisher` is the seat that emptied
// its rack, or -1 when the stock ran out.
std::array<int, kSeats> SettleRound(std::span<const SeatAtRoundEnd, kSeats> seats, int finisher,
                                    FinishType finish);

// Whether this finish breaks the pot: any finish from FinishedWithOpenedDoubles up, once a game.
bool BreaksPot(FinishType finish, bool potBrokenThisGame);

// Adds points to a seat's round score and game total (a penalty during the round, or the
// settlement at its end).
void AddPoints(int seat, int points, std::span<int, kSeats> roundScores, std::span<int, kSeats> gameTotals);

// The seat leading the game: the lowest total, ties to the lower seat (so to the user).
int LeadSeat(std::span<const int, kSeats> gameTotals);

}  // namespace okey::rules
