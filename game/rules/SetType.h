#pragma once
// The kinds of set (SetRules.h judges them), apart from the tiles, for what only names a kind.
#include <cstdint>

namespace okey::rules {

enum class SetType : int32_t {
    SequentialAscending = 0,   // run; numbers rise from the first tile to the last
    SequentialDescending = 1,  // run; numbers fall
    Repetitive = 2,            // group; one number, every tile another colour
    Double = 3,                // pair; two identical tiles
};

}  // namespace okey::rules
