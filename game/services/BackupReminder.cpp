/*
 * Decides once, at Start, whether to show a pop-up suggesting a cloud backup, by comparing the
 * profile's level with the one noted in the cloud settings.
 */
#include "game/services/BackupReminder.h"

#include "engine/core/SceneObject.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/CloudController.h"
#include "game/services/CloudWorker.h"

namespace okey {

bool BackupReminder::ShouldRemind(int level, std::optional<int> lastSeenLevel,
                                  std::optional<std::int64_t> lastBackup, std::int64_t now) {
    // The first look only notes the level: there was no game since.
    if (!lastSeenLevel || level <= *lastSeenLevel) return false;
    // No backup counts as too old, while one aged exactly kBackupAgeSeconds does not. Going from
    // level 4 to 5 without a backup therefore reminds.
    return !lastBackup || now - *lastBackup > kBackupAgeSeconds;
}

void BackupReminder::Start() {
    if (PopUp) PopUp->SetActive(false);
    CloudWorker* helper = CloudWorker::Instance();
    ProfileOwner* profile = ProfileOwner::Inst();
    if (!helper || !profile) return;
    CloudSettings& settings = helper->MutableSettings();
    const int level = profile->PlayerData().Level;
    const bool remind =
        ShouldRemind(level, settings.reminderLevel, settings.lastBackupUnix, CloudClock::NowUnix());
    // Runs after the decision, which needs the old level. Noting a changed level even without a
    // reminder means the next one needs a further rise.
    if (settings.reminderLevel != level) {
        settings.reminderLevel = level;
        helper->PersistSettings();
    }
    if (remind && PopUp) PopUp->SetActive(true);
}

void BackupReminder::OnSavePressed() {
    if (PopUp) PopUp->SetActive(false);
    if (Cloud) Cloud->OnSaveAfterReminder();
}

void BackupReminder::OnClosePressed() {
    if (PopUp) PopUp->SetActive(false);
}

}  // namespace okey
