// The backup reminder: when it shows, and that its button backs the profile up.
#include "game/services/BackupReminder.h"
#include "unit/cloud/CloudTestSupport.h"

namespace {

using namespace cloudtest;
using okey::BackupReminder;
using profiletest::WriteBytes;

// Both constants are in seconds, so a backup's age is a plain difference: 8 * kDay is 691,200
// seconds before kNow.
constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kNow = 1'800'000'000;

TEST(BackupReminderRule, ShowsAfterALevelUpWhenTheBackupIsOldOrMissing) {
    struct Case {
        const char* what;
        int level;
        std::optional<int> seen;
        std::optional<std::int64_t> lastBackup;
        bool remind;
    };
    // An empty seen level never reminds, even with no backup at all, because there is nothing to
    // compare the level with. The age limit is strict: at exactly 7 days (604,800 seconds) the
    // reminder stays hidden, at 8 days it shows.
    const Case cases[] = {
        {"first look only notes the level", 5, std::nullopt, std::nullopt, false},
        {"no level up", 5, 5, std::nullopt, false},
        {"level up, never backed up", 6, 5, std::nullopt, true},
        {"level up, backup 8 days old", 6, 5, kNow - 8 * kDay, true},
        {"level up, backup exactly 7 days old", 6, 5, kNow - 7 * kDay, false},
        {"level up, backup yesterday", 6, 5, kNow - kDay, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackupReminder::ShouldRemind(c.level, c.seen, c.lastBackup, kNow), c.remind) << c.what;
}

class BackupReminderTest : public CloudSceneTest {
  protected:
    void TearDown() override {
        // The clock override is static and would outlive this fixture, so it is reset before the
        // next test runs.
        okey::CloudClock::SetForTests({});
        CloudSceneTest::TearDown();
    }
    static BackupReminder* Reminder() { return engine::Engine::Get().FindObjectOfType<BackupReminder>(); }
    TempDir data, sync;
};

TEST_F(BackupReminderTest, LevelUpShowsItAndItsButtonBacksUp) {
    okey::CloudClock::SetForTests([] { return kNow; });
    WriteBytes(data / "playerInfo.dat", Bytes(Profile(3, 900, 10)));
    Open(data.path());
    EXPECT_FALSE(Shown(Reminder()->PopUp)) << "the first menu only notes the level";
    SignInFolder(sync.path());

    // A game raised the level; the menu opens again.
    Store()->PlayerData().Level = 4;
    // Open shuts the engine down and loads the profile from the data folder again, so a level
    // raised only in memory would be lost without this save.
    ASSERT_TRUE(Store()->Save());
    Open(data.path());
    ASSERT_TRUE(Shown(Reminder()->PopUp));
    Reminder()->OnSavePressed();
    PumpUntilIdle();
    EXPECT_FALSE(Shown(Reminder()->PopUp));
    EXPECT_EQ(Message(), Text("Save_Cloud_Success"));
    EXPECT_EQ(okey::GamesPlayedOf(profiletest::ReadBytes(sync / "user_cloud")), 10);
    EXPECT_EQ(Helper()->Settings().lastBackupUnix, kNow);

    // Another level a day later: the backup is recent, no reminder.
    okey::CloudClock::SetForTests([] { return kNow + kDay; });
    // Level 5 is above the noted 4, so the level-up condition holds and only the age of the
    // backup, one day, keeps the reminder hidden.
    Store()->PlayerData().Level = 5;
    ASSERT_TRUE(Store()->Save());
    Open(data.path());
    EXPECT_FALSE(Shown(Reminder()->PopUp));
}

TEST_F(BackupReminderTest, ItsButtonSignsInFirstWhenSignedOut) {
    WriteBytes(data / "playerInfo.dat", Bytes(Profile(2, 900, 7)));
    Open(data.path());
    // The form is filled in but sign-in is not pressed, so the save button has to sign in from
    // these fields by itself.
    Panel()->FolderField->SetText(sync.path());
    // The pop-up is opened by hand, since a first look at a profile only notes its level.
    Reminder()->PopUp->SetActive(true);
    Reminder()->OnSavePressed();
    PumpUntilIdle();
    EXPECT_TRUE(Helper()->IsAlreadySignIn());
    EXPECT_EQ(Message(), Text("Save_Cloud_Success"));
    EXPECT_EQ(okey::GamesPlayedOf(profiletest::ReadBytes(sync / "user_cloud")), 7);
}

}  // namespace
