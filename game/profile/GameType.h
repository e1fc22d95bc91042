#pragma once
// The game type chosen in the settings and carried to the table: in `Folding` every opening raises
// the opening threshold for the players who open after it. Stored in the profile as a 32-bit value;
// a stored profile may hold a number outside the named values, which is kept as it is.
#include <cstdint>

namespace okey {

enum class GameType : std::int32_t {
    Normal = 0,
    Folding = 1,
};

}  // namespace okey
