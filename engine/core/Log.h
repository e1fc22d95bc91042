#pragma once
// Logging for the whole process: stderr, plus okey101.log in the data folder once the app has
// opened it (Log::OpenFile). Game code logs through these calls only. Every line is escaped on its
// way out (EscapeForLog), so text quoted from a damaged file cannot drive the terminal.
#include <spdlog/spdlog.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Log {

// Adds the log file sink; safe to call more than once (the last file wins). The previous run's
// file is kept as <path>.1 (one older file, replaced at each start); when <path>.1 cannot be
// made it is kept as <path>.old, or, failing that, this run is appended to it, and a warning says
// so. When the file cannot be opened, the lines go to stderr only and a warning says why.
void OpenFile(const std::string& path);
// Sets the level from "trace|debug|info|warn|error|off".
void SetLevel(const std::string& level);
// Writes the lines logged so far through to the file (lines below warn are otherwise buffered),
// for lines the player is told to look up while the app is still running.
void Flush();

// `text` with control bytes (C0, DEL and the C1 range) and bytes that are not well-formed UTF-8
// written as \xNN (\n, \r and \t as themselves escaped); well-formed text passes unchanged.
std::string EscapeForLog(std::string_view text);

// Keeps a failure that repeats (the same file failing to save at every turn) from filling the log:
// the first failure is logged with its reason; after that only a new reason, the first failure
// after the file was written again, and every kRemindEvery-th repeat (as a reminder) are logged.
// Safe to share between threads.
class RepeatedFailure {
  public:
    static constexpr long kRemindEvery = 100;
    // One more failure for `reason` (the text that tells one failure from another). When it is
    // to be logged: how many failures since the last logged one went unlogged (0 for the first of
    // its kind); otherwise none.
    std::optional<long> Due(std::string_view reason);
    // The line to log for one more failure for `reason`, if it is due: `line` itself the first
    // time, then `line` with how many failures (`counted`, e.g. "failures") it stands for.
    std::optional<std::string> LineFor(std::string_view reason, std::string_view line,
                                       std::string_view counted = "failures");
    // The file was written: true when it had been failing (worth a line saying it works again).
    bool Recovered();

  private:
    mutable std::mutex mutex_;
    std::string reason_;
    bool failing_ = false;
    long unlogged_ = 0;
};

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
