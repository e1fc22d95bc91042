/*
 * Cancels and schedules the app's return reminders. Start, OnNotificationsEnabled and
 * RescheduleNotifications lead to CheckNotifications, which asks the scheduler whether it can work
 * here and then sends both reminders through Send. Send throws when the scheduler refuses, and
 * CheckNotifications turns that into a log line and a false result. The controllers share one
 * scheduler, made at its first use, and one record of past failures that lasts until SetScheduler
 * replaces the scheduler.
 */
#include "game/services/NotificationController.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "game/localization/LocalizationManager.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/WallClock.h"

namespace okey {
namespace {

// Empty until Scheduler() fills it; returned by reference so that Scheduler() and SetScheduler can
// assign to it.
std::shared_ptr<NotificationScheduler>& SharedScheduler() {
    static std::shared_ptr<NotificationScheduler> scheduler;
    return scheduler;
}

// What this run has learnt about the scheduler in use (reset with it).
struct SchedulingState {
    // Written by CheckNotifications and read by RemindersAvailable, which answers false while it
    // is set.
    bool lastFailed = false;
    bool unavailableLogged = false;
    engine::Log::RepeatedFailure failures;
};

SchedulingState& State() {
    static SchedulingState state;
    return state;
}

const NotificationChannel kChannel{"channel_id", "Default Channel", "Generic notifications", 3};

// Without a profile store the answer is false, so nothing is scheduled before a profile exists.
bool RemindersOn() {
    const ProfileOwner* store = ProfileOwner::Inst();
    return store && store->PlayerData().SendNotification;
}

}  // namespace

NotificationScheduler& NotificationController::Scheduler() {
    // The desktop's programs run on a worker: the menu's first frame does not wait for them. Where
    // the program has no threads of its own (the browser) nor programs to start, the scheduler
    // is asked directly: it answers at once that there are no reminders.
    if (!SharedScheduler()) {
        auto systemd = std::make_shared<SystemdNotificationScheduler>();
        if constexpr (engine::kThreadsAvailable)
            SharedScheduler() = std::make_shared<BackgroundNotificationScheduler>(std::move(systemd));
        else
            SharedScheduler() = std::move(systemd);
    }
    return *SharedScheduler();
}

// A null scheduler makes the next Scheduler() call build the default one. The record is cleared
// too, since it describes the scheduler just replaced.
void NotificationController::SetScheduler(std::shared_ptr<NotificationScheduler> scheduler) {
    SharedScheduler() = std::move(scheduler);
    State().lastFailed = false;
    State().unavailableLogged = false;
    State().failures.Recovered();
}

bool NotificationController::RemindersAvailable() {
    std::string why;
    return !State().lastFailed && Scheduler().Available(why);
}

void NotificationController::Start() {
    // Cancelling comes before the setting is looked at, so reminders left by an earlier run go
    // away even when reminders are now off.
    Scheduler().CancelAll();
    if (!RemindersOn()) return;
    Scheduler().RegisterChannel(kChannel);
    CheckNotifications();
}

bool NotificationController::CheckNotifications() {
    SchedulingState& state = State();
    std::string why;
    if (!Scheduler().Available(why)) {
        state.lastFailed = true;
        if (!state.unavailableLogged)
            engine::Log::Info("reminders are not available on this system ({}); none are scheduled", why);
        state.unavailableLogged = true;
        return false;
    }
    try {
        SendNotificationOneDay();
        SendNotificationTwoDays();
    } catch (const std::exception& e) {
        state.lastFailed = true;
        // LineFor gives a line only when this failure is to be logged, so a repeated reason does
        // not fill the log.
        if (std::optional<std::string> line =
                state.failures.LineFor(e.what(), std::string("Time exception caught: ") + e.what()))
            engine::Log::Warn("{}", *line);
        return false;
    }
    if (state.failures.Recovered()) engine::Log::Info("reminders are scheduled again");
    state.lastFailed = false;
    return true;
}

void NotificationController::Send(const char* id, const char* titleKey, int days) {
    Reminder r;
    r.id = id;
    r.channelId = kChannel.id;
    r.title = LocalizationManager::GetLocalizedText(titleKey, LocalizationManager::TextType::NORMAL);
    r.text = LocalizationManager::GetLocalizedText("Notif_Long", LocalizationManager::TextType::NORMAL);
    r.smallIcon = "icon_0";
    r.largeIcon = "icon_1";
    // Counts whole 24-hour spans, not calendar days: days = 2 gives 48 hours from now, so the
    // local hour can shift when daylight saving changes.
    r.fireAt = WallClock::Now() + std::chrono::hours(24 * days);
    std::string error;
    if (!Scheduler().Schedule(r, error))
        throw std::runtime_error("reminder " + r.id + " not scheduled: " + error);
}

void NotificationController::SendNotificationOneDay() {
    Send("one-day", "Notif_Short_Title", 1);
}

void NotificationController::SendNotificationTwoDays() {
    Send("two-days", "Notif_Long_Title", 2);
}

void NotificationController::OnNotificationsCancelled() {
    Scheduler().CancelAll();
}

void NotificationController::OnNotificationsEnabled() {
    CheckNotifications();
}

void NotificationController::RescheduleNotifications() {
    // The timer names are fixed per reminder kind, so the old timers have to go before the same
    // names are scheduled again.
    Scheduler().CancelAll();
    if (RemindersOn()) CheckNotifications();
}

}  // namespace okey
