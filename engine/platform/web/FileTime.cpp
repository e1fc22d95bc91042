#include "engine/platform/FileTime.h"

#include <chrono>

namespace engine {

// libc++'s file clock (before C++20's conversions) counts from the Unix epoch.
std::int64_t FileTimeToUnixSeconds(std::filesystem::file_time_type time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace engine
