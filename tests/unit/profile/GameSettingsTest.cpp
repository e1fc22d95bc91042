// The game settings file: the difficulty and the penalty question's switch survive a save and a
// load; a missing, damaged or unknown file or value gives the defaults and the game still starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/profile/GameSettings.h"
#include "unit/profile/TestSupport.h"

namespace okey {
namespace {

using profiletest::TempDir;

// The temporary stream is closed at the end of the statement, so the text is on disk before a Load
// reads it. Binary mode keeps the bytes as given.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(GameSettings, DifficultyRoundTrips) {
    TempDir dir;
    EXPECT_EQ(GameSettings::Load(dir.path()).difficulty, Difficulty::Normal) << "no file: Normal";
    GameSettings hard;
    hard.difficulty = Difficulty::Hard;
    ASSERT_TRUE(hard.Save(dir.path()));
    EXPECT_EQ(GameSettings::Load(dir.path()).difficulty, Difficulty::Hard);
    // Saving the default over a stored Hard shows that Save replaces the earlier value.
    GameSettings normal;
    ASSERT_TRUE(normal.Save(dir.path()));
    EXPECT_EQ(GameSettings::Load(dir.path()).difficulty, Difficulty::Normal);
}

TEST(GameSettings, BadFilesGiveTheDefault) {
    // The name must match exactly: "hard" in lower case falls back just as a number, null or an
    // array at the top does.
    const std::vector<std::string> bad = {
        "",
        "not json",
        "[\"Hard\"]",
        "{\"difficulty\": \"hard\"}",
        "{\"difficulty\": 1}",
        "{\"difficulty\": null}",
    };
    for (const std::string& text : bad) {
        TempDir dir;
        Write(dir / GameSettings::FileName, text);
        EXPECT_EQ(GameSettings::Load(dir.path()).difficulty, Difficulty::Normal) << text;
    }
    // The same helper with a good value gives Hard, so the Normal results above come from the
    // content and not from a file that Load did not find.
    TempDir dir;
    Write(dir / GameSettings::FileName, "{\"difficulty\": \"Hard\", \"other\": 3}");
    EXPECT_EQ(GameSettings::Load(dir.path()).difficulty, Difficulty::Hard) << "unknown keys are ignored";
}

// The question before a discard that costs the penalty is asked unless the file says false; a
// file of an older game (no such key) or a value that is not true or false keeps it on.
TEST(GameSettings, PenaltyQuestionSwitchRoundTripsAndDefaultsToOn) {
    TempDir dir;
    EXPECT_TRUE(GameSettings::Load(dir.path()).confirmPenaltyDiscard) << "no file";
    GameSettings off;
    off.difficulty = Difficulty::Hard;
    off.confirmPenaltyDiscard = false;
    ASSERT_TRUE(off.Save(dir.path()));
    const GameSettings loaded = GameSettings::Load(dir.path());
    EXPECT_FALSE(loaded.confirmPenaltyDiscard);
    EXPECT_EQ(loaded.difficulty, Difficulty::Hard) << "the two settings are kept side by side";
    for (const std::string& text :
         {std::string("{\"difficulty\": \"Hard\"}"), std::string("{\"confirmPenaltyDiscard\": \"no\"}"),
          std::string("{\"confirmPenaltyDiscard\": 0}")}) {
        Write(dir / GameSettings::FileName, text);
        EXPECT_TRUE(GameSettings::Load(dir.path()).confirmPenaltyDiscard) << text;
    }
    Write(dir / GameSettings::FileName, "{\"confirmPenaltyDiscard\": false}");
    EXPECT_FALSE(GameSettings::Load(dir.path()).confirmPenaltyDiscard);
}

TEST(GameSettings, AFolderOrAnOversizedFileInItsPlaceGivesTheDefault) {
    TempDir dir;
    const std::string path = dir / GameSettings::FileName;
    std::filesystem::create_directory(path);
    EXPECT_EQ(GameSettings::Load(dir.path()).difficulty, Difficulty::Normal);
    EXPECT_TRUE(std::filesystem::is_directory(path)) << "left where it is";
    std::filesystem::remove(path);
    Write(path,
          "{\"difficulty\": \"Hard\", \"pad\": \"" + std::string(GameSettings::kMaxFileBytes, 'x') + "\"}");
    EXPECT_EQ(GameSettings::Load(dir.path()).difficulty, Difficulty::Normal)
        << "larger than any file the game writes";
}

TEST(GameSettings, SavingIntoAMissingFolderFailsWithoutThrowing) {
    GameSettings s;
    s.difficulty = Difficulty::Hard;
    EXPECT_FALSE(s.Save("/nonexistent-okey-folder/sub"));
}

}  // namespace
}  // namespace okey
