#pragma once
// What a computer player's attempt to put one rack tile on the table did (its TryToPutOnTable).
// The AI controller re-exports it as AIController::EPutActionResult.
namespace okey {

enum class EPutActionResult : int { NothingToPut = 0, Put = 1, ReturnedOkey = 2 };

}  // namespace okey
