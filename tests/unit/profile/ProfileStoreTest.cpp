// The profile file: first launch, save and load, upgrades on load, damaged files moved aside, and
// a save that is interrupted or fails leaving the previous file whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>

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

// What Load returns when there is no usable file. The deck flags have to be completed here too,
// because a plain PlayerSaveData has none and would not compare equal.
PlayerSaveData NewLiveProfile() {
    PlayerSaveData p;
    p.CompleteDeckConditions();
    return p;
}

// Already at version 3 and with its deck flags complete, so Load has nothing to upgrade and must
// return it exactly as saved. The name has letters of more than one byte in UTF-8.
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
    EXPECT_TRUE(log.Contains("no profile is stored here yet: a first start"));
    EXPECT_FALSE(log.Contains("USER FILE")) << "no banner for a first start";
    EXPECT_FALSE(log.Contains("Exception caught"));  // no legacy folder here: silently a new profile
    EXPECT_TRUE(FilesStartingWith(dir.path(), "").empty());
}

TEST(ProfileStore, SaveThenLoad) {
    TempDir dir;
    ProfileStore store(dir / "nested/data", std::nullopt, "");  // the folder is created by the save
    store.Save(Played());
    // The file holds exactly the converter's bytes, with nothing added around them, which is why
    // other tests can write a profile file directly.
    EXPECT_EQ(ReadBytes(store.ProfilePath()), DataConverter::ObjectToByteArray(Played()));
    LogCapture log;
    EXPECT_EQ(store.Load(), Played());
    EXPECT_TRUE(log.Contains("//////////-------- USER FILE EXIST ---------///////"));
    // A temporary file left behind by the save would show up in this list.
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
    // Written past Save, the way an older profile would lie on the disk.
    WriteBytes(store.ProfilePath(), DataConverter::ObjectToByteArray(old));

    const PlayerSaveData loaded = store.Load();
    EXPECT_EQ(loaded.UltimateVersion, 3);
    EXPECT_FALSE(loaded.HasRated);
    EXPECT_TRUE(loaded.GoogleAdConsent);
    // The flags were absent and the active deck is still the default 0, so flag 0 is the one set.
    EXPECT_EQ(loaded.DeckConditions, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(loaded.Level, 8);
}

// A pipe in the profile's place: the start goes on with a new profile at once instead of waiting
// for a writer (if it waits, the test opens the pipe for writing itself to end the wait).
TEST(ProfileStore, APipeInTheProfilesPlaceDoesNotHoldTheStart) {
    TempDir dir;
    ProfileStore store(dir.path(), std::nullopt, "");
    ASSERT_EQ(mkfifo(store.ProfilePath().c_str(), 0600), 0);
    auto loaded = std::async(std::launch::async, [&store] { return store.Load(); });
    const bool prompt = loaded.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!prompt) {
        const int fd = ::open(store.ProfilePath().c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    EXPECT_TRUE(prompt) << "the load waited for a writer";
    EXPECT_EQ(loaded.get(), NewLiveProfile());
}

// Whatever makes the file unreadable, Load does not throw: it returns a new profile and moves the
// bytes aside under another name.
TEST(ProfileStore, AnUnreadableFileIsMovedAsideAndANewProfileUsed) {
    const auto fixture = ReadBytes(FixturePath("rich.bin"));
    // The root of this stream is a string instead of a profile, so the refusal has to come from
    // the contents and not from broken bytes.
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
        // The file was moved, not copied, so the path is free for the next save.
        EXPECT_FALSE(fs::exists(store.ProfilePath()));
    }
}

// Three damaged files follow each other at once, so the name given to a moved file must be unique
// even within a moment.
TEST(ProfileStore, DamagedFilesNeverOverwriteEarlierOnes) {
    TempDir dir;
    ProfileStore store(dir.path(), std::nullopt, "");
    // Each file holds a different single byte, which tells afterwards whether one of them was
    // overwritten.
    for (std::uint8_t i = 0; i < 3; ++i) {
        WriteBytes(store.ProfilePath(), {i});
        store.Load();
    }
    const auto aside = FilesStartingWith(dir.path(), "playerInfo.dat.damaged-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::uint8_t> kept;
    for (const auto& n : aside) kept.push_back(ReadBytes(dir / n).at(0));
    // Sorted so that the check does not depend on the order in which the names are listed.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::uint8_t>{0, 1, 2}));
}

// The new data goes to a temporary file first and takes the profile's name by a rename, so until
// the rename the old file is untouched.
TEST(ProfileStore, ASaveStoppedBeforeItsRenameLeavesTheOldFileReadable) {
    TempDir dir;
    ProfileStore store(dir.path(), std::nullopt, "");
    store.Save(Played());
    const auto before = ReadBytes(store.ProfilePath());

    PlayerSaveData next = Played();
    next.CurrentGold = 1;
    std::string tempSeen;
    // The hook runs once the temporary file is written. Returning false makes Save throw and leave
    // that file in place, as a process that died there would.
    store.SetBeforeRenameHook([&](const std::string& temp) {
        tempSeen = temp;
        return false;  // the process dies here
    });
    EXPECT_THROW(store.Save(next), ProfileError);
    EXPECT_EQ(ReadBytes(tempSeen), DataConverter::ObjectToByteArray(next));  // the new data was complete
    EXPECT_EQ(ReadBytes(store.ProfilePath()), before);
    EXPECT_EQ(store.Load(), Played());

    store.SetBeforeRenameHook({});
    // A second store on the same folder plays the restarted process; the hook was never set on it.
    ProfileStore nextStart(dir.path(), std::nullopt, "");
    EXPECT_EQ(nextStart.Load(), Played());  // the next start clears the unfinished save
    EXPECT_FALSE(fs::exists(tempSeen));
    nextStart.Save(next);
    EXPECT_EQ(nextStart.Load(), next);
    EXPECT_EQ(FilesStartingWith(dir.path(), ""), std::vector<std::string>{"playerInfo.dat"});
}

// Files of this process may grow to `bytes` at most while it lives: a write beyond fails with
// EFBIG (a full disk as far as the save can tell), also for root.
class FileSizeLimit {
  public:
    // Changes a limit and a signal handler of the whole process, so an object of this class should
    // live just as long as the one write it is meant to stop.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Comes before the limit is lowered: the default action of SIGXFSZ ends the process, and
        // only with the signal ignored does the write return EFBIG.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Lowers the soft limit and leaves the hard one, so the destructor can raise it again
        // without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order: with the old handler back first, a write beyond the limit could
    // still end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(ProfileStore, AFailedSaveReportsAndKeepsTheOldFile) {
    TempDir dir;
    ProfileStore store(dir.path(), std::nullopt, "");
    store.Save(Played());
    const auto before = ReadBytes(store.ProfilePath());
    try {
        // Lives inside the try block, so the limit is lifted before the catch body runs and the
        // checks and test output after it can write freely. 16 bytes are far too few for a
        // profile.
        FileSizeLimit full(16);
        store.Save(NewLiveProfile());
        ADD_FAILURE() << "a write to a full disk succeeded";
    } catch (const ProfileError& e) {
        // The system's text for EFBIG, which shows that the save failed for the intended reason
        // and passed the cause on.
        EXPECT_NE(std::string(e.what()).find("File too large"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(store.ProfilePath()), before);
    EXPECT_EQ(FilesStartingWith(dir.path(), ""), std::vector<std::string>{"playerInfo.dat"});  // no temp left

    // A value the stored form cannot hold is refused before the disk is touched.
    PlayerSaveData bad = Played();
    bad.GiftTime.Ticks = -1;
    EXPECT_THROW(store.Save(bad), ProfileError);
    EXPECT_EQ(ReadBytes(store.ProfilePath()), before);
    EXPECT_EQ(FilesStartingWith(dir.path(), ""), std::vector<std::string>{"playerInfo.dat"});
    EXPECT_EQ(store.Load(), Played());
}

// Two processes saving into the same folder at once: each save goes through a temporary file of
// its own, so none fails and the survivor is one whole profile.
TEST(ProfileStore, WritersAtTheSameTimeNeverShareATemporaryFile) {
    TempDir dir;
    const std::string path = dir / "playerInfo.dat";
    PlayerSaveData a = Played(), b = Played();
    a.CurrentGold = 1;
    b.CurrentGold = 2;
    // Encoded before the fork, so the parent holds both results to compare with and the loops do
    // nothing but write. The different gold makes the two byte strings differ.
    const auto bytesA = DataConverter::ObjectToByteArray(a), bytesB = DataConverter::ObjectToByteArray(b);
    constexpr int kSaves = 300;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A failed expectation in the child would not reach the parent's test result, so the child
        // counts its failures and reports them by exit status.
        int failures = 0;
        for (int i = 0; i < kSaves; ++i) {
            try {
                ProfileStore::WriteAtomically(path, bytesB);
            } catch (const ProfileError&) {
                ++failures;
            }
        }
        // Skips destructors and exit handlers: the child has its own copies of the parent's
        // objects, TempDir among them, and must neither clean up under the parent nor go on with
        // the remaining tests.
        _exit(failures == 0 ? 0 : 1);
    }
    int failures = 0;
    std::string firstFailure;
    for (int i = 0; i < kSaves; ++i) {
        try {
            ProfileStore::WriteAtomically(path, bytesA);
        } catch (const ProfileError& e) {
            // Keeps the first message only and goes on, so the loop always gets to the wait for
            // the child.
            if (failures++ == 0) firstFailure = e.what();
        }
    }
    int status = 0;
    // Once the child has ended, no writer is left, so the file read below is final and any
    // temporary file in the folder is a leftover.
    waitpid(child, &status, 0);
    EXPECT_EQ(failures, 0) << firstFailure;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer failed";
    const auto survivor = ReadBytes(path);
    // Which writer comes last is open, so either profile will do; a mixture of both or a cut one
    // will not.
    EXPECT_TRUE(survivor == bytesA || survivor == bytesB);
    EXPECT_EQ(FilesStartingWith(dir.path(), ""), std::vector<std::string>{"playerInfo.dat"});
}

}  // namespace
