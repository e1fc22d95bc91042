// The cloud settings file read back after damage: a folder in its place, numbers no game wrote
// and fields of the wrong type give the defaults for what is damaged, never an exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/services/BackupReminder.h"
#include "game/services/CloudSettings.h"
#include "unit/profile/TestSupport.h"

namespace {

using okey::CloudSettings;
using profiletest::TempDir;

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(CloudSettingsFile, AFolderInItsPlaceGivesTheDefaultsAndStaysThere) {
    TempDir dir;
    std::filesystem::create_directory(dir / CloudSettings::FileName);
    const CloudSettings s = CloudSettings::Load(dir.path());
    EXPECT_EQ(s.provider, CloudSettings::Provider::Folder);
    EXPECT_TRUE(s.folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / CloudSettings::FileName));
}

TEST(CloudSettingsFile, TimesAndLevelsNoGameWroteAreLeftOut) {
    struct Case {
        const char* lastBackup;
        const char* reminderLevel;
        std::optional<std::int64_t> time;
        std::optional<int> level;
    };
    const Case cases[] = {
        {"1790000000", "12", 1790000000, 12},
        {"-9223372036854775808", "-2147483648", std::nullopt, std::nullopt},
        {"9223372036854775807", "2147483648", std::nullopt, std::nullopt},
        {"18446744073709551615", "18446744073709551615", std::nullopt, std::nullopt},
        {"253402300800", "99999999999", std::nullopt, std::nullopt},
        {"1e300", "\"7\"", std::nullopt, std::nullopt},
        {"0", "0", 0, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Write(dir / CloudSettings::FileName,
              std::string(R"({"provider":"folder","folder":"/f","lastBackup":)") + c.lastBackup +
                  R"(,"reminderLevel":)" + c.reminderLevel + "}");
        const CloudSettings s = CloudSettings::Load(dir.path());
        EXPECT_EQ(s.folder, "/f") << c.lastBackup;
        EXPECT_EQ(s.lastBackupUnix, c.time) << c.lastBackup;
        EXPECT_EQ(s.reminderLevel, c.level) << c.reminderLevel;
        // What was kept can be used: the reminder's age sum stays within range.
        (void)okey::BackupReminder::ShouldRemind(s.reminderLevel.value_or(0) + 1, s.reminderLevel,
                                                 s.lastBackupUnix, okey::CloudClock::NowUnix());
    }
}

}  // namespace
