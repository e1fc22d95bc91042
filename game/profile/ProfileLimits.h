#pragma once
// The largest stored profile the game reads, in one place: the reader refuses anything beyond
// these, and the writer refuses to store anything the reader would refuse, so that no profile the
// game or the tool writes is later moved aside as damaged.
#include <cstddef>

namespace okey::ProfileLimits {

inline constexpr std::size_t MaxBytes = 1 << 20;    // a stored profile is about 1 KiB
inline constexpr std::size_t MaxObjects = 1 << 16;  // class instances, arrays and strings
inline constexpr std::size_t MaxValues = 1 << 18;   // member values and array items, nulls included
inline constexpr std::size_t MaxMembers = 1 << 12;  // members of one class (a profile has 38)
inline constexpr int MaxDepth = 32;                 // objects written inline inside other objects

}  // namespace okey::ProfileLimits
