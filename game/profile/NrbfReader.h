#pragma once
// Reads one MS-NRBF object graph (as .NET's BinaryFormatter writes it) into an NrbfGraph.
// Work and memory are bounded by the input and by Limits: every length, count and nesting level is
// checked against what remains before anything is allocated. A malformed, truncated or oversized
// stream raises ProfileError; no input crashes the reader.
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/profile/NrbfGraph.h"
#include "game/profile/ProfileLimits.h"

namespace okey {

class NrbfReader {
  public:
    struct Limits {
        std::size_t maxBytes = ProfileLimits::MaxBytes;
        std::size_t maxObjects = ProfileLimits::MaxObjects;
        std::size_t maxValues = ProfileLimits::MaxValues;
        std::size_t maxMembers = ProfileLimits::MaxMembers;
        int maxDepth = ProfileLimits::MaxDepth;
    };

    // Parses the stream up to its MessageEnd record (bytes after it are ignored), checks that the
    // root and every referenced object exist, and returns the graph.
    static NrbfGraph Read(std::span<const std::uint8_t> bytes, const Limits& limits);
    static NrbfGraph Read(std::span<const std::uint8_t> bytes) { return Read(bytes, Limits{}); }
};

}  // namespace okey
