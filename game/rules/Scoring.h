#pragma once
// The fixed numbers of the game's opening and scoring under the names the in-game guide quotes.
// They are the rules' own values (Opening.h, Settlement.h, Moves.h), not a second copy, so the
// guide always tells what the settlement does. Scores are penalty points, lower is better.
#include "game/rules/Moves.h"
#include "game/rules/Opening.h"
#include "game/rules/Settlement.h"

namespace okey::rules {

// Opening: runs and groups worth at least this many points, or at least this many pairs.
inline constexpr int kOpenSerialPoints = kDefaultValueToOpenSerial;
inline constexpr int kOpenPairsCount = kDefaultNumberToOpenDouble;

}  // namespace okey::rules
