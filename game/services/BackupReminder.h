#pragma once
// The pop-up that reminds the player to back the profile up. It shows when the menu opens after a
// game that raised the level (the level is higher than when the reminder last looked) while the
// last successful backup is older than seven days, or there has been none. Its button runs
// CloudController::OnSaveAfterReminder; its close button only hides it.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace okey {

class CloudController;

class BackupReminder : public engine::Component {
  public:
    static constexpr std::int64_t kBackupAgeSeconds = 7 * 24 * 3600;

    // Set by the builder.
    engine::SceneObject* PopUp = nullptr;
    CloudController* Cloud = nullptr;

    // Decides once, on the menu's first frame, and remembers the level it saw.
    void Start() override;
    void OnSavePressed();
    void OnClosePressed();

    // The rule alone: whether a menu opening at `level` shows the reminder.
    static bool ShouldRemind(int level, std::optional<int> lastSeenLevel,
                             std::optional<std::int64_t> lastBackup, std::int64_t now);
};

}  // namespace okey
