#include "game/services/CloudController.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/flow/SceneIndex.h"
#include "game/localization/LocalizationManager.h"
#include "game/profile/UltimateScript.h"
#include "game/services/AnalyticsController.h"
#include "game/services/GameServiceHelper.h"
#include "game/services/ProgressScreen.h"
#include "game/services/WallClock.h"

namespace okey {
namespace {

std::function<void()>& MenuReloader() {
    static std::function<void()> reloader;
    return reloader;
}

void DesignEvent(const std::string& name) {
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SendDesignEvent(name, -1);
}

void SetActive(engine::SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}

std::string Localized(const char* key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

}  // namespace

void CloudController::SetMenuReloader(std::function<void()> reloader) {
    MenuReloader() = std::move(reloader);
}

void CloudController::ReloadMenu() {
    if (MenuReloader())
        MenuReloader()();
    else
        engine::Engine::Get().LoadScene(SceneIndex::Menu);
}

std::function<void(bool)> CloudController::WhileAlive(std::function<void(bool)> f) const {
    return [alive = alive_, f = std::move(f)](bool ok) {
        if (*alive) f(ok);
    };
}

void CloudController::Start() {
    if (GameServiceHelper* helper = GameServiceHelper::Instance()) {
        const CloudSettings& s = helper->Settings();
        formProvider_ = s.provider;
        if (FolderField) FolderField->SetText(s.folder);
        if (UrlField) UrlField->SetText(s.webdavUrl);
        if (UserField) UserField->SetText(s.webdavUser);
    }
    ShowProvider();
    EnableSignButtons();
}

void CloudController::Update() {
    // A quiet sign-in at start may complete after the panel was built.
    GameServiceHelper* helper = GameServiceHelper::Instance();
    if (!busy_ && helper && shownSignedIn_ != helper->IsAlreadySignIn()) EnableSignButtons();
    // A save (from this panel or from the reminder) records a new backup time.
    if (helper && shownSignedIn_ == true &&
        (shownLastBackup_ != helper->Settings().lastBackupUnix ||
         shownLoadedUnknown_ != helper->LoadedBackupOfUnknownTime()))
        ShowLastBackup();
}

std::string CloudAccountLine(const CloudSettings& settings) {
    if (settings.provider == CloudSettings::Provider::WebDav) {
        std::string line = Localized("Cloud_Provider_WebDav") + ": ";
        if (!settings.webdavUser.empty()) line += settings.webdavUser + " @ ";
        return line + settings.webdavUrl;
    }
    return Localized("Cloud_Provider_Folder") + ": " + settings.folder;
}

std::string CloudLastBackupLine(std::optional<std::int64_t> lastBackupUnix, bool loadedBackupOfUnknownTime) {
    if (!lastBackupUnix)
        return Localized(loadedBackupOfUnknownTime ? "Cloud_Loaded_Backup" : "Cloud_No_Backup_Yet");
    const std::string when = WallClock::LocalCalendar(
        std::chrono::system_clock::time_point{std::chrono::seconds{*lastBackupUnix}});
    // Whole minutes are enough for a player ("2027-01-03 16:20").
    return Localized("Cloud_Last_Backup") + ": " + when.substr(0, 16);
}

void CloudController::ShowLastBackup() {
    GameServiceHelper* helper = GameServiceHelper::Instance();
    const bool signedIn = helper && helper->IsAlreadySignIn();
    const std::optional<std::int64_t> last = helper ? helper->Settings().lastBackupUnix : std::nullopt;
    const bool loadedUnknown = helper && helper->LoadedBackupOfUnknownTime();
    shownLastBackup_ = last;
    shownLoadedUnknown_ = loadedUnknown;
    if (LastBackupText)
        LastBackupText->SetText(signedIn ? CloudLastBackupLine(last, loadedUnknown) : std::string{});
}

void CloudController::EnableSignButtons() {
    GameServiceHelper* helper = GameServiceHelper::Instance();
    const bool signedIn = helper && helper->IsAlreadySignIn();
    shownSignedIn_ = signedIn;
    SetActive(LoadSavePanel, signedIn);
    SetActive(SignInButton, !signedIn);
    SetActive(SignInForm, !signedIn);
    if (AccountText) AccountText->SetText(signedIn ? CloudAccountLine(helper->Settings()) : std::string{});
    ShowLastBackup();
}

void CloudController::OnProviderPressed() {
    formProvider_ = formProvider_ == CloudSettings::Provider::Folder ? CloudSettings::Provider::WebDav
                                                                     : CloudSettings::Provider::Folder;
    ShowProvider();
}

void CloudController::ShowProvider() {
    const bool webdav = formProvider_ == CloudSettings::Provider::WebDav;
    SetActive(FolderGroup, !webdav);
    SetActive(WebDavGroup, webdav);
    if (ProviderText)
        ProviderText->SetText(Localized(webdav ? "Cloud_Provider_WebDav" : "Cloud_Provider_Folder"));
}

void CloudController::ApplyForm() {
    GameServiceHelper* helper = GameServiceHelper::Instance();
    if (!helper || !SignInForm) return;
    CloudSettings settings = helper->Settings();
    settings.provider = formProvider_;
    if (FolderField) settings.folder = FolderField->text();
    if (UrlField) settings.webdavUrl = UrlField->text();
    if (UserField) settings.webdavUser = UserField->text();
    std::optional<std::string> password;
    if (formProvider_ == CloudSettings::Provider::WebDav && PasswordField && !PasswordField->text().empty()) {
        password = PasswordField->text();
        PasswordField->SetTextWithoutNotify("");
    }
    helper->Configure(settings, std::move(password));
}

bool CloudController::FormNamesNoPlace() const {
    const engine::InputField* field =
        formProvider_ == CloudSettings::Provider::WebDav ? UrlField : FolderField;
    return field && field->text().empty();
}

void CloudController::SignInThen(std::function<void()> onSuccess, bool sendEvent) {
    GameServiceHelper* helper = GameServiceHelper::Instance();
    SetActive(SignInButton, false);
    if (ProgressScreenController) {
        ProgressScreenController->ChangeProgressMessage(ProgressScreen::SignIn);
        ProgressScreenController->ShowLoadingScreen();
    }
    if (!helper) {
        SetActive(SignInButton, true);
        if (ProgressScreenController) {
            ProgressScreenController->ChangeProgressMessage(ProgressScreen::SignFailed);
            ProgressScreenController->ShowProgressScreen(false);
        }
        return;
    }
    if (!helper->IsAlreadySignIn()) ApplyForm();
    busy_ = true;
    helper->SignIn(WhileAlive([this, onSuccess, sendEvent](bool ok) {
        busy_ = false;
        engine::Log::Info("SignIn: {}", ok ? "True" : "False");
        if (sendEvent) DesignEvent("User:Click:SignInButton:SettingsMenu");
        if (ok) {
            EnableSignButtons();
            onSuccess();
        } else {
            EnableSignButtons();
            if (ProgressScreenController) {
                ProgressScreenController->ChangeProgressMessage(ProgressScreen::SignFailed);
                ProgressScreenController->ShowProgressScreen(false);
            }
        }
    }));
}

void CloudController::OnSignIn() {
    SignInThen(
        [this] {
            if (ProgressScreenController) {
                ProgressScreenController->ChangeProgressMessage(ProgressScreen::SignComplete);
                ProgressScreenController->ShowProgressScreen(true);
            }
        },
        /*sendEvent=*/true);
}

void CloudController::OnCloudSave() {
    GameServiceHelper* helper = GameServiceHelper::Instance();
    UltimateScript* profile = UltimateScript::Inst();
    if (!helper || !helper->IsAlreadySignIn() || busy_) return;
    if (ProgressScreenController) {
        ProgressScreenController->ChangeProgressMessage(ProgressScreen::SaveCloud);
        ProgressScreenController->ShowLoadingScreen();
    }
    auto onResult = WhileAlive([this](bool ok) {
        busy_ = false;
        if (!ProgressScreenController) return;
        ProgressScreenController->ChangeProgressMessage(ok ? ProgressScreen::SaveCloudSuccess
                                                           : ProgressScreen::SaveFailed);
        ProgressScreenController->ShowProgressScreen(ok);
    });
    busy_ = true;
    if (!profile) {
        onResult(false);
        return;
    }
    profile->SaveToCloud(onResult);
}

void CloudController::OnCloudLoad() {
    GameServiceHelper* helper = GameServiceHelper::Instance();
    UltimateScript* profile = UltimateScript::Inst();
    if (!helper || !helper->IsAlreadySignIn() || busy_ || !profile) return;
    if (ProgressScreenController) {
        ProgressScreenController->ChangeProgressMessage(ProgressScreen::LoadCloud);
        ProgressScreenController->ShowLoadingScreen();
    }
    // A failed read ties the local profile to the signed-in account; when it belonged to another
    // account the player is told.
    const std::optional<std::string> before = profile->PlayerData().userId;
    busy_ = true;
    profile->LoadFromCloud(WhileAlive([this, before](bool ok) {
        busy_ = false;
        GameServiceHelper* h = GameServiceHelper::Instance();
        const bool accountChanged = !ok && before && h && h->PlayerId() && *before != *h->PlayerId();
        if (ProgressScreenController) {
            if (accountChanged)
                ProgressScreenController->ChangeProgressMessage(Localized("Load_Failed_Account"));
            else
                ProgressScreenController->ChangeProgressMessage(ok ? ProgressScreen::LoadCloudSuccess
                                                                   : ProgressScreen::LoadFailed);
            ProgressScreenController->ShowProgressScreen(ok);
        }
        if (ok) {
            // This overlay goes with the menu that the reload replaces; the new one shows the result.
            ProgressScreen::ShowResultWhenRebuilt(ProgressScreen::LoadCloudSuccess, true);
            ReloadMenu();
        }
    }));
}

void CloudController::OnSignOut() {
    if (GameServiceHelper* helper = GameServiceHelper::Instance()) helper->SignOut();
    ReloadMenu();
}

void CloudController::OnSaveAfterReminder() {
    DesignEvent("Cloud_Save_ReminderPopup");
    GameServiceHelper* helper = GameServiceHelper::Instance();
    if (helper && helper->IsAlreadySignIn()) {
        OnCloudSave();
        return;
    }
    if (OpenPanel && FormNamesNoPlace()) {
        OpenPanel();
        return;
    }
    SignInThen([this] { OnCloudSave(); }, /*sendEvent=*/false);
}

}  // namespace okey
