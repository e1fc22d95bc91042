/*
 * Turns the racks and openings left at a round's end into penalty points. RackTotal reduces a rack
 * to one number, which the caller puts into a seat record; SettleRound then gives the finisher its
 * reward and the other seats their SeatPoints. Nothing is kept between calls: AddPoints writes
 * only into the caller's arrays, and LeadSeat reads the totals.
 */
#include "game/rules/Settlement.h"

#include "game/rules/OkeyRule.h"
#include "game/rules/RoundState.h"
#include "game/rules/SetRules.h"

namespace okey::rules {

int RackTileValue(const SetTile& tile, int okeyPenalty) {
    return tile.okey ? okeyPenalty : tile.number;
}

int RackTotal(std::span<const SetTile> tiles, int okeyPenalty) {
    int total = 0;
    for (const SetTile& t : tiles) total += RackTileValue(t, okeyPenalty);
    return total;
}

// Empty slots add nothing. ReadForSet has already given a joker the okey's number, so only real
// okeys cost okeyPenalty.
int RackTotal(const RackState& rack, const OkeyRule& rule, int okeyPenalty) {
    int total = 0;
    for (const auto& row : rack.rows)
        for (const auto& slot : row)
            if (slot) total += RackTileValue(ReadForSet(rule, *slot), okeyPenalty);
    return total;
}

int FinisherPoints(FinishType finish) {
    switch (finish) {
        case FinishType::Regular:
            return 0;
        case FinishType::Finished:
            return -kPenaltyPoints;
        case FinishType::FinishedWithOpenedDoubles:
        case FinishType::Okey:
        case FinishType::FromHand:
            return -2 * kPenaltyPoints;
        case FinishType::FromHandAndOkey:
            return -4 * kPenaltyPoints;
    }
    return 0;
}

int OthersFactor(FinishType finish) {
    switch (finish) {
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

// The two factors multiply: a rack of 30 opened by pairs costs 2 * 30 = 60, and 120 after an Okey
// finish.
int SeatPoints(OpenState opened, int rackTotal, FinishType finish) {
    int p = kNotOpenedPoints;
    switch (opened) {
        case OpenState::NotOpen:
            p = kNotOpenedPoints;
            break;
        case OpenState::OpenBySerials:
            p = rackTotal;
            break;
        case OpenState::OpenByDoubles:
            p = kPairsRackFactor * rackTotal;
            break;
    }
    return p * OthersFactor(finish);
}

// A finisher of -1 matches no index, so every seat then pays through SeatPoints.
std::array<int, kSeats> SettleRound(std::span<const SeatAtRoundEnd, kSeats> seats, int finisher,
                                    FinishType finish) {
    std::array<int, kSeats> points{};
    for (int i = 0; i < kSeats; ++i) {
        const SeatAtRoundEnd& seat = seats[static_cast<std::size_t>(i)];
        points[static_cast<std::size_t>(i)] =
            i == finisher ? FinisherPoints(finish) : SeatPoints(seat.opened, seat.rackTotal, finish);
    }
    return points;
}

// Compares enumerator values, so the order of FinishType is part of this rule.
bool BreaksPot(FinishType finish, bool potBrokenThisGame) {
    return !potBrokenThisGame &&
           static_cast<int>(finish) >= static_cast<int>(FinishType::FinishedWithOpenedDoubles);
}

// A seat out of range, such as -1, changes neither array.
void AddPoints(int seat, int points, std::span<int, kSeats> roundScores, std::span<int, kSeats> gameTotals) {
    if (seat < 0 || seat >= kSeats) return;
    roundScores[static_cast<std::size_t>(seat)] += points;
    gameTotals[static_cast<std::size_t>(seat)] += points;
}

// The strict comparison keeps the lower seat on a tie: totals 50, 20, 20, 90 give seat 1.
int LeadSeat(std::span<const int, kSeats> gameTotals) {
    int lead = 0;
    for (int i = 1; i < kSeats; ++i)
        if (gameTotals[static_cast<std::size_t>(i)] < gameTotals[static_cast<std::size_t>(lead)]) lead = i;
    return lead;
}

}  // namespace okey::rules
