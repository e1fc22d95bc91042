/*
 * Drives the cloud panel: it asks CloudWorker whether the player is signed in, shows the matching
 * part of the panel, and passes saves and loads on to ProfileOwner. Start fills the form and
 * Update then polls, because a sign-in, a new backup time or a picked file can turn up between
 * frames. Work that finishes later comes back through callbacks that first check the shared alive_
 * flag, since the panel may have gone with its scene. busy_ is set before such work starts and
 * cleared in its result, so saves, loads and questions do not overlap. A replacement of the
 * profile goes through Ask and OnConfirm, then the menu is rebuilt.
 */
#include "game/services/CloudController.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/FileTransfer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/flow/SceneIndex.h"
#include "game/localization/LocalizationManager.h"
#include "game/profile/DataConverter.h"
#include "game/profile/ProfileLimits.h"
#include "game/profile/ProfileOwner.h"
#include "game/profile/ProfileStore.h"
#include "game/services/AnalyticsController.h"
#include "game/services/CloudWorker.h"
#include "game/services/ProgressScreen.h"
#include "game/services/WallClock.h"

namespace okey {
namespace {

// The reloader lives in a function-local static, built on first use and shared by all panels, so
// it stays installed when a menu and its controller are destroyed and built again.
std::function<void()>& MenuReloader() {
    static std::function<void()> reloader;
    return reloader;
}

// Without an analytics controller the event is dropped, so callers need not check for one.
void DesignEvent(const std::string& name) {
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SendDesignEvent(name, -1);
}

// Accepts null, so a panel built without one of its optional parts can still be switched as a
// whole.
void SetActive(engine::SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}

std::string Localized(const char* key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

// The text with {0}, {1}, ... replaced by the values in order.
std::string Filled(std::string text, const std::vector<std::string>& values) {
    // Each pass handles one index: "Level {0}, {1} games" with "12" and "340" becomes "Level 12,
    // {1} games" and then "Level 12, 340 games". A mark that appears twice is replaced twice, and
    // a mark without a value stays in the text.
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted value, not at its start. A value that itself
        // holds "{0}" would otherwise be found again and the loop would not end.
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

// Whole minutes are enough for a player ("2027-01-03 16:20").
std::string LocalMinutes(std::int64_t unixSeconds) {
    // Sixteen characters are ten for the date, one space and five for hours and minutes; the
    // seconds behind them are cut off.
    return WallClock::LocalCalendar(std::chrono::system_clock::time_point{std::chrono::seconds{unixSeconds}})
        .substr(0, 16);
}

// The values are matched to the summary's fields by position, so this order must follow the
// declaration: level, games played, gold.
PlayerSaveDataSummary Summary(const PlayerSaveData& p) {
    return {p.Level, p.GamePlayed, p.CurrentGold};
}

}  // namespace

// Replaces the reloader for every panel, present or later; an empty function brings the default
// back, because ReloadMenu tests for it.
void CloudController::SetMenuReloader(std::function<void()> reloader) {
    MenuReloader() = std::move(reloader);
}

// The menu may be torn down by this call, and the controller with it, so callers make it their
// last step and touch no member afterwards.
void CloudController::ReloadMenu() {
    if (MenuReloader())
        MenuReloader()();
    else
        engine::Engine::Get().LoadScene(SceneIndex::Menu);
}

// The returned function holds its own share of the flag, so the flag can still be read after the
// controller is destroyed. OnDestroy sets it to false, and f, which usually captures this, is then
// not called.
std::function<void(bool)> CloudController::WhileAlive(std::function<void(bool)> f) const {
    return [alive = alive_, f = std::move(f)](bool ok) {
        if (*alive) f(ok);
    };
}

// The form starts from the stored settings. The password is not among the fields filled here, so
// the player sees that field empty.
void CloudController::Start() {
    if (CloudWorker* helper = CloudWorker::Instance()) {
        const CloudSettings& s = helper->Settings();
        formProvider_ = s.provider;
        if (FolderField) FolderField->SetText(s.folder);
        if (UrlField) UrlField->SetText(s.webdavUrl);
        if (UserField) UserField->SetText(s.webdavUser);
    }
    // Must come after formProvider_ is read from the settings, or the form would open on the
    // default provider's group.
    ShowProvider();
    EnableSignButtons();
}

void CloudController::Update() {
    if (importChoice_ && importChoice_->IsDone()) {
        // The finished choice leaves the member before it is handled, so one file is received once
        // and the next frame does not see it again.
        const std::shared_ptr<engine::FileChoice> choice = std::move(importChoice_);
        importChoice_.reset();
        ReceiveImport(*choice);
    }
    // A quiet sign-in at start may complete after the panel was built.
    CloudWorker* helper = CloudWorker::Instance();
    // Skipped while busy_, because the sign-in callback refreshes the buttons itself once it has
    // cleared the flag. An empty shownSignedIn_ differs from both true and false, so a state not
    // yet shown counts as changed.
    if (!busy_ && helper && shownSignedIn_ != helper->IsAlreadySignIn()) EnableSignButtons();
    // A save (from this panel or from the reminder) records a new backup time.
    if (helper && shownSignedIn_ == true &&
        (shownLastBackup_ != helper->Settings().lastBackupUnix ||
         shownLoadedUnknown_ != helper->LoadedBackupOfUnknownTime()))
        ShowLastBackup();
}

// With an empty user name the " @ " goes too, and the server address follows the provider's name
// directly.
std::string CloudAccountLine(const CloudSettings& settings) {
    if (settings.provider == CloudSettings::Provider::WebDav) {
        std::string line = Localized("Cloud_Provider_WebDav") + ": ";
        if (!settings.webdavUser.empty()) line += settings.webdavUser + " @ ";
        return line + settings.webdavUrl;
    }
    return Localized("Cloud_Provider_Folder") + ": " + settings.folder;
}

// The most exact knowledge wins: a known time first, then a loaded backup of unknown time, then
// the mere presence of one in the cloud, and last that there is none.
std::string CloudLastBackupLine(std::optional<std::int64_t> lastBackupUnix, bool loadedBackupOfUnknownTime,
                                bool backupInCloud) {
    if (!lastBackupUnix) {
        if (loadedBackupOfUnknownTime) return Localized("Cloud_Loaded_Backup");
        return Localized(backupInCloud ? "Cloud_Backup_In_Cloud" : "Cloud_No_Backup_Yet");
    }
    return Localized("Cloud_Last_Backup") + ": " + LocalMinutes(*lastBackupUnix);
}

// The translation's {0} takes the date, or "?" when the copy's time is unknown, and {1} takes the
// number of games.
std::string CloudKeptOfferLine(std::optional<std::int64_t> madeUnix, int gamesPlayed) {
    return Filled(Localized("Cloud_Kept_Offer"),
                  {madeUnix ? LocalMinutes(*madeUnix) : std::string("?"), std::to_string(gamesPlayed)});
}

// Merges two sources: the time the helper recorded and the one from the last survey. It is called
// again whenever either may have changed.
void CloudController::ShowLastBackup() {
    CloudWorker* helper = CloudWorker::Instance();
    const bool signedIn = helper && helper->IsAlreadySignIn();
    const std::optional<std::int64_t> recorded = helper ? helper->Settings().lastBackupUnix : std::nullopt;
    const bool loadedUnknown = helper && helper->LoadedBackupOfUnknownTime();
    // Update compares with the helper's own value, so that value is remembered here and not the
    // later cloud time chosen below. With 1000 recorded and 2000 in the cloud, storing 2000 would
    // look like a change on every frame.
    shownLastBackup_ = recorded;
    shownLoadedUnknown_ = loadedUnknown;
    // The cloud's own time of its backup counts too (another machine may have saved since).
    std::optional<std::int64_t> last = recorded;
    // The later time is shown: 1000 recorded and 2000 in the cloud gives 2000, while 3000 recorded
    // stays 3000. With nothing recorded the cloud's time is taken as it is.
    if (cloudHoldsBackup_ && cloudBackupUnix_ && (!last || *cloudBackupUnix_ > *last))
        last = cloudBackupUnix_;
    if (LastBackupText)
        LastBackupText->SetText(signedIn ? CloudLastBackupLine(last, loadedUnknown, cloudHoldsBackup_)
                                         : std::string{});
}

// Does nothing when signed out. The answer comes through a callback, so the panel shows what it
// already knows until then.
void CloudController::SurveyCloud() {
    CloudWorker* helper = CloudWorker::Instance();
    if (!helper || !helper->IsAlreadySignIn()) return;
    helper->SurveyGameData([alive = alive_, this](std::optional<CloudSurvey> survey) {
        // The alive check stands first because the rest writes to members. An empty survey leaves
        // the earlier results standing instead of reporting an empty cloud.
        if (!*alive || !survey) return;
        cloudHoldsBackup_ = survey->exists;
        cloudBackupUnix_ = survey->modifiedUnix;
        keptCopies_ = std::move(survey->kept);
        // Both calls read the three members set above, so they have to come after them.
        ShowLastBackup();
        ShowKept();
    });
}

// Chooses the offer afresh from keptCopies_, declined_ and the live profile's game count, so it
// can be called after a change to any of them.
void CloudController::ShowKept() {
    CloudWorker* helper = CloudWorker::Instance();
    ProfileOwner* profile = ProfileOwner::Inst();
    // Cleared first, so that being signed out, having no profile or finding no better copy all end
    // with the row hidden.
    offered_.reset();
    if (helper && helper->IsAlreadySignIn() && profile) {
        // Every kept copy with more games played than the live profile is offered in turn: the
        // most games first (the newest of equals), one already declined here skipped, the same
        // bytes under two names once.
        const int local = profile->PlayerData().GamePlayed;
        // These pointers refer into keptCopies_, which must not change while they are in use; they
        // do not outlive this function.
        std::vector<const CloudKeptCopy*> offers;
        for (const CloudKeptCopy& copy : keptCopies_) {
            // An equal count is not enough. With 20 games played here, copies with 35 and 28 games
            // are candidates and one with 20 is passed over. Declined copies are recognised by
            // their bytes, so a renamed copy stays declined.
            if (GamesPlayedOf(copy.bytes) <= local ||
                std::find(declined_.begin(), declined_.end(), copy.bytes) != declined_.end())
                continue;
            if (std::any_of(offers.begin(), offers.end(),
                            [&](const CloudKeptCopy* o) { return o->bytes == copy.bytes; }))
                continue;
            offers.push_back(&copy);
        }
        // More games come first, then the later time: 35 games from time 200 stand before 35 from
        // time 100, and both before 28 games from time 300.
        std::sort(offers.begin(), offers.end(), [](const CloudKeptCopy* a, const CloudKeptCopy* b) {
            const int ga = GamesPlayedOf(a->bytes), gb = GamesPlayedOf(b->bytes);
            return ga != gb ? ga > gb : a->modifiedUnix > b->modifiedUnix;
        });
        // The offer is a full copy, because a later survey replaces keptCopies_ while the offer
        // may still be on screen.
        if (!offers.empty()) offered_ = *offers.front();
    }
    SetActive(KeptRow, offered_.has_value());
    if (KeptText)
        KeptText->SetText(offered_
                              ? CloudKeptOfferLine(offered_->modifiedUnix, GamesPlayedOf(offered_->bytes))
                              : std::string{});
}

// Puts the question up and returns; the answer arrives through OnConfirm. Without a pop-up the
// answer is yes and comes before this returns, so callers must set busy_ and everything else the
// answer relies on beforehand.
void CloudController::Ask(const PlayerSaveDataSummary& backup, std::function<void(bool)> answer,
                          const char* questionKey, bool showLoading) {
    ProfileOwner* profile = ProfileOwner::Inst();
    const PlayerSaveDataSummary local = profile ? Summary(profile->PlayerData()) : PlayerSaveDataSummary{};
    if (!ConfirmPopUp) {
        answer(true);
        return;
    }
    // There is room for one answer: a second question before OnConfirm would replace the first,
    // whose callback would then not run. The callers set busy_ before they ask.
    pendingAnswer_ = std::move(answer);
    pendingShowsLoading_ = showLoading;
    // The loading overlay takes the presses meant for what lies behind it, so it is closed before
    // the player has to press yes or no.
    if (ProgressScreenController) ProgressScreenController->DisableScreen();
    // The marks are filled in a fixed order that translations rely on: {0} and {1} are the live
    // profile's level and games, {2} and {3} those of the copy offered.
    if (ConfirmText)
        ConfirmText->SetText(Filled(Localized(questionKey),
                                    {std::to_string(local.level), std::to_string(local.gamesPlayed),
                                     std::to_string(backup.level), std::to_string(backup.gamesPlayed)}));
    ConfirmPopUp->SetActive(true);
}

void CloudController::OnConfirm(bool yes) {
    SetActive(ConfirmPopUp, false);
    // The answer is moved out and the member emptied before the call, so a second press finds
    // nothing to run and the answer itself may ask a new question. The explicit reset is needed
    // because a moved-from std::function has no guaranteed state.
    auto answer = std::move(pendingAnswer_);
    pendingAnswer_ = {};
    if (!answer) return;
    // The overlay must return before the answer runs: the answer may finish at once and set its
    // result message, which this loading message would otherwise overwrite.
    if (yes && pendingShowsLoading_ && ProgressScreenController) {
        ProgressScreenController->ChangeProgressMessage(ProgressScreen::LoadCloud);
        ProgressScreenController->ShowLoadingScreen();
    }
    answer(yes);
}

// Common end of a cloud load and of a kept copy. The outcome arrives as an int because the header
// declares this method without knowing ProfileOwner's enum.
void CloudController::ShowLoadResult(int outcome, bool accountChanged) {
    using Load = ProfileOwner::CloudLoad;
    const Load result = static_cast<Load>(outcome);
    busy_ = false;
    // The player said no, so nothing changed: the overlay closes without a message and the menu is
    // not rebuilt.
    if (result == Load::Declined) {
        if (ProgressScreenController) ProgressScreenController->DisableScreen();
        return;
    }
    // Keeping the local profile and finding no backup are successes too: they show the same
    // message as an adopted backup and also rebuild the menu.
    const bool ok = result == Load::Adopted || result == Load::KeptLocal || result == Load::NoBackup;
    if (ProgressScreenController) {
        if (accountChanged)
            ProgressScreenController->ChangeProgressMessage(Localized("Load_Failed_Account"));
        else if (result == Load::Unreadable)
            ProgressScreenController->ChangeProgressMessage(Localized("Load_Cloud_Unreadable"));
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
}

// The summary is read before busy_ is set, so the early return on bytes that do not read leaves
// the panel usable.
void CloudController::OnLoadKept() {
    ProfileOwner* profile = ProfileOwner::Inst();
    if (!offered_ || busy_ || !profile) return;
    PlayerSaveDataSummary backup;
    try {
        backup = Summary(DataConverter::ByteArrayToObject<PlayerSaveData>(offered_->bytes));
    } catch (const std::exception&) {
        return;  // only copies that read are offered
    }
    busy_ = true;
    // The bytes are captured by value because ShowKept clears or replaces offered_ while the
    // question or its answer is still under way.
    Ask(backup, [alive = alive_, this, bytes = offered_->bytes](bool yes) {
        if (!*alive) return;
        ProfileOwner* store = ProfileOwner::Inst();
        if (!yes || !store) {
            // The next kept copy, if any, is offered instead.
            declined_.push_back(bytes);
            // Chooses again after the copy has joined declined_; in the other order the same copy
            // would be offered once more.
            ShowKept();
            ShowLoadResult(static_cast<int>(ProfileOwner::CloudLoad::Declined), false);
            return;
        }
        ShowLoadResult(static_cast<int>(store->AdoptCloudCopy(bytes)), false);
    });
}

// Exactly one of three views is switched on: the save and load panel when signed in, the file
// buttons when signed out where files can be exchanged, and otherwise the form with its button.
void CloudController::EnableSignButtons() {
    CloudWorker* helper = CloudWorker::Instance();
    const bool signedIn = helper && helper->IsAlreadySignIn();
    // Both are needed: a panel built without the file group falls back to the sign-in form.
    const bool files = FileGroup && engine::FileTransfer::Available();
    // Remembered so that Update can tell when the helper's state moves away from what is on
    // screen.
    shownSignedIn_ = signedIn;
    SetActive(LoadSavePanel, signedIn);
    SetActive(SignInButton, !signedIn && !files);
    SetActive(SignInForm, !signedIn && !files);
    SetActive(FileGroup, !signedIn && files);
    if (AccountText) AccountText->SetText(signedIn ? CloudAccountLine(helper->Settings()) : std::string{});
    // The survey belongs to the account just left; kept longer, its backup time and copies would
    // appear under the next account.
    if (!signedIn) {
        cloudHoldsBackup_ = false;
        cloudBackupUnix_.reset();
        keptCopies_.clear();
    }
    ShowLastBackup();
    ShowKept();
    // Comes last: the lines above already show what is known, and the survey's callback refreshes
    // them when it arrives.
    if (signedIn) SurveyCloud();
}

// Changes the form alone; the helper learns of the choice in ApplyForm, when the player signs in.
void CloudController::OnProviderPressed() {
    formProvider_ = formProvider_ == CloudSettings::Provider::Folder ? CloudSettings::Provider::WebDav
                                                                     : CloudSettings::Provider::Folder;
    ShowProvider();
}

// The label names the provider now chosen, not the one a press would switch to.
void CloudController::ShowProvider() {
    const bool webdav = formProvider_ == CloudSettings::Provider::WebDav;
    SetActive(FolderGroup, !webdav);
    SetActive(WebDavGroup, webdav);
    if (ProviderText)
        ProviderText->SetText(Localized(webdav ? "Cloud_Provider_WebDav" : "Cloud_Provider_Folder"));
}

// Starts from the helper's current settings, so values without a field here, such as the last
// backup time, are carried over. The folder and the server are both stored whichever provider is
// chosen, and switching back finds them again.
void CloudController::ApplyForm() {
    CloudWorker* helper = CloudWorker::Instance();
    if (!helper || !SignInForm) return;
    CloudSettings settings = helper->Settings();
    settings.provider = formProvider_;
    if (FolderField) settings.folder = FolderField->text();
    if (UrlField) settings.webdavUrl = UrlField->text();
    if (UserField) settings.webdavUser = UserField->text();
    std::optional<std::string> password;
    // The optional stays empty when no password was typed or the folder provider is chosen, so the
    // helper can tell "none given" from a given one.
    if (formProvider_ == CloudSettings::Provider::WebDav && PasswordField && !PasswordField->text().empty()) {
        password = PasswordField->text();
        PasswordField->SetTextWithoutNotify("");
    }
    helper->Configure(settings, std::move(password));
}

// A field that was not built counts as naming a place, so the answer is then false.
bool CloudController::FormNamesNoPlace() const {
    const engine::InputField* field =
        formProvider_ == CloudSettings::Provider::WebDav ? UrlField : FolderField;
    return field && field->text().empty();
}

// Shared by the sign-in button and the reminder; onSuccess is what differs between them. It runs
// after the panel has switched to its signed-in view.
void CloudController::SignInThen(std::function<void()> onSuccess, bool sendEvent) {
    CloudWorker* helper = CloudWorker::Instance();
    SetActive(SignInButton, false);
    if (ProgressScreenController) {
        ProgressScreenController->ChangeProgressMessage(ProgressScreen::SignIn);
        ProgressScreenController->ShowLoadingScreen();
    }
    // No callback will come without a helper, so the button hidden above is brought back here and
    // the failure is shown at once.
    if (!helper) {
        SetActive(SignInButton, true);
        if (ProgressScreenController) {
            ProgressScreenController->ChangeProgressMessage(ProgressScreen::SignFailed);
            ProgressScreenController->ShowProgressScreen(false);
        }
        return;
    }
    // A session that is already signed in keeps its settings; the form is applied just before a
    // new sign-in.
    if (!helper->IsAlreadySignIn()) ApplyForm();
    busy_ = true;
    helper->SignIn(WhileAlive([this, onSuccess, sendEvent](bool ok) {
        // Cleared before onSuccess, which may be OnCloudSave: that returns without saving while
        // busy_ is set.
        busy_ = false;
        engine::Log::Info("SignIn: {}", ok ? "True" : "False");
        if (sendEvent) DesignEvent("User:Click:SignInButton:SettingsMenu");
        if (ok) {
            EnableSignButtons();
            onSuccess();
        } else {
            // Brings back the sign-in button that was hidden at the start, so the player can try
            // again.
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

// A press while signed out or during other work is ignored without a message.
void CloudController::OnCloudSave() {
    CloudWorker* helper = CloudWorker::Instance();
    ProfileOwner* profile = ProfileOwner::Inst();
    if (!helper || !helper->IsAlreadySignIn() || busy_) return;
    if (ProgressScreenController) {
        ProgressScreenController->ChangeProgressMessage(ProgressScreen::SaveCloud);
        ProgressScreenController->ShowLoadingScreen();
    }
    // Built before the profile is checked, so a missing profile ends on the same path as a failed
    // save: busy_ cleared, failure shown.
    auto onResult = WhileAlive([this](bool ok) {
        busy_ = false;
        // Asks the cloud again after a failure as well as a success, since the backup's time and
        // the kept copies may differ now.
        SurveyCloud();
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

// Hands ProfileOwner two callbacks: one takes the final outcome, the other is called when a backup
// needs the player's consent and passes the answer on.
void CloudController::OnCloudLoad() {
    CloudWorker* helper = CloudWorker::Instance();
    ProfileOwner* profile = ProfileOwner::Inst();
    if (!helper || !helper->IsAlreadySignIn() || busy_ || !profile) return;
    if (ProgressScreenController) {
        ProgressScreenController->ChangeProgressMessage(ProgressScreen::LoadCloud);
        ProgressScreenController->ShowLoadingScreen();
    }
    // A failed read ties the local profile to the signed-in account; when it belonged to another
    // account the player is told.
    const std::optional<std::string> before = profile->PlayerData().userId;
    busy_ = true;
    auto alive = alive_;
    profile->LoadFromCloud(
        [alive, this, before](ProfileOwner::CloudLoad outcome) {
            if (!*alive) return;
            CloudWorker* h = CloudWorker::Instance();
            // For example, a profile of account "A" loaded while signed in as "B" gives the
            // account message if the read fails. The same id, or a profile that had none, gives
            // the plain failure.
            const bool accountChanged = outcome == ProfileOwner::CloudLoad::Failed && before && h &&
                                        h->PlayerId() && *before != *h->PlayerId();
            ShowLoadResult(static_cast<int>(outcome), accountChanged);
        },
        [alive, this](const PlayerSaveData& backup, std::function<void(bool)> answer) {
            if (!*alive) return;
            Ask(Summary(backup), std::move(answer));
        });
}

void CloudController::ShowResult(const std::string& message, bool ok) {
    if (!ProgressScreenController) return;
    ProgressScreenController->ChangeProgressMessage(message);
    ProgressScreenController->ShowProgressScreen(ok);
}

// Needs no sign-in. The bytes are encoded from the live profile, not read back from the disk.
void CloudController::OnExportProfile() {
    ProfileOwner* store = ProfileOwner::Inst();
    if (busy_ || !store || !engine::FileTransfer::Available()) return;
    // The live profile as it is stored (saved first): byte for byte playerInfo.dat. Offered even
    // when the save fails, for then the download is the one copy of it.
    store->Save();
    // Stays false when encoding throws, so the exception ends in the failure message below.
    bool ok = false;
    try {
        const std::vector<std::uint8_t> bytes = DataConverter::ObjectToByteArray(store->PlayerData());
        ok = engine::FileTransfer::OfferDownload(ProfileStore::FileName, bytes);
        if (ok) engine::Log::Info("the profile was offered as a download ({} bytes)", bytes.size());
    } catch (const std::exception& e) {
        engine::Log::Error("the profile could not be exported: {}", e.what());
    }
    ShowResult(Localized(ok ? "Export_Profile_Done" : "Export_Profile_Failed"), ok);
}

void CloudController::OnImportProfile() {
    // Opening the picker does not set busy_; that happens in ReceiveImport, once a file has been
    // read and the question is due.
    if (busy_ || !ProfileOwner::Inst() || !engine::FileTransfer::Available()) return;
    // The answer comes between frames; Update takes it.
    importChoice_ = engine::FileTransfer::ChooseFile(ProfileLimits::MaxBytes);
}

// Checks in order: was a file chosen, is it small enough, does it read as a profile, does the
// player agree. The profile is untouched until all four hold.
void CloudController::ReceiveImport(const engine::FileChoice& choice) {
    using State = engine::FileChoice::State;
    switch (choice.state()) {
        case State::Waiting:
        case State::Cancelled:
            engine::Log::Info("no file was chosen to import");
            return;
        case State::TooLarge:
            engine::Log::Warn(
                "the imported profile is refused: {} has {} bytes, more than the {} of a profile",
                choice.Name(), choice.Size(), ProfileLimits::MaxBytes);
            // The message gives the limit in units of 1024 bytes, rounded down: a limit of 65536
            // would read as 64.
            ShowResult(Filled(Localized("Import_Profile_Too_Large"),
                              {std::to_string(ProfileLimits::MaxBytes / 1024)}),
                       false);
            return;
        case State::Failed:
            engine::Log::Warn("the file to import could not be read: {}", choice.Error());
            ShowResult(Localized("Import_Profile_Failed"), false);
            return;
        case State::Chosen:
            break;
    }
    PlayerSaveData imported;
    try {
        // This decoded profile serves the check and the question's numbers; what is adopted later
        // are the file's bytes themselves.
        imported = DataConverter::ByteArrayToObject<PlayerSaveData>(choice.Bytes());
    } catch (const std::exception& e) {
        engine::Log::Warn("the imported profile is refused: {} ({} bytes) does not read as a profile: {}",
                          choice.Name(), choice.Bytes().size(), e.what());
        ShowResult(Localized("Import_Profile_Refused"), false);
        return;
    }
    busy_ = true;
    // No loading overlay after a yes, because AdoptImportedProfile returns its outcome within the
    // answer and there is nothing to wait for.
    Ask(
        Summary(imported),
        [alive = alive_, this, bytes = choice.Bytes()](bool yes) {
            if (!*alive) return;
            // Cleared before the branches, so a refusal, a failed store and a success all leave
            // the panel free again.
            busy_ = false;
            ProfileOwner* store = ProfileOwner::Inst();
            if (!yes || !store) {
                engine::Log::Info("the player kept the profile instead of the imported one");
                return;
            }
            // Stricter than ShowLoadResult: the player asked for this very file, so an outcome
            // other than Adopted is reported as not stored.
            if (store->AdoptImportedProfile(bytes) != ProfileOwner::CloudLoad::Adopted) {
                ShowResult(Localized("Import_Profile_Not_Stored"), false);
                return;
            }
            const std::string done = Localized("Import_Profile_Done");
            ShowResult(done, true);
            ProgressScreen::ShowResultWhenRebuilt(done, true);
            ReloadMenu();
        },
        "Import_Profile_Confirm", /*showLoading=*/false);
}

// The menu is rebuilt even without a helper; the new panel's Start then shows the view that fits
// the sign-in state.
void CloudController::OnSignOut() {
    if (CloudWorker* helper = CloudWorker::Instance()) helper->SignOut();
    ReloadMenu();
}

// Takes the shortest way to a backup: signed in, it saves at once; with no folder or server named,
// it opens the panel; otherwise it signs in and then saves.
void CloudController::OnSaveAfterReminder() {
    DesignEvent("Cloud_Save_ReminderPopup");
    CloudWorker* helper = CloudWorker::Instance();
    if (helper && helper->IsAlreadySignIn()) {
        OnCloudSave();
        return;
    }
    // With the folder provider chosen and its field empty, signing in could not name a place, so
    // the player gets the form. Without OpenPanel the sign-in is tried anyway.
    if (OpenPanel && FormNamesNoPlace()) {
        OpenPanel();
        return;
    }
    // No button event here, since the player pressed the reminder, which has sent its own event
    // above.
    SignInThen([this] { OnCloudSave(); }, /*sendEvent=*/false);
}

}  // namespace okey
