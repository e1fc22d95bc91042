#pragma once
// The table's seats and where a seat stands in its turn and its opening: the small facts that the
// controllers and the game around the round read, apart from the round's tiles (RoundState.h).

namespace okey::rules {

constexpr int kSeats = 4;
constexpr int kRackRows = 2;

// What the seat whose turn it is has done so far this turn.
enum class TurnState : int { Waiting = 0, Began = 1, DrawedFromPile = 2, DrawedFromDrop = 3 };
// How a seat has opened this round.
enum class OpenState : int { NotOpen = 0, OpenBySerials = 1, OpenByDoubles = 2 };

}  // namespace okey::rules
