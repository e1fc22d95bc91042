/*
 * Supplies the current time from a replaceable source and turns time points into text, with both
 * public formatters going through one helper that takes the zone and the pattern.
 */
#include "game/services/WallClock.h"

#include <ctime>

namespace okey {
namespace {

// Built on first use, so it exists even when called during another file's static initialisation.
std::function<WallClock::TimePoint()>& Source() {
    static std::function<WallClock::TimePoint()> source;
    return source;
}

std::string Format(WallClock::TimePoint t, bool utc, const char* pattern) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm parts{};
    if (utc)
        gmtime_r(&secs, &parts);
    else
        localtime_r(&secs, &parts);
    char buf[40];
    // strftime returns 0 when the text does not fit; the longer form needs 20 characters plus the
    // terminator.
    const size_t n = std::strftime(buf, sizeof buf, pattern, &parts);
    return std::string(buf, n);
}

}  // namespace

WallClock::TimePoint WallClock::Now() {
    return Source() ? Source()() : std::chrono::system_clock::now();
}

void WallClock::SetSource(std::function<TimePoint()> source) {
    Source() = std::move(source);
}

std::string WallClock::Iso8601Utc(TimePoint t) {
    return Format(t, true, "%Y-%m-%dT%H:%M:%SZ");
}

std::string WallClock::LocalCalendar(TimePoint t) {
    return Format(t, false, "%Y-%m-%d %H:%M:%S");
}

}  // namespace okey
