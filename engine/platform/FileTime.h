#pragma once
// A file's modification time as Unix seconds (the C++ library's file clock converted; the web
// build's library has no conversion of its own, its file clock counts from the Unix epoch).
#include <cstdint>
#include <filesystem>

namespace engine {

std::int64_t FileTimeToUnixSeconds(std::filesystem::file_time_type time);

}  // namespace engine
