#pragma once
// The cloud panel of the settings screen: the sign-in form and button, and, once signed in, the
// save, load and sign-out buttons. The panel shows either the sign-in button or the save/load
// panel, never both. Results come back on the main thread through the progress overlay.
//
// The sign-in form chooses the provider (a sync folder, or a WebDAV server with user name and
// app password; the password field is masked and emptied as soon as it is read).
//
// Where the platform exchanges files with the player (the browser), the panel offers the profile
// as a file instead of the sign-in form, whose providers a web page cannot reach: Export offers
// playerInfo.dat as it is stored, Import opens the file picker and reads the chosen file as every
// profile load does. A file that does not read is refused with its reason and changes nothing;
// one that reads is asked about and then replaces the profile as a cloud load does (the replaced
// profile kept beside it), and the menu is built again.
//
// After a successful load and after a sign-out the menu is built again so every screen shows the
// adopted profile: through the menu reloader, which loads the menu scene unless the menu installs
// another one (SetMenuReloader).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/CloudProvider.h"
#include "game/services/CloudSettings.h"

namespace engine {
class FileChoice;
class InputField;
class SceneObject;
class Text;
}  // namespace engine

namespace okey {

class ProgressScreen;

// What the question before a replacement tells of a profile.
struct PlayerSaveDataSummary {
    int level = 0;
    int gamesPlayed = 0;
    std::int64_t gold = 0;
};

// The signed-in panel's lines: "Sync folder: /home/…/okey101" or "WebDAV server: user @ https://…",
// and "Last backup: 2027-01-03 16:20" (local time), or that a backup was loaded whose time is not
// known, or that the cloud holds one of unknown time, or that there is none yet.
std::string CloudAccountLine(const CloudSettings& settings);
std::string CloudLastBackupLine(std::optional<std::int64_t> lastBackupUnix,
                                bool loadedBackupOfUnknownTime = false, bool backupInCloud = false);
// The offer of a kept copy: "A backup from 2027-01-03 16:20 with 20 games is kept: load it?".
std::string CloudKeptOfferLine(std::optional<std::int64_t> madeUnix, int gamesPlayed);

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
    // Signed in: the offer of the kept copy with the most games played, when it has more than the
    // live profile (its line and its button).
    engine::SceneObject* KeptRow = nullptr;
    engine::Text* KeptText = nullptr;
    // The question asked before a backup replaces the live profile, with its yes and no buttons.
    engine::SceneObject* ConfirmPopUp = nullptr;
    engine::Text* ConfirmText = nullptr;
    // The browser's Export and Import buttons with their line, in place of the sign-in form.
    engine::SceneObject* FileGroup = nullptr;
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
    // The kept copy offered: asks, then loads it.
    void OnLoadKept();
    // The profile as a file (shown only where FileTransfer::Available()).
    void OnExportProfile();
    void OnImportProfile();
    // The answer to the question before a replacement.
    void OnConfirm(bool yes);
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
    // Asks the cloud what it holds (the backup's time, kept copies) and shows it.
    void SurveyCloud();
    void ShowKept();
    // Asks before `backup` replaces the live profile (the question's key names what it is); a yes
    // shows the loading overlay when showLoading.
    void Ask(const PlayerSaveDataSummary& backup, std::function<void(bool)> answer,
             const char* questionKey = "Cloud_Load_Confirm", bool showLoading = true);
    void ReceiveImport(const engine::FileChoice& choice);
    void ShowResult(const std::string& message, bool ok);
    void ShowLoadResult(int outcome, bool accountChanged);

    CloudSettings::Provider formProvider_ = CloudSettings::Provider::Folder;
    // Results may arrive after this panel's scene is gone (the helper lives on); they then do nothing.
    std::function<void(bool)> WhileAlive(std::function<void(bool)> f) const;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<bool> shownSignedIn_;
    std::optional<std::optional<std::int64_t>> shownLastBackup_;
    bool shownLoadedUnknown_ = false;
    bool busy_ = false;
    // The last survey of the cloud (signed in), and the kept copy offered from it.
    bool cloudHoldsBackup_ = false;
    std::optional<std::int64_t> cloudBackupUnix_;
    std::vector<CloudKeptCopy> keptCopies_;
    std::optional<CloudKeptCopy> offered_;
    std::vector<CloudBytes> declined_;  // kept copies the player chose not to load here
    std::function<void(bool)> pendingAnswer_;
    bool pendingShowsLoading_ = true;
    // The file picker's answer while one is open (a later press opens a new one instead).
    std::shared_ptr<engine::FileChoice> importChoice_;
};

}  // namespace okey
