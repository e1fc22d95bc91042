#pragma once
// The local event log behind AnalyticsController: one JSON object per line in analytics.jsonl in
// the data folder. When a line would take the file past the size limit, the file becomes
// analytics.1.jsonl (replacing the older one) and a new file is begun, so at most two files exist.
// Nothing leaves the machine.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"

namespace okey {

class AnalyticsLog {
  public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOlderFileName = "analytics.1.jsonl";

    explicit AnalyticsLog(std::string folder, std::uintmax_t maxBytes = kDefaultMaxBytes);

    // Appends one event line ("time" is added first). A write failure is logged (the same one once,
    // then only now and then) and the event is dropped; it never throws.
    void Append(nlohmann::ordered_json event);

    const std::string& path() const { return path_; }
    const std::string& olderPath() const { return olderPath_; }

  private:
    void Dropped(const char* reason);

    std::string path_, olderPath_;
    std::uintmax_t maxBytes_;
    // A failing write is logged once with its reason, then only now and then.
    engine::Log::RepeatedFailure failures_, rotateFailures_;
};

}  // namespace okey
