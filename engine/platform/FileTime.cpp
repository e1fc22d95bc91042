/*
 * Converts the file clock's time to the system clock and cuts it to whole seconds, toward zero.
 */
#include "engine/platform/FileTime.h"

#include <chrono>

namespace engine {

std::int64_t FileTimeToUnixSeconds(std::filesystem::file_time_type time) {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::file_clock::to_sys(time).time_since_epoch())
        .count();
}

}  // namespace engine
