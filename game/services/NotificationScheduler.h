#pragma once
// Where reminders are scheduled. The desktop one makes each reminder a transient systemd user
// timer (systemd-run --user) that runs notify-send; both programs are started with an argument
// list, never through a shell. Tests use a scheduler that records.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace okey {

struct NotificationChannel {
    std::string id, name, description;
    int importance = 3;
};

struct Reminder {
    std::string id;  // unique per reminder kind; names the timer unit
    std::string channelId, title, text, smallIcon, largeIcon;
    std::chrono::system_clock::time_point fireAt;
};

class NotificationScheduler {
  public:
    virtual ~NotificationScheduler() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // False when the reminder could not be scheduled (error says why).
    virtual bool Schedule(const Reminder& reminder, std::string& error) = 0;
    virtual void CancelAll() = 0;
    // Whether reminders can be scheduled on this system at all; false with the reason when not
    // (a normal state on a desktop without the facility, not a failure).
    virtual bool Available(std::string& why) {
        (void)why;
        return true;
    }
};

class SystemdNotificationScheduler : public NotificationScheduler {
  public:
    // unitPrefix names this app's timer units, so cancelling touches no other timer.
    explicit SystemdNotificationScheduler(std::string unitPrefix = "okey101-reminder-");
    void RegisterChannel(const NotificationChannel&) override {}
    bool Schedule(const Reminder& reminder, std::string& error) override;
    void CancelAll() override;
    // A user service manager answers; asked once per scheduler.
    bool Available(std::string& why) override;
    // Whether a user service manager answers (systemctl --user is-system-running).
    static bool UserManagerAvailable();
    // The unit names of this prefix that are loaded now (systemctl --user list-timers).
    std::vector<std::string> ScheduledUnits() const;
    std::string UnitName(const std::string& reminderId) const { return prefix_ + reminderId; }

  private:
    std::string prefix_;
    std::vector<std::string> scheduled_;
    int available_ = -1;  // unknown until asked
};

// Hands another scheduler's calls to a worker thread, in order, so that the programs the desktop
// one starts (20-60 ms each, more where no user service manager answers) never hold up a frame.
// Schedule answers true once the reminder is queued; a failure is logged by the worker. Flush waits
// until every call made so far has run (tests, and the destructor).
class BackgroundNotificationScheduler : public NotificationScheduler {
  public:
    explicit BackgroundNotificationScheduler(std::shared_ptr<NotificationScheduler> inner);
    ~BackgroundNotificationScheduler() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    bool Schedule(const Reminder& reminder, std::string& error) override;
    void CancelAll() override;
    // The inner scheduler's answer, asked on the worker as soon as this is made (so that the menu
    // rarely waits for it), or false with the reason of a reminder the worker could not schedule.
    bool Available(std::string& why) override;
    void Flush();

  private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

// Runs a program with an argument list (PATH lookup, no shell); returns its exit status, or -1
// when it could not be started. stdout is captured into output when given.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

}  // namespace okey
