// Where the game looks for its shipped assets: OKEY_ASSETS wins, an installed tree
// (<prefix>/bin beside <prefix>/share/okey101) is found from the executable's own folder, and a
// build tree falls back to the source assets, also when an empty share/okey101 is lying about.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Platform.h"

namespace fs = std::filesystem;
using engine::Platform;

namespace {

class AssetsPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("okey-assets-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // An installed tree: prefix/bin and prefix/share/okey101/Localization.
        fs::create_directories(root_ / "prefix/bin");
        fs::create_directories(root_ / "prefix/share/okey101/Localization");
        // A build tree next to an empty share/okey101 (no language files).
        fs::create_directories(root_ / "build/bin");
        fs::create_directories(root_ / "build/share/okey101");
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string P(const char* rel) const { return (root_ / rel).string(); }
    fs::path root_;
};

TEST_F(AssetsPathTest, ChoosesOverrideThenInstalledTreeThenSourceAssets) {
    const std::string source = "/src/okey/assets";
    struct Case {
        const char* name;
        const char* env;
        std::string exeDir;
        std::string expected;
    };
    // Normalised: no "bin/.." left in the path the log and the loaders see.
    const std::string installed = P("prefix/share/okey101");
    const Case cases[] = {
        {"installed, no override", nullptr, P("prefix/bin"), installed},
        {"installed, empty override", "", P("prefix/bin"), installed},
        {"override beats the installed tree", "/elsewhere/assets", P("prefix/bin"), "/elsewhere/assets"},
        {"build tree: empty share folder is ignored", nullptr, P("build/bin"), source},
        {"executable folder unknown", nullptr, "", source},
        {"override in a build tree", "/elsewhere/assets", P("build/bin"), "/elsewhere/assets"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::ResolveAssetsPath(c.env, c.exeDir, source), c.expected) << c.name;
}

TEST_F(AssetsPathTest, ExecutableDirIsTheTestProgramsFolder) {
    const std::string dir = Platform::ExecutableDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::exists(fs::path(dir) / "unit_engine")) << dir;
}

}  // namespace
