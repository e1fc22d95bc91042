// What the player is told about the profile on the device (a copy kept aside, a failed save, a
// file left alone), and the values of an edited profile kept within their sane ranges.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>

#include "game/profile/DataConverter.h"
#include "game/profile/ProfileError.h"
#include "game/profile/ProfileStore.h"
#include "unit/profile/TestSupport.h"

namespace {

using namespace profiletest;
using okey::DataConverter;
using okey::PlayerSaveData;
using okey::ProfileError;
using okey::ProfileNotice;
using okey::ProfileStore;
namespace Key = okey::ProfileNoticeKey;

TEST(ProfileNotices, ADamagedFileTellsTheCopysName) {
    TempDir dir;
    ProfileStore store(dir.path(), std::nullopt, "");
    WriteBytes(store.ProfilePath(), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e'});
    store.Load();
    const auto aside = FilesStartingWith(dir.path(), "playerInfo.dat.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(store.TakeNotices(), (std::vector<ProfileNotice>{{Key::MovedAside, aside[0]}}));
    EXPECT_TRUE(store.TakeNotices().empty());  // taken once
    store.Save(PlayerSaveData{});              // the new profile may be saved: the old one is safe
    EXPECT_TRUE(fs::exists(store.ProfilePath()));
}

TEST(ProfileNotices, AFailingSaveIsToldOncePerReason) {
    TempDir dir;
    ProfileStore store(dir / "data", std::nullopt, "");
    WriteText(dir / "data", "a file where the data folder should be");
    for (int i = 0; i < 3; ++i) EXPECT_THROW(store.Save(PlayerSaveData{}), ProfileError);
    const auto notices = store.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].key, Key::SaveFailed);
    EXPECT_NE(notices[0].detail.find("cannot create the data folder"), std::string::npos)
        << notices[0].detail;

    fs::remove(dir / "data");
    store.Save(PlayerSaveData{});  // works again: a later failure is told again
    fs::remove_all(dir / "data");
    WriteText(dir / "data", "again");
    EXPECT_THROW(store.Save(PlayerSaveData{}), ProfileError);
    EXPECT_EQ(store.TakeNotices().size(), 1u);
}

// A profile the game may not open is not damaged: it stays as it is, the game runs on a new
// profile and never saves over it. Run as an unprivileged user (root reads any file).
TEST(ProfileNotices, AFileWithoutReadPermissionIsLeftInPlace) {
    TempDir dir;
    const std::string folder = dir / "data";
    fs::create_directories(folder);
    ProfileStore writer(folder, std::nullopt, "");
    PlayerSaveData mine;
    mine.PlayerName = "kept";
    writer.Save(mine);
    const auto before = ReadBytes(writer.ProfilePath());
    ASSERT_EQ(chmod(writer.ProfilePath().c_str(), 0), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The folder belongs to the unprivileged user, so only the missing permission stops a save.
        if (geteuid() == 0 &&
            (chown(dir.path().c_str(), 65534, 65534) != 0 || chown(folder.c_str(), 65534, 65534) != 0 ||
             setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        ProfileStore store(folder, std::nullopt, "");
        const PlayerSaveData loaded = store.Load();
        if (loaded.PlayerName != PlayerSaveData{}.PlayerName) _exit(11);
        try {
            store.Save(loaded);
            _exit(12);  // saved over the file it could not read
        } catch (const ProfileError&) {
        }
        const auto notices = store.TakeNotices();
        if (notices.size() != 1 || notices[0].key != Key::Unreadable ||
            notices[0].detail.find("Permission denied") == std::string::npos)
            _exit(13);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot drop root, 11: not a new profile, 12: saved over the "
                                         "file, 13: wrong notices";
    EXPECT_EQ(ReadBytes(writer.ProfilePath()), before);
    EXPECT_TRUE(FilesStartingWith(folder, "playerInfo.dat.damaged-").empty());
}

TEST(ProfileRanges, AmountsWaitingToBePaidAreNeverNegative) {
    TempDir dir;
    PlayerSaveData edited;
    edited.CurrentGold = 500;
    edited.WatchAdReward = -1000;
    edited.HasGift = true;
    edited.GiftAmount = INT_MIN;
    WriteBytes(dir / "playerInfo.dat", DataConverter::ObjectToByteArray(edited));
    ProfileStore store(dir.path(), std::nullopt, "");
    const PlayerSaveData p = store.Load();
    EXPECT_EQ(p.WatchAdReward, 0) << "0 has the menu work out the reward anew";
    EXPECT_EQ(p.GiftAmount, 0);
    EXPECT_EQ(p.CurrentGold, 500);
}

TEST(ProfileRanges, ACloudCopyIsClampedToo) {
    PlayerSaveData live;
    live.CompleteDeckConditions();
    PlayerSaveData cloud;
    cloud.userId = "someone else";
    cloud.Level = INT_MAX;
    cloud.CurrentGold = -1;
    ASSERT_TRUE(ProfileStore::LoadUser(live, DataConverter::ObjectToByteArray(cloud), std::nullopt));
    EXPECT_EQ(live.Level, PlayerSaveData::MaxLevel);
    EXPECT_EQ(live.CurrentGold, 0);
}

}  // namespace
