#pragma once
// The return reminders: on the menu's first frame every scheduled reminder of the app is
// cancelled and, while the profile's SendNotification is on, two are scheduled again, one and two
// days from now, with titles and texts in the device language. A system without the facility (no
// user service manager) is normal: that is logged once per run, at info level, and nothing is
// scheduled; a scheduling failure is logged once per reason.
#include <memory>

#include "engine/core/Component.h"
#include "game/services/NotificationScheduler.h"

namespace okey {

class NotificationController : public engine::Component {
  public:
    void Start() override;

    // True when both reminders were scheduled.
    bool CheckNotifications();
    void SendNotificationOneDay();
    void SendNotificationTwoDays();
    void OnNotificationsCancelled();
    void OnNotificationsEnabled();
    void RescheduleNotifications();

    // The scheduler every controller uses (default: systemd user timers).
    static NotificationScheduler& Scheduler();
    static void SetScheduler(std::shared_ptr<NotificationScheduler> scheduler);
    // Whether reminders can be scheduled here: the scheduler's own answer, and false after this
    // run's last scheduling attempt failed (until one succeeds).
    static bool RemindersAvailable();

  private:
    void Send(const char* id, const char* titleKey, int days);
};

}  // namespace okey
