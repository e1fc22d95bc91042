#pragma once
// The seal of a deal: a commitment shown before the round and opened after it, so that anyone can
// check that the deal was fixed before play. The commitment is SHA-256 over
//
//   "okey101-deal-v1"        15 bytes of ASCII, no terminator
//   seed                     8 bytes, big-endian
//   starting seat            1 byte (0-3)
//   okey for seat 0          1 byte (0 or 1)
//   tiles per seat           1 byte
//   salt                     16 bytes
//
// so the seed together with the deal's public options (DealOptions) is bound, and the salt keeps
// the seed from being guessed from the commitment before it is opened.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/rules/Deal.h"

namespace okey::rules {

using DealSalt = std::array<uint8_t, 16>;
using DealDigest = std::array<uint8_t, 32>;

// The label that starts the sealed bytes (and names the layout's version).
inline constexpr std::string_view kDealSealLabel = "okey101-deal-v1";

// What the game keeps of a round's seal: the opening (seed, salt, options) and the commitment.
struct RoundSeal {
    uint64_t seed = 0;
    DealSalt salt{};
    DealOptions options;
    DealDigest commitment{};

    bool operator==(const RoundSeal&) const = default;
};

// The bytes sealed, in the layout above.
std::string DealSealBytes(uint64_t seed, const DealOptions& options, const DealSalt& salt);
// SHA-256 of DealSealBytes.
DealDigest DealCommitment(uint64_t seed, const DealOptions& options, const DealSalt& salt);
// A seal made from its opening.
RoundSeal MakeRoundSeal(uint64_t seed, const DealOptions& options, const DealSalt& salt);

// Compares two commitments in time that does not depend on where they differ.
bool SameCommitment(const DealDigest& a, const DealDigest& b);

// Lower-case hex of the bytes; the short form shown on the table is the first `digits` of it.
std::string ToHex(const uint8_t* bytes, size_t size);
template <size_t N>
std::string ToHex(const std::array<uint8_t, N>& bytes) {
    return ToHex(bytes.data(), N);
}
std::string ShortCommitment(const DealDigest& commitment, size_t digits = 12);

// Exactly 2N hex digits (either case) read into N bytes; nothing for anything else.
template <size_t N>
std::optional<std::array<uint8_t, N>> ParseHex(std::string_view text);

}  // namespace okey::rules
