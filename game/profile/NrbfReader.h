#pragma once
// Reads one MS-NRBF object graph (as .NET's BinaryFormatter writes it) into an NrbfGraph.
// Work and memory are bounded by the input and by Limits: every length, count and nesting level is
// checked against what remains before anything is allocated. A malformed, truncated or oversized
// stream raises ProfileError; no input crashes the reader.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/profile/NrbfGraph.h"

namespace okey {

class NrbfReader {
  public:
    struct Limits {
        std::size_t maxBytes = 1 << 20;    // a stored profile is about 1 KiB
        std::size_t maxObjects = 1 << 16;  // class instances, arrays and strings
        std::size_t maxValues = 1 << 18;   // member values and array items, nulls of null runs included
        std::size_t maxMembers = 1 << 12;  // members of one class (a profile has 38)
        int maxDepth = 32;                 // objects written inline inside other objects
    };

    // Parses the stream up to its MessageEnd record (bytes after it are ignored), checks that the
    // root and every referenced object exist, and returns the graph.
    static NrbfGraph Read(std::span<const std::uint8_t> bytes, const Limits& limits);
    static NrbfGraph Read(std::span<const std::uint8_t> bytes) { return Read(bytes, Limits{}); }
};

}  // namespace okey
