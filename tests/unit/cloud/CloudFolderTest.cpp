// The cloud backup through a sync folder, driven through the settings panel as a player would:
// sign-in, save, load on another data folder, the adoption rule, unreadable saved games and a sync
// tool's conflict copies.
#include <chrono>
#include <filesystem>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/services/AnalyticsController.h"
#include "unit/cloud/CloudTestSupport.h"

namespace {

using namespace cloudtest;
using profiletest::ReadBytes;
using profiletest::WriteBytes;
namespace fs = std::filesystem;

class CloudFolderTest : public CloudSceneTest {
  protected:
    TempDir first, second, sync;
};

TEST_F(CloudFolderTest, SaveThenLoadOnAnotherDataFolderAdoptsTheProfile) {
    WriteBytes(first / "playerInfo.dat", Bytes(Profile(6, 4200, 31)));
    Open(first.path());
    EXPECT_TRUE(Shown(Panel()->SignInButton));
    EXPECT_FALSE(Shown(Panel()->LoadSavePanel));
    SignInFolder(sync.path());
    ASSERT_TRUE(Helper()->IsAlreadySignIn());
    EXPECT_EQ(Message(), Text("Sign_Complete"));
    EXPECT_TRUE(Shown(Panel()->LoadSavePanel));
    EXPECT_FALSE(Shown(Panel()->SignInButton));
    const std::string account = *Helper()->PlayerId();
    // The panel says where the backup goes and that there is none yet.
    EXPECT_EQ(Panel()->AccountText->text(), Text("Cloud_Provider_Folder") + ": " + sync.path());
    EXPECT_EQ(Panel()->LastBackupText->text(), Text("Cloud_No_Backup_Yet"));

    Panel()->OnCloudSave();
    PumpUntilIdle();
    EXPECT_EQ(Message(), Text("Save_Cloud_Success"));
    Frames(1);
    EXPECT_EQ(Panel()->LastBackupText->text().rfind(Text("Cloud_Last_Backup") + ": ", 0), 0u)
        << Panel()->LastBackupText->text();
    ASSERT_TRUE(Store()->Save());
    // The saved game is the profile file, byte for byte.
    EXPECT_EQ(ReadBytes(sync / "user_cloud"), ReadBytes(first / "playerInfo.dat"));

    // Another machine: a new profile, the same folder; the same account, signed in again quietly
    // at the next start.
    // The backup was made earlier than now: the file's time is what the panel reports once loaded.
    const auto made = std::chrono::sys_seconds{std::chrono::seconds{1777000000}};
    fs::last_write_time(sync / "user_cloud", std::chrono::file_clock::from_sys(made));
    Open(second.path());
    SignInFolder(sync.path());
    EXPECT_EQ(*Helper()->PlayerId(), account);
    // This machine never saved, but the folder holds a backup: its time is shown.
    EXPECT_EQ(Panel()->LastBackupText->text(), okey::CloudLastBackupLine(1777000000));
    EXPECT_TRUE(LoadAnswering(true)) << "asked before the backup replaced the profile";
    EXPECT_EQ(Message(), Text("Load_Cloud_Success"));
    Frames(1);
    EXPECT_EQ(Panel()->LastBackupText->text(), okey::CloudLastBackupLine(1777000000));
    EXPECT_EQ(okey::CloudSettings::Load(second.path()).lastBackupUnix, 1777000000)
        << "kept for the next start";
    EXPECT_EQ(menuReloads, 1);
    EXPECT_EQ(Store()->PlayerData().Level, 6);
    EXPECT_EQ(Store()->PlayerData().CurrentGold, 4200);
    EXPECT_EQ(Store()->PlayerData().userId, account);
    // The adopted profile reached the file.
    const auto onDisk =
        okey::DataConverter::ByteArrayToObject<PlayerSaveData>(ReadBytes(second / "playerInfo.dat"));
    EXPECT_EQ(onDisk.Level, 6);

    // The choice of folder was remembered: the next start signs in by itself.
    Open(second.path());
    EXPECT_TRUE(Helper()->IsAlreadySignIn());
    EXPECT_TRUE(Shown(Panel()->LoadSavePanel));
}

TEST_F(CloudFolderTest, UnreadableSavedGameKeepsTheLocalProfileAndIsReportedSo) {
    const std::vector<std::vector<std::uint8_t>> cases{{},
                                                       {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'f'}};
    for (const auto& content : cases) {
        WriteBytes(first / "playerInfo.dat", Bytes(Profile(3, 777, 5)));
        WriteBytes(sync / "user_cloud", content);
        Open(first.path());
        SignInFolder(sync.path());
        menuReloads = 0;
        Panel()->OnCloudLoad();
        PumpUntilIdle();
        EXPECT_EQ(Message(), Text("Load_Cloud_Unreadable")) << content.size() << " bytes";
        EXPECT_EQ(menuReloads, 0);
        EXPECT_EQ(Store()->PlayerData().Level, 3);
        EXPECT_EQ(Store()->PlayerData().CurrentGold, 777);
        EXPECT_EQ(ReadBytes(sync / "user_cloud"), content) << "the saved game is left as it was";
    }
}

TEST_F(CloudFolderTest, AdoptionFollowsTheAccountAndTheProgress) {
    struct Case {
        const char* what;
        PlayerSaveData local, cloud;
        bool adopted;
    };
    // The folder's account id is only known after sign-in; "same account" cases take it then.
    const std::vector<Case> cases{
        {"same account, cloud behind", Profile(8, 5000, 40, "@"), Profile(4, 9000, 20, "@"), false},
        {"same account, cloud ahead", Profile(4, 500, 10, "@"), Profile(5, 100, 12, "@"), true},
        {"another account, cloud behind", Profile(8, 5000, 40, "someone-else"), Profile(2, 100, 3, "@"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(first.path());
        SignInFolder(sync.path());
        const std::string account = *Helper()->PlayerId();
        PlayerSaveData local = c.local, cloud = c.cloud;
        if (local.userId == "@") local.userId = account;
        if (cloud.userId == "@") cloud.userId = account;
        Store()->SetPlayerData(local);
        WriteBytes(sync / "user_cloud", Bytes(cloud));
        EXPECT_EQ(LoadAnswering(true), c.adopted) << "asked only before a replacement";
        EXPECT_EQ(Message(), Text("Load_Cloud_Success"));
        EXPECT_EQ(Store()->PlayerData().Level, c.adopted ? cloud.Level : local.Level);
        if (c.adopted) {
            EXPECT_EQ(Store()->PlayerData().userId, account);
        }
    }
}

TEST_F(CloudFolderTest, ConflictCopyWithMoreGamesPlayedWinsAndNoVersionIsLost) {
    const auto older = Bytes(Profile(5, 1000, 12)), newer = Bytes(Profile(7, 800, 19)),
               oldest = Bytes(Profile(2, 300, 4));
    WriteBytes(sync / "user_cloud", older);
    WriteBytes(sync / "user_cloud.sync-conflict-20261220-101010-ABCDEFG", newer);
    WriteBytes(sync / "user_cloud (conflicted copy 2026-12-21 093000)", oldest);
    // The same bytes as the saved game under another conflict name: nothing new to keep.
    WriteBytes(sync / "user_cloud.sync-conflict-20261222-101010-HIJKLMN", older);
    Open(first.path());
    SignInFolder(sync.path());
    EXPECT_TRUE(LoadAnswering(true));
    EXPECT_EQ(Message(), Text("Load_Cloud_Success"));
    EXPECT_EQ(Store()->PlayerData().GamePlayed, 19);
    EXPECT_EQ(ReadBytes(sync / "user_cloud"), newer);
    // Every version is still in the folder, each once; the conflict copies are gone under their
    // old names, the winner is the saved game itself.
    std::vector<std::vector<std::uint8_t>> kept;
    for (const std::string& name : profiletest::FilesStartingWith(sync.path(), "user_cloud.kept-"))
        kept.push_back(ReadBytes(sync / name));
    EXPECT_EQ(kept.size(), 2u);
    for (const auto& version : {older, oldest})
        EXPECT_NE(std::find(kept.begin(), kept.end(), version), kept.end());
    EXPECT_EQ(profiletest::FilesStartingWith(sync.path(), "user_cloud").size(), 3u);

    // A later open finds nothing more to resolve.
    LoadAnswering(true);
    EXPECT_EQ(profiletest::FilesStartingWith(sync.path(), "user_cloud").size(), 3u);
}

TEST_F(CloudFolderTest, SavingFewerGamesPlayedOverTheBackupKeepsTheBackupBesideIt) {
    const auto backup = Bytes(Profile(9, 5000, 40));
    WriteBytes(sync / "user_cloud", backup);
    // The local profile was damaged and started afresh: a fresh one is saved.
    Open(first.path());
    SignInFolder(sync.path());
    Panel()->OnCloudSave();
    PumpUntilIdle();
    EXPECT_EQ(Message(), Text("Save_Cloud_Success"));
    const auto fresh = ReadBytes(sync / "user_cloud");
    EXPECT_EQ(okey::GamesPlayedOf(fresh), 0);
    const auto kept = profiletest::FilesStartingWith(sync.path(), "user_cloud.kept-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(sync / kept[0]), backup);

    // A save with as many games played or more replaces it as before.
    Panel()->OnCloudSave();
    PumpUntilIdle();
    EXPECT_EQ(profiletest::FilesStartingWith(sync.path(), "user_cloud.kept-").size(), 1u);
}

TEST_F(CloudFolderTest, SignInFailsForAFolderThatIsMissingOrReadOnly) {
    Open(first.path());
    SignInFolder(sync / "missing");
    EXPECT_FALSE(Helper()->IsAlreadySignIn());
    EXPECT_EQ(Message(), Text("Sign_Failed"));
    EXPECT_TRUE(Shown(Panel()->SignInButton));
    EXPECT_FALSE(Shown(Panel()->LoadSavePanel));
    EXPECT_TRUE(Shown(Progress()->FailedIcon));
    // Save and load do nothing while signed out.
    Panel()->OnCloudSave();
    Panel()->OnCloudLoad();
    EXPECT_TRUE(Helper()->Idle());
    EXPECT_FALSE(fs::exists(sync / "user_cloud"));

    if (geteuid() != 0) {  // root writes anywhere
        fs::create_directory(sync / "ro");
        fs::permissions(sync / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        SignInFolder(sync / "ro");
        EXPECT_FALSE(Helper()->IsAlreadySignIn());
        fs::permissions(sync / "ro", fs::perms::owner_all);
    }
}

TEST_F(CloudFolderTest, OverlayStaysWhileLoadingAndHidesTwoSecondsAfterTheResult) {
    Open(first.path());
    SignInFolder(sync.path());
    // The sign-in result hides after 2 s of frames.
    EXPECT_TRUE(Progress()->IsShown());
    Frames(115);
    EXPECT_TRUE(Progress()->IsShown());
    Frames(10);
    EXPECT_FALSE(Progress()->IsShown());

    // The loading overlay stays for as long as the operation takes, however many frames pass.
    Progress()->ChangeProgressMessage(okey::ProgressScreen::LoadCloud);
    Progress()->ShowLoadingScreen();
    Frames(600);
    EXPECT_TRUE(Progress()->IsShown());
    EXPECT_TRUE(Shown(Progress()->LoadingIcon));
    EXPECT_FALSE(Shown(Progress()->SuccessIcon));

    // While an operation runs the overlay holds the pointer; its result lets presses through.
    const auto overlayTakesPointer = [] {
        const engine::UISystem::Hit hit = engine::UISystem::Get().Raycast({4, 4});
        for (const engine::SceneObject* o = hit.object; o; o = o->parent())
            if (o == Progress()->Overlay) return true;
        return false;
    };
    EXPECT_TRUE(Progress()->HoldsInput());
    EXPECT_TRUE(overlayTakesPointer());
    Progress()->ChangeProgressMessage(okey::ProgressScreen::SaveCloudSuccess);
    Progress()->ShowProgressScreen(true);
    EXPECT_TRUE(Progress()->IsShown());
    EXPECT_FALSE(Progress()->HoldsInput());
    EXPECT_FALSE(overlayTakesPointer()) << "the result must not swallow presses";
    Progress()->ShowLoadingScreen();
    EXPECT_TRUE(overlayTakesPointer());

    // A result shown just before a new operation does not hide the new operation's overlay.
    Progress()->ShowProgressScreen(true);
    Frames(60);
    Progress()->ShowLoadingScreen();
    Frames(180);
    EXPECT_TRUE(Progress()->IsShown());
    EXPECT_EQ(Progress()->MessageLookups(), 1);
}

TEST_F(CloudFolderTest, SignOutShowsTheSignInButtonAndReloadsTheMenu) {
    Open(first.path());
    SignInFolder(sync.path());
    Panel()->OnSignOut();
    PumpUntilIdle();
    EXPECT_FALSE(Helper()->IsAlreadySignIn());
    EXPECT_EQ(menuReloads, 1);
    Panel()->EnableSignButtons();
    EXPECT_TRUE(Shown(Panel()->SignInButton));
    EXPECT_FALSE(Shown(Panel()->LoadSavePanel));

    // Signed out stays signed out at the next start, the folder kept in the form; signing in
    // again brings the quiet sign-in back.
    Open(first.path());
    EXPECT_FALSE(Helper()->IsAlreadySignIn());
    EXPECT_EQ(Panel()->FolderField->text(), sync.path());
    SignInFolder(sync.path());
    ASSERT_TRUE(Helper()->IsAlreadySignIn());
    Open(first.path());
    EXPECT_TRUE(Helper()->IsAlreadySignIn());
}

}  // namespace

namespace {

using namespace cloudtest;

// The panel's buttons, pressed with the pointer as a player would.
class CloudPanelPointerTest : public CloudSceneTest {
  protected:
    static void Tap(engine::SceneObject* button) {
        ASSERT_TRUE(button && button->activeInHierarchy());
        const engine::Rect r = engine::RectTransform::Of(*button).ScreenRect();
        const engine::Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::BeginFrame();
        engine::Input::OnPointerPress(p);
        engine::Engine::Get().Tick();
        engine::Input::BeginFrame();
        engine::Input::OnPointerRelease(p);
        engine::Engine::Get().Tick();
    }
    static engine::SceneObject* Find(const char* name) {
        return Panel()->gameObject()->FindChild(name, true, true);
    }
    TempDir data, sync;
};

TEST_F(CloudPanelPointerTest, SignInAndSaveByPressingTheButtons) {
    engine::Screen::SetSize(1280, 720);
    profiletest::WriteBytes(data / "playerInfo.dat", Bytes(Profile(4, 1500, 9)));
    Open(data.path());
    Tap(Find("ProviderButton"));
    EXPECT_TRUE(Shown(Panel()->WebDavGroup));
    Tap(Find("ProviderButton"));
    ASSERT_TRUE(Shown(Panel()->FolderGroup));
    Panel()->FolderField->SetText(sync.path());
    Tap(Panel()->SignInButton);
    PumpUntilIdle();
    ASSERT_TRUE(Helper()->IsAlreadySignIn());
    Frames(130);  // the result overlay hides and stops taking presses
    Tap(Find("SaveButton"));
    PumpUntilIdle();
    EXPECT_EQ(Message(), Text("Save_Cloud_Success"));
    EXPECT_EQ(okey::GamesPlayedOf(profiletest::ReadBytes(sync / "user_cloud")), 9);
}

}  // namespace

namespace {

using namespace cloudtest;

class RecordingAnalytics : public okey::AnalyticsController {
  public:
    // The session event every analytics service sends on its first frame is not the panel's.
    void SendDesignEvent(const std::string& name, float) override {
        if (name != "Session_Start") events.push_back(name);
    }
    std::vector<std::string> events;
};

TEST_F(CloudSceneTest, SignInAndReminderButtonsSendTheirDesignEvents) {
    TempDir data, sync;
    Open(data.path());
    auto& analytics =
        engine::Engine::Get().ActiveScene()->Create("Analytics").AddComponent<RecordingAnalytics>();
    SignInFolder(sync / "missing");  // a failed sign-in is reported too
    Panel()->OnSaveAfterReminder();  // signs in first (fails again), no sign-in button event
    PumpUntilIdle();
    SignInFolder(sync.path());
    EXPECT_EQ(analytics.events,
              (std::vector<std::string>{"User:Click:SignInButton:SettingsMenu", "Cloud_Save_ReminderPopup",
                                        "User:Click:SignInButton:SettingsMenu"}));
}

}  // namespace
