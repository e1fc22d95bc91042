#pragma once
// Logging for the whole process: stderr, plus okey101.log in the data folder once the app has
// opened it (Log::OpenFile). Game code logs through these calls only.
#include <spdlog/spdlog.h>

#include <string>

namespace engine::Log {

// Adds the log file sink; safe to call more than once (the last file wins).
void OpenFile(const std::string& path);
// Sets the level from "trace|debug|info|warn|error|off".
void SetLevel(const std::string& level);

template <typename... Args>
void Info(spdlog::format_string_t<Args...> f, Args&&... args) {
    spdlog::info(f, std::forward<Args>(args)...);
}
template <typename... Args>
void Warn(spdlog::format_string_t<Args...> f, Args&&... args) {
    spdlog::warn(f, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(spdlog::format_string_t<Args...> f, Args&&... args) {
    spdlog::error(f, std::forward<Args>(args)...);
}
template <typename... Args>
void Debug(spdlog::format_string_t<Args...> f, Args&&... args) {
    spdlog::debug(f, std::forward<Args>(args)...);
}

}  // namespace engine::Log
