/*
 * Turns reminders into systemd user timers by running systemctl and systemd-run, and can move that
 * work off the calling thread. SystemdNotificationScheduler builds the argument lists and runs
 * them through RunProgram, which blocks until the program ends. BackgroundNotificationScheduler
 * wraps another scheduler and queues its calls as jobs for one worker thread, which runs them in
 * the order they were posted. The caller and the worker share the queue, the availability answer
 * and the last failure under one mutex. During a replay the wrapper calls the inner scheduler
 * directly, and the systemd one neither adds nor cancels timers.
 */
#include "game/services/NotificationScheduler.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/InputEvents.h"
#include "game/services/WallClock.h"

extern char** environ;

namespace okey {

int RunProgram(const std::vector<std::string>& argv, std::string* output) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which outlive the spawn call; the cast only fits
    // the C signature, as posix_spawnp does not change the strings.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // If no pipe can be made, the program still runs with its stdout discarded, and output stays
    // as it was.
    if (output && pipe(pipeFds) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end before reading: while any write end is open, read never
    // reports the end of the data and the loop below would hang.
    if (pipeFds[1] >= 0) close(pipeFds[1]);
    if (rc != 0) {
        if (pipeFds[0] >= 0) close(pipeFds[0]);
        return -1;
    }
    // Reading to the end comes before waitpid, because a child that fills the pipe blocks until
    // someone reads, and would then never exit.
    if (pipeFds[0] >= 0) {
        char buf[4096];
        for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
            output->append(buf, static_cast<size_t>(n));
        close(pipeFds[0]);
    }
    int status = 0;
    // A signal can interrupt the wait; it is repeated so that the child is still reaped and its
    // status is valid.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status and gives -1, the same as one that never
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SystemdNotificationScheduler::SystemdNotificationScheduler(std::string unitPrefix)
    : prefix_(std::move(unitPrefix)) {}

bool SystemdNotificationScheduler::UserManagerAvailable() {
    std::string out;
    // The state word decides, not the exit status, which systemctl also makes non-zero for
    // "degraded". The comparisons test only the start of the output, since a newline follows the
    // word: "degraded\n" passes, "offline\n" does not.
    const int rc = RunProgram({"systemctl", "--user", "is-system-running"}, &out);
    // "degraded" still runs timers; only a manager that cannot be reached fails.
    return rc >= 0 &&
           (out.rfind("running", 0) == 0 || out.rfind("degraded", 0) == 0 || out.rfind("starting", 0) == 0);
}

bool SystemdNotificationScheduler::Available(std::string& why) {
    // The answer is kept as 0 or 1, so systemctl runs once per scheduler and a manager that starts
    // later is not noticed.
    if (available_ < 0) available_ = UserManagerAvailable() ? 1 : 0;
    if (available_ == 0) why = "no user service manager answers to systemctl --user";
    return available_ == 1;
}

bool SystemdNotificationScheduler::Schedule(const Reminder& reminder, std::string& error) {
    if (engine::InputEvents::Replaying()) {
        error = "a replay schedules no reminder";
        return false;
    }
    const std::string unit = UnitName(reminder.id);
    // The first "--" ends systemd-run's options and the second ends notify-send's, so a title
    // beginning with a dash is still taken as text. --collect unloads a unit even after it failed,
    // which frees its name for the next reminder. With the default prefix, the id "one-day" gives
    // the unit okey101-reminder-one-day.
    const std::vector<std::string> argv = {"systemd-run",
                                           "--user",
                                           "--quiet",
                                           "--collect",
                                           "--unit=" + unit,
                                           "--on-calendar=" + WallClock::LocalCalendar(reminder.fireAt),
                                           "--timer-property=AccuracySec=1min",
                                           "--",
                                           "notify-send",
                                           "--app-name=Okey 101",
                                           "--icon=" + reminder.largeIcon,
                                           "--",
                                           reminder.title,
                                           reminder.text};
    const int rc = RunProgram(argv);
    if (rc != 0) {
        error = rc < 0 ? "systemd-run could not be started"
                       : "systemd-run failed with status " + std::to_string(rc);
        return false;
    }
    scheduled_.push_back(unit);
    return true;
}

void SystemdNotificationScheduler::CancelAll() {
    if (engine::InputEvents::Replaying()) return;  // the player's own reminders stay
    // Both reminder kinds by name, whether this run or an earlier one scheduled them.
    std::vector<std::string> argv = {"systemctl", "--user", "stop", "--quiet"};
    for (const char* id : {"one-day", "two-days"}) argv.push_back(UnitName(id) + ".timer");
    for (const std::string& u : scheduled_) argv.push_back(u + ".timer");
    // The status is ignored: stopping a timer that is not loaded fails, which is normal when
    // nothing was scheduled.
    RunProgram(argv);
    scheduled_.clear();
}

std::vector<std::string> SystemdNotificationScheduler::ScheduledUnits() const {
    std::string out;
    RunProgram({"systemctl", "--user", "list-units", "--type=timer", "--all", "--no-legend", "--plain",
                prefix_ + "*"},
               &out);
    std::vector<std::string> units;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        // The first column is the unit name, here with its suffix, such as
        // okey101-reminder-one-day.timer; lines without the prefix are skipped.
        if (fields >> name && name.rfind(prefix_, 0) == 0) units.push_back(name);
    }
    return units;
}

// The mutex guards the queue, both flags, the availability answer and the failure text. inner
// needs no lock, as it is set before the first job starts the thread and is not changed
// afterwards.
struct BackgroundNotificationScheduler::Worker {
    std::shared_ptr<NotificationScheduler> inner;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::function<void()>> jobs;
    bool busy = false, stop = false;
    // The inner scheduler's availability once the worker asked, and the last failure it saw.
    std::optional<bool> available;
    std::string availableWhy, failure;
    std::condition_variable answered;
    std::thread thread;

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
            // The thread starts with the first job; checking under the lock keeps two callers from
            // both starting one.
            if (!thread.joinable()) thread = std::thread([this] { Run(); });
        }
        wake.notify_one();
    }
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            // stop alone does not end the loop: jobs still queued are run first.
            if (jobs.empty()) return;  // stopping with nothing left
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            // Jobs run without the lock, so callers can go on posting and a job can take the mutex
            // itself to store its result. A job must not throw, since an exception leaving the
            // thread ends the program.
            lock.unlock();
            job();
            lock.lock();
            busy = false;
            idle.notify_all();
        }
    }
    void Flush() {
        std::unique_lock lock(mutex);
        // An empty queue is not enough, because the last job may still be running; busy covers
        // that time. Calling this from a job would wait for itself.
        idle.wait(lock, [&] { return jobs.empty() && !busy; });
    }
};

BackgroundNotificationScheduler::BackgroundNotificationScheduler(std::shared_ptr<NotificationScheduler> inner)
    : worker_(std::make_unique<Worker>()) {
    worker_->inner = std::move(inner);
    // Jobs may hold this raw pointer because the destructor joins the thread before the Worker is
    // destroyed.
    Worker* w = worker_.get();
    w->Post([w] {
        std::string why;
        const bool available = w->inner->Available(why);
        // Locked only once the inner scheduler has answered; holding the mutex during that call
        // would keep Available from returning at its time limit.
        std::lock_guard lock(w->mutex);
        w->available = available;
        w->availableWhy = std::move(why);
        w->answered.notify_all();
    });
}

BackgroundNotificationScheduler::~BackgroundNotificationScheduler() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stop = true;
    }
    worker_->wake.notify_one();
    // Joining waits for the queued jobs, so a reminder scheduled just before shutdown is still
    // handed to the inner scheduler.
    if (worker_->thread.joinable()) worker_->thread.join();
}

void BackgroundNotificationScheduler::RegisterChannel(const NotificationChannel& channel) {
    worker_->Post([inner = worker_->inner, channel] { inner->RegisterChannel(channel); });
}

bool BackgroundNotificationScheduler::Schedule(const Reminder& reminder, std::string& error) {
    // A replay's refusal is immediate: it is answered here.
    if (engine::InputEvents::Replaying()) return worker_->inner->Schedule(reminder, error);
    Worker* w = worker_.get();
    // The reminder is copied, as the caller's object may be gone when the job runs. A refusal
    // arrives too late for the return value, so it is stored for Available to report.
    w->Post([w, reminder] {
        std::string why;
        if (!w->inner->Schedule(reminder, why)) {
            engine::Log::Warn("reminder {} not scheduled: {}", reminder.id, why);
            std::lock_guard lock(w->mutex);
            w->failure = why.empty() ? "the reminder could not be scheduled" : why;
        }
    });
    return true;
}

bool BackgroundNotificationScheduler::Available(std::string& why) {
    if (engine::InputEvents::Replaying()) return worker_->inner->Available(why);
    std::unique_lock lock(worker_->mutex);
    // The answer is asked for at start; a service manager that does not answer within two seconds
    // is taken as none.
    if (!worker_->answered.wait_for(lock, std::chrono::seconds(2),
                                    [&] { return worker_->available.has_value(); })) {
        why = "the user service manager did not answer in time";
        return false;
    }
    if (!*worker_->available) {
        why = worker_->availableWhy;
        return false;
    }
    if (!worker_->failure.empty()) {
        why = worker_->failure;
        return false;
    }
    return true;
}

void BackgroundNotificationScheduler::CancelAll() {
    if (engine::InputEvents::Replaying()) return worker_->inner->CancelAll();
    worker_->Post([inner = worker_->inner] { inner->CancelAll(); });
}

void BackgroundNotificationScheduler::Flush() {
    worker_->Flush();
}

}  // namespace okey
