#pragma once
// The cloud panel of the settings screen: the sign-in form and button, and, once signed in, the
// save, load and sign-out buttons. The panel shows either the sign-in button or the save/load
// panel, never both. Results come back on the main thread through the progress overlay.
//
// The sign-in form chooses the provider (a sync folder, or a WebDAV server with user name and
// app password; the password field is masked and emptied as soon as it is read).
//
// After a successful load and after a sign-out the menu is built again so every screen shows the
// adopted profile: through the menu reloader, which loads the menu scene unless the menu installs
// another one (SetMenuReloader).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/services/CloudSettings.h"

namespace engine {
class InputField;
class SceneObject;
class Text;
}  // namespace engine

namespace okey {

class ProgressScreen;

// The signed-in panel's lines: "Sync folder: /home/…/okey101" or "WebDAV server: user @ https://…",
// and "Last backup: 2027-01-03 16:20" (local time), or that a backup was loaded whose time is not
// known, or that there is none yet.
std::string CloudAccountLine(const CloudSettings& settings);
std::string CloudLastBackupLine(std::optional<std::int64_t> lastBackupUnix,
                                bool loadedBackupOfUnknownTime = false);

class CloudController : public engine::Component {
  public:
    // Set by the builder (the editor's part).
    ProgressScreen* ProgressScreenController = nullptr;
    engine::SceneObject* SignInButton = nullptr;
    engine::SceneObject* LoadSavePanel = nullptr;
    // The sign-in form: the provider switch's label, the folder group and the WebDAV group.
    engine::SceneObject* SignInForm = nullptr;
    engine::Text* ProviderText = nullptr;
    engine::SceneObject* FolderGroup = nullptr;
    engine::SceneObject* WebDavGroup = nullptr;
    engine::InputField* FolderField = nullptr;
    engine::InputField* UrlField = nullptr;
    engine::InputField* UserField = nullptr;
    engine::InputField* PasswordField = nullptr;
    // Signed in: where the profile is backed up (the folder, or the user and the server; never a
    // secret) and when it was last saved there.
    engine::Text* AccountText = nullptr;
    engine::Text* LastBackupText = nullptr;
    // Shows this panel (the menu opens its pop-up); the reminder's button uses it when the form
    // names no folder or server yet, so that the player can choose one instead of a failed sign-in.
    std::function<void()> OpenPanel;

    void Start() override;
    void Update() override;
    void OnDestroy() override { *alive_ = false; }

    void OnSignIn();
    void OnCloudSave();
    void OnCloudLoad();
    void OnSignOut();
    void OnSaveAfterReminder();
    void EnableSignButtons();
    // The provider switch of the form: sync folder <-> WebDAV server.
    void OnProviderPressed();

    // What rebuilds the menu after a load or a sign-out; empty restores the default (load the menu
    // scene).
    static void SetMenuReloader(std::function<void()> reloader);
    static void ReloadMenu();

  private:
    // Signs in from the form; the sign-in button's design event goes out on the result when sendEvent.
    void SignInThen(std::function<void()> onSuccess, bool sendEvent);
    // The form's choice applied to the helper (its password taken out of the field).
    void ApplyForm();
    // The form's chosen provider has no folder or server address to sign in with.
    bool FormNamesNoPlace() const;
    void ShowProvider();
    void ShowLastBackup();

    CloudSettings::Provider formProvider_ = CloudSettings::Provider::Folder;
    // Results may arrive after this panel's scene is gone (the helper lives on); they then do nothing.
    std::function<void(bool)> WhileAlive(std::function<void(bool)> f) const;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<bool> shownSignedIn_;
    std::optional<std::optional<std::int64_t>> shownLastBackup_;
    bool shownLoadedUnknown_ = false;
    bool busy_ = false;
};

}  // namespace okey
