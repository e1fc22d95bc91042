/*
 * Finds the time on the internet by requesting a web address and reading the Date header of its
 * answer. InternetTimeWith starts a frame task that sends the request and arms CheckTimeout;
 * whichever comes first disarms the other and reports a status and a date. A header has to pass
 * ParseHeaderDate and then RefusalOf, which compares it with the last accepted date and the steady
 * time since. Failures report 1970-01-01 as the date. Awake has to run first, because it registers
 * the name the timeout is invoked by.
 */
#include "game/services/NetworkHelper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "game/profile/BuildSettings.h"

namespace Brova::Scripts::Common {
namespace {

using okey::DateTime;

// The worker's own limit in real time: far beyond the 2-second timeout, so it only bounds how long
// an abandoned request can keep a thread.
constexpr long kWorkerLimitMs = 10000;

// Lets the task sleep until the request is done. It holds a plain reference, which stays valid
// because the waiting task keeps its own shared pointer to the request.
class RequestDone : public engine::WaitObject {
  public:
    explicit RequestDone(const engine::HttpRequest& r) : request_(r) {}
    bool KeepWaiting() override { return !request_.IsDone(); }
    bool WakesTheLoop() const override { return true; }  // the request's worker wakes it

  private:
    const engine::HttpRequest& request_;
};

// ASCII only, so the process locale (a Turkish one maps 'I' elsewhere) plays no part.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first: std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Returns a view into the same text, so that text must outlive the result. Text of nothing but
// blanks gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// A whole number of exactly `digits` digits (or 1..digits when minDigits is smaller).
std::optional<int> Number(std::string_view s, size_t minDigits, size_t maxDigits) {
    if (s.size() < minDigits || s.size() > maxDigits) return std::nullopt;
    // Rules out signs and blanks, which together with the length limit means the conversion cannot
    // fail for the short fields used here: "08" gives 8, "+8" gives nothing.
    if (!std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end of its year; January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 makes the division round down for negative years as well.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and the last number moves day zero to 1970-01-01. That date
    // has era 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The month must be 1 to 12, as it is used as an index. 2000 is a leap year, 1900 is not.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[static_cast<size_t>(month - 1)];
}

}  // namespace

namespace {
// The steady clock does not follow changes to the system clock. Its start is arbitrary, so use
// differences between two readings.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

NetworkHelper::NetworkHelper() : DateTime1970(DateTime::FromUnixSeconds(0)) {}

void NetworkHelper::Awake() {
    RegisterInvokable("CheckTimeout", [this] { CheckTimeout(); });
}

void NetworkHelper::OnDestroy() {
    AbortRunning();
}

void NetworkHelper::AbortRunning() {
    // Dropping the pointers does not end a request that a task still holds, so each is aborted
    // first.
    for (auto& request : running_) request->Abort();
    running_.clear();
}

void NetworkHelper::InternetTimeWith(Callback onCompleted) {
    // The copy for CheckTimeout is made before the callback is moved into the task; the other way
    // round it would copy a moved-from function.
    _currentAction = onCompleted;
    StartTask(InternetTimeTask(std::move(onCompleted)));
}

void NetworkHelper::CheckTimeout() {
    // The task is stopped before its request is aborted; otherwise the end of the request could
    // wake it and report a second result.
    StopAllTasks();
    AbortRunning();
    engine::Log::Info("internet time: no answer within {} s", kTimeoutSeconds);
    if (_currentAction) _currentAction(kTimedOut, DateTime1970);
}

engine::FrameTask NetworkHelper::InternetTimeTask(Callback onCompleted) {
    // The setting is looked up until it yields an address, which is then kept for later requests.
    if (address_.empty()) address_ = okey::BuildSettings::Current().Get(kAddressSetting, "");
    if (address_.empty()) {
        engine::Log::Warn("internet time: the setting '{}' names no address", kAddressSetting);
        if (onCompleted) onCompleted(kRequestFailed, DateTime1970);
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request = engine::HttpClient::Get(address_, kWorkerLimitMs);
    running_.push_back(request);
    Invoke("CheckTimeout", kTimeoutSeconds);

    RequestDone done(*request);
    co_await done;
    // Without this the timeout would still fire and report after the answer.
    CancelInvoke();
    std::erase(running_, request);

    const engine::HttpResponse& response = request->Response();
    int status = kSuccess;
    DateTime date = DateTime1970;
    // Each test runs if the ones before it passed, and header and parsed stay in scope for the
    // later branches. The date remains 1970 unless the last branch is reached.
    if (response.networkError) {
        engine::Log::Warn("internet time: request to {} failed: {}", address_, response.error);
        status = kRequestFailed;
    } else if (const std::optional<std::string> header = response.Header("Date"); !header) {
        engine::Log::Warn("internet time: the answer of {} has no Date header", address_);
        status = kNoDate;
    } else if (const std::optional<DateTime> parsed = ParseHeaderDate(*header); !parsed) {
        engine::Log::Warn("internet time: the Date header '{}' of {} cannot be read", *header, address_);
        status = kNoDate;
    } else if (const std::optional<std::string> refused =
                   RefusalOf(*parsed, lastAccepted_, SteadySeconds() - lastAcceptedAt_)) {
        engine::Log::Warn("internet time: the Date header '{}' of {} is refused: {}", *header, address_,
                          *refused);
        status = kNoDate;
    } else {
        date = *parsed;
        // A refused date does not get here, so it cannot become the reference for judging the next
        // one.
        lastAccepted_ = date;
        lastAcceptedAt_ = SteadySeconds();
    }
    if (onCompleted) onCompleted(status, date);
}

// Returns the reason for a refusal, or nullopt when the date is acceptable.
std::optional<std::string> NetworkHelper::RefusalOf(DateTime date, std::optional<DateTime> lastAccepted,
                                                    double secondsSinceLastAccepted) {
    const std::int64_t seconds = date.ToUnixSeconds();
    if (seconds < 0 || seconds >= kLatestUnixSeconds) return "outside the dates this build can be running at";
    if (lastAccepted) {
        const double since = std::max(0.0, secondsSinceLastAccepted);
        // How far the new date has run ahead of the time that really passed: a date 160 seconds
        // after the last one, received 100 seconds later, is 60 ahead. A date behind the last one
        // gives a negative value and passes this test.
        const double ahead = static_cast<double>(seconds - lastAccepted->ToUnixSeconds()) - since;
        if (ahead > static_cast<double>(kMostAheadSeconds))
            return "more than a day ahead of the date accepted " +
                   std::to_string(static_cast<std::int64_t>(since)) + " s ago (" + FormatUtc(*lastAccepted) +
                   ")";
    }
    return std::nullopt;
}

std::optional<DateTime> NetworkHelper::ParseHeaderDate(std::string_view headerDate) {
    // "Sun, 06 Nov 1994 08:49:37 GMT": day name, comma, then day, month, year, time and zone.
    static constexpr std::array<std::string_view, 7> kDays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string_view s = Trim(headerDate);
    const size_t comma = s.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view dayName = Trim(s.substr(0, comma));
    // The day name must be a known one, but it is not compared with the date.
    if (std::none_of(kDays.begin(), kDays.end(),
                     [&](std::string_view d) { return EqualsIgnoreCase(d, dayName); }))
        return std::nullopt;

    std::array<std::string_view, 5> parts;
    std::string_view rest = s.substr(comma + 1);
    for (size_t i = 0; i < parts.size(); ++i) {
        rest = Trim(rest);
        // Without a further blank the part runs to the end of the text. Since rest is trimmed, a
        // length of zero means that too few parts were given.
        const size_t end = std::min(rest.find(' '), rest.size());
        if (end == 0) return std::nullopt;
        parts[i] = rest.substr(0, end);
        rest = rest.substr(end);
    }
    // A sixth part makes the header unreadable.
    if (!Trim(rest).empty()) return std::nullopt;
    if (!EqualsIgnoreCase(parts[4], "GMT") && !EqualsIgnoreCase(parts[4], "UTC")) return std::nullopt;

    const std::optional<int> day = Number(parts[0], 1, 2);
    const auto month = std::find_if(kMonths.begin(), kMonths.end(),
                                    [&](std::string_view m) { return EqualsIgnoreCase(m, parts[1]); });
    const std::optional<int> year = Number(parts[2], 4, 4);
    const std::string_view time = parts[3];
    // The length is tested before the colons, so the indexes and the substrings below stay inside
    // the text.
    if (!day || month == kMonths.end() || !year || time.size() != 8 || time[2] != ':' || time[5] != ':')
        return std::nullopt;
    const std::optional<int> hour = Number(time.substr(0, 2), 2, 2);
    const std::optional<int> minute = Number(time.substr(3, 2), 2, 2);
    const std::optional<int> second = Number(time.substr(6, 2), 2, 2);
    const int monthNumber = static_cast<int>(month - kMonths.begin()) + 1;
    // The year and day are checked against the real calendar, so 29 Feb 1900 is refused. A leap
    // second, written as 60, is refused too.
    if (!hour || !minute || !second || *year < 1 || *day < 1 || *day > DaysInMonth(*year, monthNumber) ||
        *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;

    // The example above is day 9075 plus 31777 seconds, which gives 784111777.
    const std::int64_t seconds =
        DaysFromCivil(*year, monthNumber, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
    return DateTime::FromUnixSeconds(seconds);
}

std::string NetworkHelper::FormatUtc(DateTime date) {
    // Civil date of a day count since 1970-01-01 (the inverse of DaysFromCivil).
    std::int64_t total = (date.Ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
    // Division cuts towards zero, so a part of a second before 1970 needs one step down.
    if (date.Ticks < DateTime::UnixEpochTicks &&
        (date.Ticks - DateTime::UnixEpochTicks) % DateTime::TicksPerSecond)
        --total;
    std::int64_t days = total / 86400;
    std::int64_t secs = total % 86400;
    // The same for whole days: a total of -1 becomes day -1 with 86399 seconds,
    // 1969-12-31T23:59:59Z.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out of the day count before dividing, so the last day of a leap year
    // does not spill into the next.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    // Months are counted from March here, so 10 and 11 are January and February, which belong to
    // the next calendar year.
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[40];
    // The casts match the format, as std::int64_t need not be long long on every platform.
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(secs / 3600),
                  static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60));
    return text;
}

}  // namespace Brova::Scripts::Common
