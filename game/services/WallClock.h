#pragma once
// The one place where the services read real time (analytics timestamps, reminder times, crash
// report names). The rules and the table never read it. Tests replace the source.
#include <chrono>
#include <functional>
#include <string>

namespace okey {

class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    // Replaces the time source (tests); an empty function restores the system clock.
    static void SetSource(std::function<TimePoint()> source);
    // "2026-12-24T14:56:19Z" (UTC, whole seconds).
    static std::string Iso8601Utc(TimePoint t);
    // "2026-12-25 14:56:19" in the machine's local time zone (the calendar form systemd reads).
    static std::string LocalCalendar(TimePoint t);
};

}  // namespace okey
