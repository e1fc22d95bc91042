#include "game/services/AnalyticsLog.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "game/services/WallClock.h"

namespace okey {
namespace {

bool EndsWithNewline(const std::string& path, std::uintmax_t size) {
    std::ifstream in(path, std::ios::binary);
    char last = '\n';
    in.seekg(static_cast<std::streamoff>(size) - 1);
    in.get(last);
    return !in || last == '\n';
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::string folder, std::uintmax_t maxBytes)
    : path_(folder + "/" + kFileName), olderPath_(folder + "/" + kOlderFileName), maxBytes_(maxBytes) {}

void AnalyticsLog::Append(nlohmann::ordered_json event) {
    nlohmann::ordered_json line;
    line["time"] = WallClock::Iso8601Utc(WallClock::Now());
    for (auto& [key, value] : event.items()) line[key] = value;
    // Replacement characters keep a damaged name from stopping the log.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    // Anything but a file in the log's place (a folder, a pipe, whose open would wait for a
    // reader) drops the event.
    if (const auto st = std::filesystem::status(path_, ec);
        std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
        Dropped("is not a file");
        return;
    }
    const std::uintmax_t size = std::filesystem::file_size(path_, ec);
    bool rotated = false;
    if (!ec && size > 0 && size + text.size() > maxBytes_) {
        std::filesystem::rename(path_, olderPath_, ec);
        rotated = !ec;
        if (ec && rotateFailures_.Due(ec.message()))
            engine::Log::Warn("analytics: cannot rotate {}: {}", path_, ec.message());
        else if (!ec)
            rotateFailures_.Recovered();
    }
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    // A line cut off by a crash or a full disk would swallow this one: it is ended first.
    if (out && size > 0 && !rotated && !EndsWithNewline(path_, size)) out << '\n';
    if (!out || !(out << text) || !out.flush()) {
        Dropped("cannot be written");
        return;
    }
    if (failures_.Recovered()) engine::Log::Info("analytics: {} is written again", path_);
}

void AnalyticsLog::Dropped(const char* reason) {
    // An event comes at every turn: the same failure is logged once, then now and then.
    const std::string line = fmt::format("analytics: {} {}; the event is dropped", path_, reason);
    if (const auto due = failures_.LineFor(reason, line, "events dropped")) engine::Log::Warn("{}", *due);
}

}  // namespace okey
