#pragma once
// A point in time as the profile stores it: 100-nanosecond ticks since 0001-01-01 00:00:00 and the
// kind of clock it was read from. The stored form is one 64-bit word, ticks in the low 62 bits and
// the kind in the top two; the ticks of a Local value are kept as they are (no zone conversion).
#include <cstdint>

namespace okey {

struct DateTime {
    enum class DateTimeKind : std::uint8_t {
        Unspecified = 0,
        Utc = 1,
        Local = 2,
    };

    static constexpr std::int64_t MaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t TicksPerSecond = 10000000;
    static constexpr std::int64_t UnixEpochTicks = 621355968000000000;  // 1970-01-01 00:00:00

    std::int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;

    // The smallest value: tick 0, kind Unspecified (eight zero bytes in the stored form).
    static constexpr DateTime MinValue() { return {}; }

    // The stored 64-bit word.
    constexpr std::uint64_t ToBinary() const {
        return static_cast<std::uint64_t>(Ticks) | (static_cast<std::uint64_t>(Kind) << 62);
    }
    // From the stored word: kind bits 3 read as Local, as the earlier app's reader does.
    static constexpr DateTime FromBinary(std::uint64_t word) {
        const auto kindBits = static_cast<std::uint8_t>(word >> 62);
        return {static_cast<std::int64_t>(word & 0x3FFFFFFFFFFFFFFFull),
                kindBits >= 2 ? DateTimeKind::Local : static_cast<DateTimeKind>(kindBits)};
    }

    constexpr bool IsValid() const { return Ticks >= 0 && Ticks <= MaxTicks; }

    // Whole seconds since 1970-01-01 00:00:00 of the same clock, and back (Utc kind).
    constexpr std::int64_t ToUnixSeconds() const { return (Ticks - UnixEpochTicks) / TicksPerSecond; }
    static constexpr DateTime FromUnixSeconds(std::int64_t seconds) {
        return {UnixEpochTicks + seconds * TicksPerSecond, DateTimeKind::Utc};
    }

    constexpr bool operator==(const DateTime&) const = default;
};

}  // namespace okey
