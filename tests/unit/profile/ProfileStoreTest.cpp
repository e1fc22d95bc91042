// The profile file: first launch, save and load, upgrades on load, damaged files moved aside, and
// a save that is interrupted or fails leaving the previous file whole.
#include <gtest/gtest.h>

#include "game/profile/DataConverter.h"
#include "game/profile/ProfileError.h"
#include "game/profile/ProfileStore.h"
#include "unit/profile/StreamBuilder.h"
#include "unit/profile/TestSupport.h"

namespace {

using namespace profiletest;
using okey::DataConverter;
using okey::PlayerSaveData;
using okey::ProfileError;
using okey::ProfileStore;

PlayerSaveData NewLiveProfile() {
    PlayerSaveData p;
    p.CompleteDeckConditions();
    return p;
}

PlayerSaveData Played() {
    PlayerSaveData p = NewLiveProfile();
    p.PlayerName = "Çağrı";
    p.Level = 8;
    p.CurrentGold = 123456;
    p.GiftTime = {638347698000000000, okey::DateTime::DateTimeKind::Local};
    return p;
}

TEST(ProfileStore, FirstLaunchGivesANewProfileAndWritesNothing) {
    TempDir dir;
    LogCapture log;
    ProfileStore store(dir.path(), "legacy/files", "");
    EXPECT_EQ(store.Load(), NewLiveProfile());
    EXPECT_TRUE(log.Contains("//////////-------- USER FILE NOT EXIST ---------///////"));
    EXPECT_FALSE(log.Contains("Exception caught"));  // no legacy folder here: silently a new profile
    EXPECT_TRUE(FilesStartingWith(dir.path(), "").empty());
}

TEST(ProfileStore, SaveThenLoad) {
    TempDir dir;
    ProfileStore store(dir / "nested/data", std::nullopt, "");  // the folder is created by the save
    store.Save(Played());
    EXPECT_EQ(ReadBytes(store.ProfilePath()), DataConverter::ObjectToByteArray(Played()));
    LogCapture log;
    EXPECT_EQ(store.Load(), Played());
    EXPECT_TRUE(log.Contains("//////////-------- USER FILE EXIST ---------///////"));
    EXPECT_EQ(FilesStartingWith(dir / "nested/data", ""), std::vector<std::string>{"playerInfo.dat"});
}

TEST(ProfileStore, LoadUpgradesAStoredVersion1Profile) {
    TempDir dir;
    ProfileStore store(dir.path(), std::nullopt, "");
    PlayerSaveData old = Played();
    old.UltimateVersion = 1;
    old.HasRated = true;
    old.GoogleAdConsent = false;
    old.DeckConditions.reset();  // stored without deck flags
    WriteBytes(store.ProfilePath(), DataConverter::ObjectToByteArray(old));

    const PlayerSaveData loaded = store.Load();
    EXPECT_EQ(loaded.UltimateVersion, 3);
    EXPECT_FALSE(loaded.HasRated);
    EXPECT_TRUE(loaded.GoogleAdConsent);
    EXPECT_EQ(loaded.DeckConditions, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(loaded.Level, 8);
}

TEST(ProfileStore, AnUnreadableFileIsMovedAsideAndANewProfileUsed) {
    const auto fixture = ReadBytes(FixturePath("rich.bin"));
    StreamBuilder foreign;
    foreign.Header(3).String(3, "not a profile").End();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"truncated", std::vector<std::uint8_t>(fixture.begin(), fixture.begin() + 600)},
        {"foreign root", foreign.b},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ProfileStore store(dir.path(), std::nullopt, "");
        WriteBytes(store.ProfilePath(), c.bytes);
        LogCapture log;
        EXPECT_EQ(store.Load(), NewLiveProfile());
        EXPECT_TRUE(log.Contains("cannot be read"));
        const auto aside = FilesStartingWith(dir.path(), "playerInfo.dat.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(dir / aside[0]), c.bytes);  // kept whole, never deleted
        EXPECT_FALSE(fs::exists(store.ProfilePath()));
    }
}

TEST(ProfileStore, DamagedFilesNeverOverwriteEarlierOnes) {
    TempDir dir;
    ProfileStore store(dir.path(), std::nullopt, "");
    for (std::uint8_t i = 0; i < 3; ++i) {
        WriteBytes(store.ProfilePath(), {i});
        store.Load();
    }
    const auto aside = FilesStartingWith(dir.path(), "playerInfo.dat.damaged-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::uint8_t> kept;
    for (const auto& n : aside) kept.push_back(ReadBytes(dir / n).at(0));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::uint8_t>{0, 1, 2}));
}

TEST(ProfileStore, ASaveStoppedBeforeItsRenameLeavesTheOldFileReadable) {
    TempDir dir;
    ProfileStore store(dir.path(), std::nullopt, "");
    store.Save(Played());
    const auto before = ReadBytes(store.ProfilePath());

    PlayerSaveData next = Played();
    next.CurrentGold = 1;
    std::string tempSeen;
    store.SetBeforeRenameHook([&](const std::string& temp) {
        tempSeen = temp;
        return false;  // the process dies here
    });
    EXPECT_THROW(store.Save(next), ProfileError);
    EXPECT_EQ(ReadBytes(tempSeen), DataConverter::ObjectToByteArray(next));  // the new data was complete
    EXPECT_EQ(ReadBytes(store.ProfilePath()), before);
    EXPECT_EQ(store.Load(), Played());

    store.SetBeforeRenameHook({});
    store.Save(next);  // the next save replaces the leftover temporary file
    EXPECT_EQ(store.Load(), next);
    EXPECT_EQ(FilesStartingWith(dir.path(), ""), std::vector<std::string>{"playerInfo.dat"});
}

TEST(ProfileStore, AFailedSaveReportsAndKeepsTheOldFile) {
    TempDir dir;
    ProfileStore store(dir.path(), std::nullopt, "");
    store.Save(Played());
    const auto before = ReadBytes(store.ProfilePath());
    fs::create_directory(store.ProfilePath() + ".tmp");  // the temporary file cannot be created
    EXPECT_THROW(store.Save(NewLiveProfile()), ProfileError);
    EXPECT_EQ(ReadBytes(store.ProfilePath()), before);

    // A value the stored form cannot hold is refused before the disk is touched.
    fs::remove(store.ProfilePath() + ".tmp");
    PlayerSaveData bad = Played();
    bad.GiftTime.Ticks = -1;
    EXPECT_THROW(store.Save(bad), ProfileError);
    EXPECT_EQ(ReadBytes(store.ProfilePath()), before);
    EXPECT_FALSE(fs::exists(store.ProfilePath() + ".tmp"));
}

TEST(ProfileStore, WritingToAFullDiskKeepsTheOldFile) {
    // /dev/full accepts the open and fails every write with ENOSPC; its folder cannot take a
    // temporary file, so write through a symlink named like the temporary file instead.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available";
    TempDir dir;
    ProfileStore store(dir.path(), std::nullopt, "");
    store.Save(Played());
    const auto before = ReadBytes(store.ProfilePath());
    fs::create_symlink("/dev/full", store.ProfilePath() + ".tmp");
    try {
        store.Save(NewLiveProfile());
        ADD_FAILURE() << "a write to a full disk succeeded";
    } catch (const ProfileError& e) {
        EXPECT_NE(std::string(e.what()).find("No space left"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(store.ProfilePath()), before);
    EXPECT_EQ(store.Load(), Played());
}

}  // namespace
