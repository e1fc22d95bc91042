#include "game/rules/RoundBreakdown.h"

namespace okey::rules {

int FinisherReward(FinishType finish) {
    switch (finish) {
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

int FinishFactor(FinishType finish) {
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
        b.basePoints = FinisherReward(end.finish);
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
                b.basePoints = 2 * b.rackTotal;
                break;
        }
        b.finishFactor = FinishFactor(end.finish);
        b.settled = b.basePoints * b.finishFactor;
    }
    b.penalties = seat.penalties;
    b.penaltyPoints = seat.penalties * kPenaltyPoints;
    b.score = b.settled + b.penaltyPoints;
    return b;
}

}  // namespace okey::rules
