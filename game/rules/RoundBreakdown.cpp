/*
 * Works out one seat's score in a single pass: value the rack, choose the base, apply the finish
 * factor, then add penalties. The rack is totalled for the finisher too, but that total does not
 * enter its score.
 */
#include "game/rules/RoundBreakdown.h"

namespace okey::rules {

RoundBreakdown BreakDownSeat(const RoundEnd& end, const SeatRoundEnd& seat) {
    RoundBreakdown b;
    for (const TileFace& face : seat.rack) {
        BreakdownTile tile{face, end.rule.IsOkey(face), 0};
        tile.value = tile.okey ? end.okeyOnRackPoints : end.rule.ReadNumber(face);
        if (tile.okey) {
            ++b.okeysOnRack;
            b.okeyPoints += tile.value;
        }
        b.rackTotal += tile.value;
        b.tiles.push_back(tile);
    }
    if (seat.finisher) {
        b.basis = ScoreBasis::Finisher;
        b.basePoints = FinisherPoints(end.finish);
        b.finishFactor = 1;
        b.settled = b.basePoints;
    } else {
        switch (seat.opened) {
            case OpenState::NotOpen:
                b.basis = ScoreBasis::NotOpened;
                b.basePoints = kNotOpenedPoints;
                break;
            case OpenState::OpenBySerials:
                b.basis = ScoreBasis::RackTotal;
                b.basePoints = b.rackTotal;
                break;
            case OpenState::OpenByDoubles:
                b.basis = ScoreBasis::RackTotalDoubled;
                // A rack holding an okey at 101 points and a 5 totals 106, so the base is 212.
                b.basePoints = kPairsRackFactor * b.rackTotal;
                break;
        }
        b.finishFactor = OthersFactor(end.finish);
        b.settled = b.basePoints * b.finishFactor;
    }
    b.penalties = seat.penalties;
    b.penaltyPoints = seat.penalties * kPenaltyPoints;
    // Penalties are added after the factor and are not multiplied: base 40, factor 2 and one
    // penalty give 80 + 101 = 181.
    b.score = b.settled + b.penaltyPoints;
    return b;
}

}  // namespace okey::rules
