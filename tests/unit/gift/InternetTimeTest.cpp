// Internet time against a loopback web server: the statuses of every kind of answer, the
// 2-second timeout with its late answer ignored, and the Date header's standard form.
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/HttpClient.h"
#include "game/services/NetworkHelper.h"
#include "unit/common/LoopbackServer.h"

namespace {

using Brova::Scripts::Common::NetworkHelper;
using okey::DateTime;

struct Answer {
    int status = 0;
    DateTime date;
    double atEngineTime = 0;  // engine seconds since the request began
};

class InternetTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_GT(server.Port(), 0) << "the loopback server did not start";
        engine::Engine::Get().Shutdown();
        engine::Time::Reset();
        engine::Time::SetVirtual(false);
        engine::Engine::Get().RegisterScene(0, "time-test", [](engine::Scene&) {});
        engine::Engine::Get().LoadScene(0);
        helper = &engine::Engine::Get().ActiveScene()->Create("Net").AddComponent<NetworkHelper>();
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        engine::HttpClient::AbortAndJoinAll();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
    }

    // Runs the frame loop on the real clock for up to `seconds` of engine time, or until the
    // first answer when untilAnswer.
    void Run(double seconds, bool untilAnswer) {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        const double end = engine::Time::time() + seconds;
        while (engine::Time::time() < end && !(untilAnswer && !answers.empty())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            const auto now = Clock::now();
            engine::Engine::Get().Tick(std::chrono::duration<float>(now - last).count());
            last = now;
        }
    }

    // "Thu, 24 Dec 2026 10:40:30 GMT" as a path of the time server.
    static std::string AtPath(const std::string& date) {
        std::string out = "/at/";
        for (char c : date) out += c == ' ' ? "%20" : c == ',' ? "%2C" : c == ':' ? "%3A" : std::string(1, c);
        return out;
    }

    Answer Ask(const std::string& path) {
        helper->SetAddress(server.Url(path));
        const double start = engine::Time::time();
        helper->InternetTimeWith([this, start](int status, DateTime date) {
            answers.push_back({status, date, engine::Time::time() - start});
        });
        Run(5.0, true);
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? Answer{} : answers.front();
    }

    testsupport::LoopbackServer server;
    NetworkHelper* helper = nullptr;
    std::vector<Answer> answers;
};

TEST_F(InternetTimeTest, ADateHeaderGivesItsInstantInUtc) {
    // "Now" as the server says it: within a few seconds of this machine's clock.
    const Answer now = Ask("/date");
    EXPECT_EQ(now.status, 1);
    const auto unixNow =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    EXPECT_NEAR(static_cast<double>(now.date.ToUnixSeconds()), static_cast<double>(unixNow), 5.0);

    // An earlier date is read as it is (only a leap ahead is refused).
    answers.clear();
    const Answer fixed = Ask("/fixed");
    EXPECT_EQ(fixed.status, 1);
    EXPECT_EQ(NetworkHelper::FormatUtc(fixed.date), "1994-11-06T08:49:37Z");
    EXPECT_EQ(fixed.date.Kind, DateTime::DateTimeKind::Utc);
}

// A server date that cannot be true is a bad answer, not a time to keep: one from the end of the
// calendar, and one more than a day ahead of the date the helper last accepted. The true time
// still reads afterwards.
TEST_F(InternetTimeTest, AFarFutureOrLeapingDateIsStatusMinusTwo) {
    const Answer last = Ask(AtPath("Fri, 31 Dec 9999 23:59:59 GMT"));
    EXPECT_EQ(last.status, -2);
    EXPECT_EQ(last.date, DateTime::FromUnixSeconds(0));
    answers.clear();
    const Answer first = Ask(AtPath("Thu, 01 Mar 2029 10:00:00 GMT"));
    EXPECT_EQ(first.status, 1);
    answers.clear();
    EXPECT_EQ(Ask(AtPath("Sat, 03 Mar 2029 10:00:00 GMT")).status, -2) << "two days ahead, seconds later";
    answers.clear();
    const Answer hour = Ask(AtPath("Thu, 01 Mar 2029 11:00:00 GMT"));
    EXPECT_EQ(hour.status, 1) << "an hour ahead is a plausible clock";
    EXPECT_EQ(NetworkHelper::FormatUtc(hour.date), "2029-03-01T11:00:00Z");
}

TEST(InternetTimeRefusal, DatesOutsideTheBuildsYearsOrADayAheadOfTheLastAccepted) {
    const auto at = [](const char* header) { return *NetworkHelper::ParseHeaderDate(header); };
    struct Case {
        const char* date;
        const char* last;  // nullptr: nothing accepted yet
        double secondsSince;
        bool refused;
    };
    const Case cases[] = {
        {"Fri, 31 Dec 9999 23:59:59 GMT", nullptr, 0, true},
        {"Fri, 01 Jan 2100 00:00:00 GMT", nullptr, 0, true},
        {"Thu, 31 Dec 2099 23:59:59 GMT", nullptr, 0, false},
        {"Wed, 31 Dec 1969 23:59:59 GMT", nullptr, 0, true},
        {"Thu, 01 Jan 1970 00:00:00 GMT", nullptr, 0, false},
        {"Mon, 04 Jan 2027 12:00:00 GMT", "Mon, 04 Jan 2027 11:00:00 GMT", 3600, false},
        {"Tue, 05 Jan 2027 11:00:00 GMT", "Mon, 04 Jan 2027 11:00:00 GMT", 0, false},  // a day exactly
        {"Tue, 05 Jan 2027 11:00:01 GMT", "Mon, 04 Jan 2027 11:00:00 GMT", 0, true},
        {"Thu, 07 Jan 2027 11:00:00 GMT", "Mon, 04 Jan 2027 11:00:00 GMT", 3 * 86400.0, false},
        {"Fri, 08 Jan 2027 11:00:00 GMT", "Mon, 04 Jan 2027 11:00:00 GMT", 2 * 86400.0, true},
        {"Sun, 06 Nov 1994 08:49:37 GMT", "Mon, 04 Jan 2027 11:00:00 GMT", 0, false},  // behind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " after " + (c.last ? c.last : "nothing"));
        const auto why = NetworkHelper::RefusalOf(
            at(c.date), c.last ? std::optional(at(c.last)) : std::nullopt, c.secondsSince);
        EXPECT_EQ(why.has_value(), c.refused) << why.value_or("");
    }
}

TEST_F(InternetTimeTest, AnswersWithoutAReadableDateAreStatusMinusTwoWithThe1970Date) {
    // A missing header, one without a comma and one that is not a date all fail the same way:
    // none of them may pass for a successful read.
    for (const char* path : {"/nodate", "/nocomma", "/garbage"}) {
        SCOPED_TRACE(path);
        answers.clear();
        const Answer a = Ask(path);
        EXPECT_EQ(a.status, -2);
        EXPECT_EQ(a.date, DateTime::FromUnixSeconds(0));
    }
}

TEST_F(InternetTimeTest, NothingListeningIsStatusMinusOne) {
    // Port 1 on loopback: nothing listens there, the connection is refused at once.
    helper->SetAddress("http://127.0.0.1:1/");
    helper->InternetTimeWith([this](int status, DateTime date) { answers.push_back({status, date, 0}); });
    Run(5.0, true);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, -1);
    EXPECT_EQ(answers[0].date, DateTime::FromUnixSeconds(0));
}

TEST_F(InternetTimeTest, AnAnswerAfterThreeSecondsTimesOutAtTwoAndIsIgnored) {
    const Answer a = Ask("/slow");
    EXPECT_EQ(a.status, -3);
    EXPECT_EQ(a.date, DateTime::FromUnixSeconds(0));
    EXPECT_GE(a.atEngineTime, 2.0);
    EXPECT_LT(a.atEngineTime, 2.5);
    // The server answers at 3 s; nothing more reaches the callback.
    Run(2.0, false);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_FALSE(helper->IsInvoking("CheckTimeout"));
}

TEST_F(InternetTimeTest, AnAnsweredRequestCancelsItsTimeout) {
    Ask("/fixed");
    EXPECT_FALSE(helper->IsInvoking("CheckTimeout"));
    Run(2.5, false);
    EXPECT_EQ(answers.size(), 1u);
}

TEST(ParseHeaderDate, TheStandardFormAndNothingElse) {
    struct Case {
        const char* text;
        const char* utc;  // nullptr: not readable
    };
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", "1994-11-06T08:49:37Z"},
        {"Thu, 24 Dec 2026 10:40:30 GMT", "2026-12-24T10:40:30Z"},
        {"  Sat, 29 Feb 2020 23:59:59 GMT ", "2020-02-29T23:59:59Z"},  // leap day, padding
        {"sun, 6 nov 1994 08:49:37 gmt", "1994-11-06T08:49:37Z"},      // case, one-digit day
        {"Mon, 01 Jan 0001 00:00:00 GMT", "0001-01-01T00:00:00Z"},
        {"06 Nov 1994 08:49:37 GMT", nullptr},  // no comma
        {"Sun, not a date at all", nullptr},
        {"", nullptr},
        {"Sun,", nullptr},
        {"Sun, 06 Nov 1994 08:49:37", nullptr},      // no zone
        {"Sun, 06 Nov 1994 08:49:37 PST", nullptr},  // not GMT
        {"Sun, 30 Feb 1994 08:49:37 GMT", nullptr},  // no such day
        {"Sun, 29 Feb 2100 08:49:37 GMT", nullptr},  // 2100 is not a leap year
        {"Sun, 06 Nov 1994 24:00:00 GMT", nullptr},
        {"Sun, 06 Nov 1994 08:60:00 GMT", nullptr},
        {"Sun, 06 Nov 94 08:49:37 GMT", nullptr},  // two-digit year
        {"Sun, 06 Nov 1994 8:49:37 GMT", nullptr},
        {"Sun, 06 Nov 1994 08:49:37 GMT extra", nullptr},
        {"Xyz, 06 Nov 1994 08:49:37 GMT", nullptr},  // no such day name
        {"Sun, 06 Noo 1994 08:49:37 GMT", nullptr},
        {"Sun, +6 Nov 1994 08:49:37 GMT", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DateTime> d = NetworkHelper::ParseHeaderDate(c.text);
        if (!c.utc) {
            EXPECT_FALSE(d.has_value());
        } else {
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(NetworkHelper::FormatUtc(*d), c.utc);
        }
    }
}

TEST(ParseHeaderDate, TheProcessLocaleAndTimeZonePlayNoPart) {
    const std::string savedTz = getenv("TZ") ? getenv("TZ") : "";
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    // A Turkish locale lowers 'I' to a dotless i; the parser compares ASCII only.
    const char* turkish = std::setlocale(LC_ALL, "tr_TR.UTF-8");
    const std::optional<DateTime> d = NetworkHelper::ParseHeaderDate("FRI, 11 DEC 2026 17:05:09 GMT");
    std::setlocale(LC_ALL, "C");
    if (savedTz.empty())
        unsetenv("TZ");
    else
        setenv("TZ", savedTz.c_str(), 1);
    tzset();
    ASSERT_TRUE(d.has_value()) << (turkish ? "tr_TR locale" : "C locale");
    EXPECT_EQ(NetworkHelper::FormatUtc(*d), "2026-12-11T17:05:09Z");
    EXPECT_EQ(d->ToUnixSeconds(), 1797008709);
}

}  // namespace
