#pragma once
// Internet time: the time of a web server, read from the Date header of its answer, so that a
// changed device clock does not move the hourly gift. InternetTimeWith starts a GET of the
// configured address (setting "internetTimeAddress") on a worker thread; the frame task
// InternetTimeTask waits for it on the frame loop and reports to the request's callback:
//    1  the server's time was read          the Date header's instant (UTC)
//   -1  the request failed                  DateTime1970
//   -2  no Date header, or one that cannot be read as the standard HTTP date, or a date this
//       build cannot be running at (before 1970 or from 2100 on) or more than a day ahead of the
//       last date this helper accepted (with the time passed since)           DateTime1970
//   -3  no answer within 2 seconds          DateTime1970
// The 2-second limit is a delayed call by name ("CheckTimeout") on the engine clock: it stops
// every running request of the helper (a late answer is then ignored) and reports -3 to the
// latest callback. Each request reports exactly once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/tasks/FrameTask.h"
#include "game/profile/DateTime.h"

namespace engine {
class HttpRequest;
}

namespace Brova::Scripts::Common {

class NetworkHelper : public engine::Component {
  public:
    using Callback = std::function<void(int status, okey::DateTime date)>;

    static constexpr int kSuccess = 1;
    static constexpr int kRequestFailed = -1;
    static constexpr int kNoDate = -2;
    static constexpr int kTimedOut = -3;
    static constexpr float kTimeoutSeconds = 2.0f;
    // The setting that holds the address asked for the time.
    static constexpr const char* kAddressSetting = "internetTimeAddress";

    NetworkHelper();

    // 1970-01-01 00:00:00 UTC, passed with every failure.
    okey::DateTime DateTime1970;

    // The address asked; empty: the build setting's address, read at the first request.
    void SetAddress(std::string url) { address_ = std::move(url); }

    // Requests the server's time; onCompleted receives the status and the date (see above).
    void InternetTimeWith(Callback onCompleted);
    // The timeout: stops every request of this helper and reports -3 to the latest callback.
    void CheckTimeout();
    // The standard HTTP date, "Sun, 06 Nov 1994 08:49:37 GMT" (IMF-fixdate), as a UTC instant.
    // Day and month names in English whatever the process locale; none for anything else.
    static std::optional<okey::DateTime> ParseHeaderDate(std::string_view headerDate);
    // A date as "2026-12-23T09:32:40Z" (whole seconds of its ticks, read as UTC).
    static std::string FormatUtc(okey::DateTime date);
    // Why a server's date is not believed, or none: outside the dates this build can run at
    // (1970-01-01 up to 2100-01-01), or more than a day ahead of the last accepted date plus the
    // seconds passed since it was accepted. One such answer stored as the gift's time would
    // switch the gift off for as long.
    static constexpr std::int64_t kLatestUnixSeconds = 4102444800;  // 2100-01-01T00:00:00Z
    static constexpr std::int64_t kMostAheadSeconds = 86400;
    static std::optional<std::string> RefusalOf(okey::DateTime date,
                                                std::optional<okey::DateTime> lastAccepted,
                                                double secondsSinceLastAccepted);

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::FrameTask InternetTimeTask(Callback onCompleted);
    void AbortRunning();

    Callback _currentAction;
    std::string address_;
    // The last date accepted from the server and when (steady clock seconds).
    std::optional<okey::DateTime> lastAccepted_;
    double lastAcceptedAt_ = 0;
    std::vector<std::shared_ptr<engine::HttpRequest>> running_;
};

}  // namespace Brova::Scripts::Common
