// Reading a small file of the data folder whole: a missing file is told apart from one that is
// there but cannot be read (a folder or a pipe in its place, larger than the limit), and nothing
// throws or waits.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/SmallFile.h"
#include "engine/platform/WindowState.h"

namespace {

class SmallFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "okey-small-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string dir_;
};

TEST_F(SmallFile, ReadsAFileUpToTheLimitAndRefusesWhatIsNotOne) {
    const std::string path = dir_ + "/settings.json";
    std::ofstream(path, std::ios::binary) << std::string(100, 'a');
    engine::SmallFileRead r = engine::ReadSmallFile(path, 100);
    ASSERT_TRUE(r.bytes) << r.error;
    EXPECT_EQ(*r.bytes, std::string(100, 'a'));
    r = engine::ReadSmallFile(path, 99);
    EXPECT_FALSE(r.bytes);
    EXPECT_FALSE(r.missing);
    EXPECT_NE(r.error.find("larger than 99"), std::string::npos) << r.error;

    r = engine::ReadSmallFile(dir_ + "/none.json", 100);
    EXPECT_FALSE(r.bytes);
    EXPECT_TRUE(r.missing);

    std::filesystem::create_directory(dir_ + "/folder.json");
    r = engine::ReadSmallFile(dir_ + "/folder.json", 100);
    EXPECT_FALSE(r.bytes);
    EXPECT_FALSE(r.missing);
    EXPECT_NE(r.error.find("folder"), std::string::npos) << r.error;

    // A pipe with no writer would hold a plain open for ever.
    ASSERT_EQ(mkfifo((dir_ + "/pipe.json").c_str(), 0600), 0);
    r = engine::ReadSmallFile(dir_ + "/pipe.json", 100);
    EXPECT_FALSE(r.bytes);
    EXPECT_FALSE(r.missing);

    // A link to a device that never ends, and a sparse gigabyte: refused, not read.
    std::filesystem::create_symlink("/dev/zero", dir_ + "/zero.json");
    r = engine::ReadSmallFile(dir_ + "/zero.json", 100);
    EXPECT_FALSE(r.bytes);
    EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
    std::ofstream(dir_ + "/sparse.json", std::ios::binary) << "{}";
    std::filesystem::resize_file(dir_ + "/sparse.json", std::uintmax_t{1} << 30);
    r = engine::ReadSmallFile(dir_ + "/sparse.json", std::size_t{1} << 20);
    EXPECT_FALSE(r.bytes);
    EXPECT_NE(r.error.find("larger than 1048576"), std::string::npos) << r.error;
}

// The window's state goes through the same reader: a fifo, /dev/zero or a huge file in its place
// opens the window at the fitted size instead of waiting or reading without end.
TEST_F(SmallFile, TheWindowStateIsReadThroughIt) {
    const std::string path = dir_ + "/window.json";
    std::ofstream(path) << "120 80 1280 720 0\n";
    ASSERT_TRUE(engine::WindowState::Load(path).has_value());
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(engine::WindowState::Load(path).has_value());
    std::filesystem::remove(path);
    std::filesystem::create_symlink("/dev/zero", path);
    EXPECT_FALSE(engine::WindowState::Load(path).has_value());
    std::filesystem::remove(path);
    std::ofstream(path) << "120 80 1280 720 0\n";
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
    EXPECT_FALSE(engine::WindowState::Load(path).has_value());
}

}  // namespace
