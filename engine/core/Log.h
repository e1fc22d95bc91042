#pragma once
// Logging for the whole process: stderr, plus okey101.log in the data folder once the app has
// opened it (Log::OpenFile). Game code logs through these calls only. Every line is escaped on its
// way out (EscapeForLog), so text quoted from a damaged file cannot drive the terminal.
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>

namespace engine::Log {

// Adds the log file sink; safe to call more than once (the last file wins). The previous run's
// file is kept as <path>.1 (one older file, replaced at each start). When the file cannot be
// opened, the lines go to stderr only and a warning says why.
void OpenFile(const std::string& path);
// Sets the level from "trace|debug|info|warn|error|off".
void SetLevel(const std::string& level);
// Writes the lines logged so far through to the file (lines below warn are otherwise buffered),
// for lines the player is told to look up while the app is still running.
void Flush();

// `text` with control bytes (C0, DEL and the C1 range) and bytes that are not well-formed UTF-8
// written as \xNN (\n, \r and \t as themselves escaped); well-formed text passes unchanged.
std::string EscapeForLog(std::string_view text);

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
