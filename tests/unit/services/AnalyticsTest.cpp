// The local event log: the line format of each kind, rotation, the summary, and the events a
// whole headless game writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <sstream>
#include <vector>

#include "ServicesFixture.h"
#include "game/flow/GameManager.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/AnalyticsSummary.h"
#include "game/services/GameHistory.h"
#include "unit/profile/TestSupport.h"

namespace okey::servicestest {
namespace {

using Status = AnalyticsController::ProgressionStatus;
using Flow = AnalyticsController::FlowType;

// Drives the event log from three sides: through AnalyticsController, through AnalyticsLog
// directly, and through a whole autoplayed game, then reads the resulting files back. The
// controller tests parse what was written with Events(), or hand the folder to SummarizeAnalytics
// and compare its totals. The AnalyticsLog tests first put a pipe, a folder or a torn line where
// the log belongs, or set a small size limit. Everything happens in dataDir, so writer and readers
// meet only through the files there.
class AnalyticsTest : public ServicesTest {};

// Seven events are sent but eight lines are expected, because the log already opens with
// Session_Start; e[n] is therefore the nth event sent below. Whole lines are compared as dump()
// text, which works because nlohmann::json sorts its keys and the expected time is a fixed one.
TEST_F(AnalyticsTest, EachKindIsOneLineWithItsFieldsAndNoValueForMinusOne) {
    AnalyticsController& a = AddAnalytics();
    a.SendDesignEvent("RateUs:Show", -1.0f);
    a.SendDesignEvent("Deck_Selected:2", 5.0f);
    a.SendProgressionEvent(static_cast<int>(Status::Start), "New game", "Room 3", "Type Folding", -1);
    a.SendProgressionEvent(static_cast<int>(Status::Complete), "User won", "Room 3", "Type Folding", 42);
    // Leaves the third level empty but passes a real score, to show that the score is dropped for
    // the missing level and not for being -1.
    a.SendProgressionEvent(static_cast<int>(Status::Fail), "Quit", "Room 1", "", 7);
    a.SendProgressionEvent(static_cast<int>(Status::Fail), "Quit", "", "", -1);
    a.SendResourcesEvent(Flow::Sink, "Gold", 500, "Deck", "Deck_2");
    const std::vector<nlohmann::json> e = Events();
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].dump(), R"({"kind":"design","name":"Session_Start","time":"2026-12-24T14:00:00Z"})");
    EXPECT_FALSE(e[1].contains("value"));
    EXPECT_EQ(e[2]["value"], 5);
    EXPECT_EQ(e[3]["status"], "Start");
    EXPECT_EQ(e[3]["prog3"], "Type Folding");
    EXPECT_FALSE(e[3].contains("score"));
    EXPECT_EQ(e[4]["score"], 42);
    EXPECT_EQ(e[5]["prog2"], "Room 1");
    EXPECT_FALSE(e[5].contains("prog3"));
    EXPECT_FALSE(e[5].contains("score"));  // two levels carry no score
    EXPECT_FALSE(e[6].contains("prog2"));
    EXPECT_EQ(
        e[7].dump(),
        R"({"amount":500,"currency":"Gold","flow":"Sink","itemId":"Deck_2","itemType":"Deck","kind":"resource","time":"2026-12-24T14:00:00Z"})");
}

// The 40 events need over 1,400 bytes and two files of 400 hold at most 800, so the oldest events
// must be gone and only the newest can be checked.
TEST_F(AnalyticsTest, TheLogRotatesKeepingOneOlderFileAndLosesNoRecentLine) {
    AnalyticsLog log(dataDir, 400);
    for (int i = 0; i < 40; ++i) log.Append({{"kind", "design"}, {"name", "event " + std::to_string(i)}});
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        if (entry.path().filename().string().rfind("analytics", 0) == 0) ++files;
    EXPECT_EQ(files, 2);
    EXPECT_LE(std::filesystem::file_size(log.path()), 400u);
    // The two files together end with the newest lines, in order, with no gap.
    std::vector<std::string> names;
    // The older file is read first, so the names come out in the order they were appended.
    for (const std::string& path : {log.olderPath(), log.path()}) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    }
    // Without a minimum, an empty log would pass the loop below without a single comparison.
    ASSERT_GE(names.size(), 4u);
    // The first surviving number follows from how many survived: with 20 names left, names[0] must
    // be "event 20" and names[19] "event 39". A gap, a repeat or a lost last line shifts the
    // numbers and fails.
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], "event " + std::to_string(40 - names.size() + i));
}

// A pipe in the log's place drops the event at once and is skipped by the log's readers, rather than
// holding the game until its other end opens (if something waits, the test opens the other end
// itself to end the wait).
TEST_F(AnalyticsTest, APipeInTheLogsPlaceHoldsNeitherTheLogNorItsReaders) {
    const std::string path = dataDir + "/" + AnalyticsLog::kFileName;
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    AnalyticsLog log(dataDir);
    // Runs on its own thread so that the test can time it. The future's destructor waits for the
    // task, so a stuck Append has to be released below or the test would never end.
    auto appended = std::async(std::launch::async, [&log] { log.Append({{"kind", "design"}}); });
    const bool prompt = appended.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!prompt) {
        // A non-blocking open for reading succeeds without a writer and lets a writer stuck in its
        // own open go on. It stays open until Append has returned, since writing to a pipe with no
        // reader raises SIGPIPE.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        appended.wait();
        if (fd >= 0) ::close(fd);
    }
    EXPECT_TRUE(prompt) << "the event waited for a reader of the pipe";

    // Its readers, the tool's summary and the statistics screen, do not wait for a writer either.
    for (const auto& read : std::vector<std::function<void()>>{[this] { (void)SummarizeAnalytics(dataDir); },
                                                               [this] { (void)ReadGameHistory(dataDir); }}) {
        auto done = std::async(std::launch::async, read);
        const bool quick = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!quick) {
            // Here the close comes before the wait, the reverse of the writer's case: a reader
            // finishes only when the last writing end is closed.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);  // the reader sees the end of the pipe
            done.wait();
        }
        EXPECT_TRUE(quick) << "a reader waited for a writer of the pipe";
    }
}

// A folder in the log's place drops every event: the log says so once, then once every hundred
// events with the count, again after the file was written, and again for another reason.
TEST_F(AnalyticsTest, AFailingEventLogIsReportedOnceAndThenOnlyNowAndThen) {
    const std::string path = dataDir + "/" + AnalyticsLog::kFileName;
    // The inner folder keeps the outer one from being empty, so a plain remove cannot clear it out
    // of the way.
    std::filesystem::create_directories(path + "/inside");
    AnalyticsLog log(dataDir);
    profiletest::LogCapture captured;
    // Counts over all the text captured so far, so the expected 2, 3 and 4 below are running
    // totals.
    const auto lines = [&] {
        size_t n = 0;
        std::istringstream in(captured.Text());
        for (std::string line; std::getline(in, line);)
            n += line.find("analytics: " + path) != std::string::npos;
        return n;
    };
    // Of 150 drops, the first gives one line and the next hundred a second; the remaining 49 are
    // too few for a third.
    for (int i = 0; i < 150; ++i) log.Append({{"kind", "design"}, {"name", "event " + std::to_string(i)}});
    EXPECT_EQ(lines(), 2u) << captured.Text();
    EXPECT_TRUE(captured.Contains(path + " is not a file; the event is dropped"));
    EXPECT_TRUE(captured.Contains("100 events dropped since the last line")) << captured.Text();

    std::filesystem::remove_all(path);
    log.Append({{"kind", "design"}, {"name", "written"}});
    EXPECT_TRUE(captured.Contains(path + " is written again")) << captured.Text();
    // The third line is the "written again" message, which carries the same prefix and path.
    EXPECT_EQ(lines(), 3u);
    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/inside");
    log.Append({{"kind", "design"}, {"name", "dropped again"}});
    EXPECT_EQ(lines(), 4u) << "failing again after working is said at once";
}

TEST_F(AnalyticsTest, ALineCutOffByAnEarlierRunDoesNotSwallowTheNextEvent) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // Append runs. It has no line end: an event added straight after it would join it in one
    // unreadable line.
    std::ofstream(dataDir + "/" + AnalyticsLog::kFileName, std::ios::binary)
        << R"({"time":"2027-01-03T18:52)";
    AnalyticsLog(dataDir).Append({{"kind", "design"}, {"name", "Session_Start"}});
    std::vector<std::string> lines;
    std::ifstream in(dataDir + "/" + AnalyticsLog::kFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    // With exceptions off, a bad line parses to a discarded value, which fails the is_object check
    // and gets printed.
    const nlohmann::json e = nlohmann::json::parse(lines[1], nullptr, false);
    ASSERT_TRUE(e.is_object()) << lines[1];
    EXPECT_EQ(e["name"], "Session_Start");
}

// The statuses are sent as plain numbers here: 1 starts a game, 2 completes it and 3 ends it as a
// quit.
TEST_F(AnalyticsTest, SummaryCountsGamesFinishesAndGoldAndSkipsDamagedLines) {
    AnalyticsController& a = AddAnalytics();
    a.SendProgressionEvent(1, "New game", "Room 0", "Type Normal", -1);
    a.SendDesignEvent("End of round: Room 0: Type Normal: Finish Okey", -1);
    a.SendProgressionEvent(2, "User won", "Room 0", "Type Normal", -1);
    a.SendProgressionEvent(1, "New game", "Room 4", "Type Folding", -1);
    a.SendDesignEvent("End of round: Room 4: Type Folding: Finish Regular", -1);
    a.SendProgressionEvent(3, "Quit before completing", "Room 4", "Type Folding", -1);
    a.SendResourcesEvent(Flow::Source, "Gold", 150, "Ads", "Watch_Earn");
    a.SendResourcesEvent(Flow::Sink, "Gold", 1000, "Deck", "Deck_1");
    std::ofstream(dataDir + "/analytics.jsonl", std::ios::app) << "{broken\n";
    const nlohmann::ordered_json s = SummarizeAnalytics(dataDir);
    EXPECT_EQ(s["gamesStarted"], 2);
    EXPECT_EQ(s["gamesPerRoom"].dump(), R"({"0":1,"4":1})");
    // ordered_json keeps insertion order, so Normal comes before Folding; a sorted object would
    // turn them round.
    EXPECT_EQ(s["gamesPerType"].dump(), R"({"Normal":1,"Folding":1})");
    EXPECT_EQ(s["gamesWon"], 1);
    EXPECT_EQ(s["gamesLost"], 0);
    EXPECT_EQ(s["gamesQuit"], 1);
    EXPECT_EQ(s["finishTypes"].dump(), R"({"Okey":1,"Regular":1})");
    EXPECT_EQ(s["goldEarned"], 150);
    EXPECT_EQ(s["goldSpent"], 1000);
    EXPECT_EQ(s["skippedLines"], 1);
}

TEST_F(AnalyticsTest, SummarySkipsFieldsOfTheWrongTypeAndAmountsNoProfileHolds) {
    AnalyticsController& a = AddAnalytics();
    a.SendProgressionEvent(1, "New game", "Room 2", "Type Normal", -1);
    a.SendResourcesEvent(Flow::Source, "Gold", 150, "Ads", "Watch_Earn");
    {
        // The inner scope closes the stream, so all six lines are in the file before the summary
        // reads it.
        std::ofstream log(dataDir + "/analytics.jsonl", std::ios::app);
        log << R"({"kind":"design","name":5})"
            << "\n"
            << R"({"kind":"progression","status":"Start","prog1":"New game","prog2":7,"prog3":null})"
            << "\n"
            << R"({"kind":"progression","status":["Complete"],"prog1":"User won"})"
            << "\n"
            << R"({"kind":"resource","currency":"Gold","amount":1e300,"flow":"Source"})"
            << "\n"
            << R"({"kind":"resource","currency":"Gold","amount":-5,"flow":"Sink"})"
            << "\n"
            << R"({"kind":"resource","currency":{},"amount":5,"flow":"Source"})"
            << "\n";
    }
    const nlohmann::ordered_json s = SummarizeAnalytics(dataDir);
    EXPECT_EQ(s["gamesStarted"], 2);
    // The start whose room is the number 7 still counts as a game, but under "?", as its room is
    // not text of the expected form.
    EXPECT_EQ(s["gamesPerRoom"].dump(), R"({"2":1,"?":1})");
    EXPECT_EQ(s["gamesWon"], 0);
    EXPECT_EQ(s["goldEarned"], 150);
    EXPECT_EQ(s["goldSpent"], 0);
    // Only two of the six odd lines count as skipped; a field of the wrong type does not by itself
    // make a line skipped.
    EXPECT_EQ(s["skippedLines"], 2);
}

TEST_F(AnalyticsTest, AHeadlessAutoplayGameWritesTheGameEvents) {
    engine::Engine::Get().Shutdown();
    LaunchOptions::SetAutoplay(true);
    LaunchOptions::SetHeadless(true);
    RegisterScenes();
    engine::Engine::Get().LoadScene(SceneIndex::Game);
    ASSERT_NE(ProfileOwner::Inst(), nullptr);
    // Set before the first Tick, this fixes the game's length; the three "End of round" events and
    // the "rounds" field are checked against it.
    ProfileOwner::Inst()->PlayerData().CurrentRoundCount = 3;
    bool ended = false;
    // The limit is 36,000 ticks, ten minutes of play at 60 a second, so a game that never ends
    // fails at the assert instead of hanging.
    for (int frame = 0; frame < 60 * 60 * 10 && !ended; ++frame) {
        engine::Engine::Get().Tick();
        ended = ProfileOwner::Inst()->PlayerData().GamePlayed == 1;
    }
    ASSERT_TRUE(ended);
    Tick();
    const std::vector<nlohmann::json> e = Events();
    ASSERT_GE(e.size(), 6u);
    EXPECT_EQ(e[0]["name"], "Session_Start");
    EXPECT_EQ(e[1]["kind"], "progression");
    EXPECT_EQ(e[1]["status"], "Start");
    EXPECT_EQ(e[1]["prog1"], "New game");
    EXPECT_EQ(e[1]["prog2"], "Room 0");
    EXPECT_EQ(e[1]["prog3"], "Type Normal");
    int rounds = 0;
    // Skips the two opening and two closing events: with seven events, i runs over 2, 3 and 4.
    // Adding to i rather than subtracting from the unsigned size avoids wrapping round.
    for (size_t i = 2; i + 2 < e.size(); ++i) {
        const std::string name = e[i]["name"];
        EXPECT_EQ(name.rfind("End of round: Room 0: Type Normal: Finish ", 0), 0u) << name;
        ++rounds;
    }
    EXPECT_EQ(rounds, 3);
    const nlohmann::json& complete = e[e.size() - 2];
    const std::string result = complete["prog1"];
    EXPECT_TRUE(result == "User won" || result == "User lost") << result;
    EXPECT_EQ(complete["status"], "Complete");
    // Then the game's own line, with the gold the profile holds after it.
    const nlohmann::json& game = e.back();
    EXPECT_EQ(game["kind"], "game");
    EXPECT_EQ(game["room"], 0);
    EXPECT_EQ(game["type"], "Normal");
    // Ties the two closing events together: both must agree on who won.
    EXPECT_EQ(game["won"], result == "User won");
    EXPECT_EQ(game["rounds"], 3);
    EXPECT_EQ(game["gold"], ProfileOwner::Inst()->PlayerData().CurrentGold);
    LaunchOptions::SetHeadless(false);
}

}  // namespace
}  // namespace okey::servicestest
