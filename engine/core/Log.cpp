/*
 * Sends lines logged through spdlog's default logger to stderr and, once OpenFile succeeds, to a
 * file as well. A first logger is installed during static initialisation; OpenFile replaces it
 * with one holding both sinks, or stderr alone when the file cannot be opened. MakeLogger builds
 * them all around an EscapingSink, which escapes the text before the real sinks see it.
 * RepeatedFailure is separate: it counts repeats under a mutex and returns the line that is due,
 * logging nothing itself.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

namespace engine::Log {
namespace {

// The length of the well-formed UTF-8 sequence at text[i] that is not a control character, or 0.
std::size_t PrintableSequence(std::string_view text, std::size_t i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b < 0x80) return (b < 0x20 || b == 0x7F) ? 0 : 1;
    std::size_t len = 0;
    std::uint32_t cp = 0, min = 0;
    // The lead byte gives the length and the top bits of the code point; min is the smallest value
    // that needs that length, used below to refuse overlong forms.
    if ((b & 0xE0) == 0xC0) {
        len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<std::uint8_t>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses overlong forms, values past the Unicode range and surrogates. For example C0 AF
    // decodes to 0x2F, below the two-byte minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    if (cp >= 0x80 && cp <= 0x9F) return 0;  // C1 controls (CSI among them)
    return len;
}

// Forwards every line to its sinks with its text escaped.
class EscapingSink : public spdlog::sinks::dist_sink<std::mutex> {
  public:
    using dist_sink::dist_sink;

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        const std::string_view text(msg.payload.data(), msg.payload.size());
        std::string escaped = EscapeForLog(text);
        // Each escape turns one byte into two or four characters, so an equal size means nothing
        // was changed and the original message can go on without a copy.
        if (escaped.size() == text.size()) {
            dist_sink::sink_it_(msg);
            return;
        }
        spdlog::details::log_msg copy = msg;
        // The payload is only a view, so escaped must outlive the call that forwards the copy.
        copy.payload = spdlog::string_view_t(escaped.data(), escaped.size());
        dist_sink::sink_it_(copy);
    }
};

std::shared_ptr<spdlog::logger> MakeLogger(std::vector<spdlog::sink_ptr> sinks) {
    auto escaping = std::make_shared<EscapingSink>(std::move(sinks));
    auto logger = std::make_shared<spdlog::logger>("okey101", escaping);
    // Takes over the current level, so one set before OpenFile still holds for the new logger.
    logger->set_level(spdlog::default_logger()->level());
    logger->flush_on(spdlog::level::warn);
    return logger;
}

// Until a file is opened the lines go to stderr, escaped like every other line.
const bool kStderrFromTheStart = [] {
    spdlog::set_default_logger(MakeLogger({std::make_shared<spdlog::sinks::stderr_color_sink_mt>()}));
    return true;
}();

}  // namespace

std::string EscapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t len = PrintableSequence(text, i)) {
            out.append(text.substr(i, len));
            i += len;
            continue;
        }
        const auto b = static_cast<std::uint8_t>(text[i]);
        char hex[8];
        if (b == '\n')
            out += "\\n";
        else if (b == '\r')
            out += "\\r";
        else if (b == '\t')
            out += "\\t";
        else {
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
        // Only the one bad byte is consumed, so the next is examined afresh: C3 41 becomes \xC3
        // followed by A.
        ++i;
    }
    return out;
}

void OpenFile(const std::string& path) {
    (void)kStderrFromTheStart;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::string failure;
    try {
        // Keep the previous run's log beside the new one. When <path>.1 cannot be made (a folder
        // in its place, no rights), the old log is kept as <path>.old, else this run is added to
        // its end: it is never emptied unsaid.
        std::error_code ec;
        std::string previous;
        bool append = false;
        if (std::filesystem::exists(path, ec)) {
            std::filesystem::rename(path, path + ".1", ec);
            if (ec) {
                previous = "the previous log cannot be kept as " + path + ".1 (" + ec.message() + "); ";
                std::error_code old;
                std::filesystem::rename(path, path + ".old", old);
                if (old) {
                    append = true;
                    previous += "this run's lines follow it in " + path;
                } else {
                    previous += "it is kept as " + path + ".old";
                }
            }
        }
        // The second argument truncates. After a successful rename the path is free, so this
        // empties an existing log only if none was found above to keep.
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, !append);
        spdlog::set_default_logger(MakeLogger({console, file}));
        // Logged after the new logger is in place, so the warning reaches the file as well as
        // stderr.
        if (!previous.empty()) spdlog::warn("{}", previous);
        return;
    } catch (const spdlog::spdlog_ex& e) {
        failure = e.what();
    }
    // Also drops the file sink of an earlier successful call.
    spdlog::set_default_logger(MakeLogger({console}));
    spdlog::warn("cannot open log file {}: {}; logging to stderr only", path, failure);
}

std::optional<long> RepeatedFailure::Due(std::string_view reason) {
    std::lock_guard lock(mutex_);
    // After Recovered, failing_ is false, so even the same reason counts as new and is logged at
    // once.
    const bool fresh = !failing_ || reason != reason_;
    failing_ = true;
    if (fresh) {
        reason_ = reason;
        unlogged_ = 0;
        return 0;
    }
    // With kRemindEvery at 100, repeats 1 to 99 return nothing; the 100th returns 99 and restarts
    // the count.
    if (++unlogged_ < kRemindEvery) return std::nullopt;
    const long skipped = unlogged_ - 1;
    unlogged_ = 0;
    return skipped;
}

std::optional<std::string> RepeatedFailure::LineFor(std::string_view reason, std::string_view line,
                                                    std::string_view counted) {
    const std::optional<long> skipped = Due(reason);
    if (!skipped) return std::nullopt;
    if (*skipped == 0) return std::string(line);
    // The current failure is added to the skipped ones: 99 skipped reads as "100 failures since
    // the last line".
    return fmt::format("{} (still; {} {} since the last line)", line, *skipped + 1, counted);
}

bool RepeatedFailure::Recovered() {
    std::lock_guard lock(mutex_);
    const bool was = failing_;
    failing_ = false;
    reason_.clear();
    unlogged_ = 0;
    return was;
}

void SetLevel(const std::string& level) {
    spdlog::set_level(spdlog::level::from_str(level));
}

void Flush() {
    spdlog::default_logger()->flush();
}

}  // namespace engine::Log
