#pragma once
// Builders of the cloud backup's screens, playing the editor's part: the cloud panel for the
// settings screen, the progress overlay and the backup reminder pop-up. Each builds under a parent
// UI object (a canvas, or a panel of the settings screen) and wires its references.
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

class BackupReminder;
class CloudController;
class ProgressScreen;

// A full-screen overlay (hidden) with the loading, success and failure icons and the message.
// Build it on a canvas drawn above the menu's.
ProgressScreen& BuildProgressScreen(engine::Scene& scene, engine::SceneObject* canvas);
// The panel (560 x 380 canvas units, centred in `parent`): title, sign-in form and button (or,
// where the platform exchanges files, the profile's Export and Import buttons), and the save /
// load / sign-out buttons with the account's id.
CloudController& BuildCloudPanel(engine::Scene& scene, engine::SceneObject* parent, ProgressScreen& progress);
// The reminder pop-up (hidden until its rule says so), wired to the panel's controller.
BackupReminder& BuildBackupReminder(engine::Scene& scene, engine::SceneObject* canvas,
                                    CloudController& cloud);

// A scene with only these three on a plain background, and a CloudWorker and ProfileOwner
// when none is live: for tests and for looking at them.
void BuildCloudPreviewScene(engine::Scene& scene);

}  // namespace okey
