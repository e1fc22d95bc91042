#pragma once
// Internet time: the time of a web server, read from the Date header of its answer, so that a
// changed device clock does not move the hourly gift. InternetTimeWith starts a GET of the
// configured address (setting "internetTimeAddress") on a worker thread; the frame task
// InternetTimeTask waits for it on the frame loop and reports to the request's callback:
//    1  the server's time was read          the Date header's instant (UTC)
//   -1  the request failed                  DateTime1970
//   -2  no Date header, or one that cannot be read as the standard HTTP date   DateTime1970
//   -3  no answer within 2 seconds          DateTime1970
// The 2-second limit is a delayed call by name ("CheckTimeout") on the engine clock: it stops
// every running request of the helper (a late answer is then ignored) and reports -3 to the
// latest callback. Each request reports exactly once.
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
    const std::string& Address() const { return address_; }

    // Requests the server's time; onCompleted receives the status and the date (see above).
    void InternetTimeWith(Callback onCompleted);
    // The timeout: stops every request of this helper and reports -3 to the latest callback.
    void CheckTimeout();
    // The standard HTTP date, "Sun, 06 Nov 1994 08:49:37 GMT" (IMF-fixdate), as a UTC instant.
    // Day and month names in English whatever the process locale; none for anything else.
    static std::optional<okey::DateTime> ParseHeaderDate(std::string_view headerDate);
    // A date as "2026-12-23T09:32:40Z" (whole seconds of its ticks, read as UTC).
    static std::string FormatUtc(okey::DateTime date);

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::FrameTask InternetTimeTask(Callback onCompleted);
    void AbortRunning();

    Callback _currentAction;
    std::string address_;
    std::vector<std::shared_ptr<engine::HttpRequest>> running_;
};

}  // namespace Brova::Scripts::Common
