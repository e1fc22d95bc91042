// Reminders against a recording scheduler, and once against the user's systemd where one runs.
#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "ServicesFixture.h"
#include "game/services/NotificationController.h"

namespace okey::servicestest {
namespace {

// Drives NotificationController through a scheduler handed to its static SetScheduler and checks
// which reminders end up there. The fixture installs a new recording fake before each test,
// EnterMenu gives a controller one frame in the scene, and the tests read back the fake's plain
// vectors. Fire times compare exactly because the wall clock is the fixture's `now`. Two tests
// replace the fake: one puts a background wrapper around a slow fake, the other uses real systemd
// timers and skips itself where no user manager runs.
class RecordingScheduler : public NotificationScheduler {
  public:
    void RegisterChannel(const NotificationChannel& c) override { channels.push_back(c.id); }
    bool Schedule(const Reminder& r, std::string& error) override {
        if (fail) {
            error = "no user service manager";
            return false;
        }
        scheduled.push_back(r);
        return true;
    }
    // Empties `scheduled` but leaves `channels` alone, so after two entries the reminders are
    // those of the second while the channel list still shows both registrations.
    void CancelAll() override {
        ++cancels;
        scheduled.clear();
    }
    // Independent of `fail`: a scheduler can be available and still refuse each reminder, and the
    // log level test needs both cases apart. `why` is written only when the answer is no.
    bool Available(std::string& why) override {
        if (!unavailable) return true;
        why = "no user service manager answers";
        return false;
    }
    std::vector<Reminder> scheduled;
    std::vector<std::string> channels;
    int cancels = 0;
    bool fail = false;
    bool unavailable = false;
};

// The lines logged while it lives, each as "<level> <text>".
class LevelLog {
  public:
    LevelLog() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(text_)) {
        sink_->set_pattern("%l %v");
        // The old level is read before it is overwritten, so the destructor can put it back.
        previous_ = spdlog::default_logger()->level();
        spdlog::default_logger()->sinks().push_back(sink_);
        spdlog::set_level(spdlog::level::info);
    }
    // Removes its own sink by pointer and leaves the others. Two of these may overlap if they end
    // in reverse order: the inner one restores info, the outer one the level from before both.
    ~LevelLog() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        spdlog::set_level(previous_);
    }
    LevelLog(const LevelLog&) = delete;
    LevelLog& operator=(const LevelLog&) = delete;
    // Splits what has been logged so far. The newline after the last message gives no empty entry,
    // because getline then finds nothing more to read.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(text_.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

  private:
    // Must stay declared before `sink_`, which keeps a reference to it: members are built in this
    // order and destroyed in the reverse one.
    std::ostringstream text_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
    spdlog::level::level_enum previous_;
};

class NotificationTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        scheduler = std::make_shared<RecordingScheduler>();
        NotificationController::SetScheduler(scheduler);
    }
    void TearDown() override {
        // The scheduler is static state of the controller, so without this call the fake would
        // stay installed after its test.
        NotificationController::SetScheduler(nullptr);
        ServicesTest::TearDown();
    }
    // One entry into the menu: the controller's first frame.
    void EnterMenu() {
        auto& o = Scene().Create("Notifications");
        o.AddComponent<NotificationController>();
        Tick();
        o.Destroy();
        Tick();
    }
    std::shared_ptr<RecordingScheduler> scheduler;
};

TEST_F(NotificationTest, RemindersOffCancelAllAndScheduleNone) {
    // A reminder is already waiting, so the empty list at the end proves the cancelling and not
    // merely that nothing was added.
    scheduler->scheduled.push_back({});
    Profile().SendNotification = false;
    EnterMenu();
    EXPECT_EQ(scheduler->cancels, 1);
    EXPECT_TRUE(scheduler->scheduled.empty());
}

TEST_F(NotificationTest, EnteringTwiceLeavesTwoRemindersFromTheSecondEntry) {
    EnterMenu();
    // Clock and language both change between the entries, so leftovers of the first would show:
    // its one-day reminder fires 24 hours after the start, the second entry's 25 hours after it.
    now += std::chrono::hours(1);
    engine::Platform::SetSystemLanguage("tr-TR");
    LocalizationManager::Reset();
    EnterMenu();
    ASSERT_EQ(scheduler->scheduled.size(), 2u);
    const Reminder& one = scheduler->scheduled[0];
    const Reminder& two = scheduler->scheduled[1];
    EXPECT_EQ(one.fireAt, now + std::chrono::hours(24));
    EXPECT_EQ(two.fireAt, now + std::chrono::hours(48));
    EXPECT_EQ(one.channelId, "channel_id");
    EXPECT_EQ(scheduler->channels, (std::vector<std::string>{"channel_id", "channel_id"}));
    // Texts in the device language when scheduled.
    EXPECT_EQ(one.title, LocalizationManager::GetLocalizedText("Notif_Short_Title",
                                                               LocalizationManager::TextType::NORMAL));
    EXPECT_EQ(two.title, LocalizationManager::GetLocalizedText("Notif_Long_Title",
                                                               LocalizationManager::TextType::NORMAL));
    // The literal pins the language. The comparisons with GetLocalizedText alone would also hold
    // if both sides were still in English.
    EXPECT_EQ(one.title, "Masan seni bekliyor!");
    EXPECT_EQ(one.smallIcon, "icon_0");
    EXPECT_EQ(one.largeIcon, "icon_1");
}

TEST_F(NotificationTest, ASchedulingFailureIsCaughtAndTheToggleCallsWork) {
    scheduler->fail = true;
    EnterMenu();  // logs "Time exception caught: ..." and goes on
    EXPECT_TRUE(scheduler->scheduled.empty());
    scheduler->fail = false;
    // This controller belongs to no scene object, so the toggle calls have to work without one.
    NotificationController c;
    c.OnNotificationsEnabled();
    EXPECT_EQ(scheduler->scheduled.size(), 2u);
    // The fake only appends, so scheduling again without cancelling first would leave four
    // reminders here.
    c.RescheduleNotifications();
    EXPECT_EQ(scheduler->scheduled.size(), 2u);
    c.OnNotificationsCancelled();
    EXPECT_TRUE(scheduler->scheduled.empty());
    Profile().SendNotification = false;
    c.RescheduleNotifications();
    EXPECT_TRUE(scheduler->scheduled.empty());
}

TEST_F(NotificationTest, ASystemWithoutRemindersIsNormalAndSaidOnceAtInfoLevel) {
    scheduler->unavailable = true;
    LevelLog log;
    EnterMenu();
    EnterMenu();
    EXPECT_TRUE(scheduler->scheduled.empty());
    EXPECT_FALSE(NotificationController::RemindersAvailable());
    std::vector<std::string> reminderLines;
    // Picks up exception lines too, so the single expected line also shows that an unavailable
    // system is not reported as a failure.
    for (const std::string& line : log.Lines())
        if (line.find("reminder") != std::string::npos || line.find("Time exception") != std::string::npos)
            reminderLines.push_back(line);
    EXPECT_EQ(reminderLines, (std::vector<std::string>{
                                 "info reminders are not available on this system (no user service manager "
                                 "answers); none are scheduled"}));

    // A failure of a system that has the facility is a warning, once however often it repeats.
    scheduler->unavailable = false;
    scheduler->fail = true;
    LevelLog failures;
    EnterMenu();
    EnterMenu();
    std::vector<std::string> warned;
    for (const std::string& line : failures.Lines())
        if (line.find("Time exception caught") != std::string::npos) warned.push_back(line);
    ASSERT_EQ(warned.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test: 0
    // when the line begins with the level, npos otherwise.
    EXPECT_EQ(warned[0].rfind("warning ", 0), 0u) << warned[0];
    EXPECT_FALSE(NotificationController::RemindersAvailable());
    scheduler->fail = false;
    NotificationController c;
    // Availability is asked through a static method and outlives each controller: the failed
    // entries left it false, and this check with a working scheduler turns it true again.
    EXPECT_TRUE(c.CheckNotifications());
    EXPECT_TRUE(NotificationController::RemindersAvailable());
}

// The desktop scheduler's programs run on a worker: the menu's frame hands the calls over and goes
// on; they run there in the order made, and a failure is only logged.
TEST_F(NotificationTest, TheBackgroundSchedulerRunsTheCallsInOrderOffTheMainThread) {
    // Each call sleeps 30 ms before it records its thread. Two reminders run on the menu's frame
    // would take at least 60 ms, and even one would break the 30 ms limit below.
    struct Slow : RecordingScheduler {
        bool Schedule(const Reminder& r, std::string& error) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            threads.push_back(std::this_thread::get_id());
            return RecordingScheduler::Schedule(r, error);
        }
        std::vector<std::thread::id> threads;
    };
    auto slow = std::make_shared<Slow>();
    auto background = std::make_shared<BackgroundNotificationScheduler>(slow);
    NotificationController::SetScheduler(background);
    const auto start = std::chrono::steady_clock::now();
    EnterMenu();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    // The fake has no lock, so its vectors may be read, and `fail` changed, only once Flush has
    // waited for the worker to finish the queue.
    background->Flush();
    ASSERT_EQ(slow->scheduled.size(), 2u);
    EXPECT_EQ(slow->scheduled[0].id, "one-day");
    EXPECT_EQ(slow->scheduled[1].id, "two-days");
    EXPECT_EQ(slow->cancels, 1);
    EXPECT_EQ(slow->channels.size(), 1u);
    for (const std::thread::id& id : slow->threads) EXPECT_NE(id, std::this_thread::get_id());
    slow->fail = true;
    std::string error;
    EXPECT_TRUE(background->Schedule({}, error));  // queued; the worker logs the failure
    background->Flush();
    EXPECT_EQ(slow->scheduled.size(), 2u);
    // A reminder the worker could not schedule makes the switch say so, as a direct failure does.
    std::string why;
    // The inner fake's `unavailable` is still false here, so this answer comes from the failed
    // call that the worker remembered.
    EXPECT_FALSE(background->Available(why));
    EXPECT_FALSE(why.empty());

    // The inner scheduler's own "not on this system" comes through, asked on the worker.
    auto none = std::make_shared<RecordingScheduler>();
    none->unavailable = true;
    BackgroundNotificationScheduler absent(none);
    why.clear();
    EXPECT_FALSE(absent.Available(why));
    EXPECT_FALSE(why.empty());
    auto fine = std::make_shared<RecordingScheduler>();
    BackgroundNotificationScheduler present(fine);
    EXPECT_TRUE(present.Available(why));
}

TEST_F(NotificationTest, RealUserTimersAreScheduledAndCancelledByName) {
    if (!SystemdNotificationScheduler::UserManagerAvailable())
        GTEST_SKIP() << "no user systemd runs here (systemctl --user is-system-running fails)";
    auto real =
        std::make_shared<SystemdNotificationScheduler>("okey101-test-" + std::to_string(getpid()) + "-");
    NotificationController::SetScheduler(real);
    EnterMenu();
    EnterMenu();
    EXPECT_EQ(real->ScheduledUnits().size(), 2u);
    // Real timers live in the user's systemd and not in this process, so the test has to take them
    // back itself. The check before it is an EXPECT, so a wrong count does not skip this step.
    real->CancelAll();
    EXPECT_TRUE(real->ScheduledUnits().empty());
}

}  // namespace
}  // namespace okey::servicestest
