// The process log: one earlier run kept beside the current one, stderr when the file cannot be
// opened, and escaped text; and the lock that keeps one game per data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FolderLock.h"

namespace {

namespace fs = std::filesystem;

// Runs the log and the folder lock against real files, giving each fixture test a temporary
// directory of its own that is removed afterwards. The logger is shared by the whole process, so a
// test imitates a new run of the game by calling OpenFile again on the same path, then reads the
// current and set-aside files back through Read. The escape and repeated-failure tests touch no
// files and therefore use no fixture.
class LogFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "okey-log-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer, and tmpl holds the
        // real directory name only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // The level is process-wide; the tests look for Info lines, which a higher level would
        // drop.
        spdlog::set_level(spdlog::level::info);
    }
    void TearDown() override {
        spdlog::default_logger()->flush();
        std::error_code ec;
        // The error_code overload reports a failed cleanup without throwing.
        fs::remove_all(dir_, ec);
    }
    // Flushes first, because Info lines may still sit in the buffer. Binary mode keeps the bytes
    // as written, and a file that cannot be opened reads as empty text.
    static std::string Read(const std::string& path) {
        spdlog::default_logger()->flush();
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string dir_;
};

TEST_F(LogFolder, ThePreviousRunsLogIsKept) {
    const std::string log = dir_ + "/okey101.log";
    engine::Log::OpenFile(log);
    engine::Log::Info("first run");
    // The second opening is what moves the first run's lines to ".1" and starts the log afresh.
    engine::Log::OpenFile(log);
    engine::Log::Info("second run");
    EXPECT_NE(Read(log + ".1").find("first run"), std::string::npos);
    EXPECT_EQ(Read(log).find("first run"), std::string::npos);
    EXPECT_NE(Read(log).find("second run"), std::string::npos);

    engine::Log::OpenFile(log);  // two files: the oldest run goes
    EXPECT_EQ(Read(log + ".1").find("first run"), std::string::npos);
    EXPECT_NE(Read(log + ".1").find("second run"), std::string::npos);
    EXPECT_FALSE(fs::exists(log + ".2"));
}

TEST_F(LogFolder, ThePreviousLogIsKeptAndTheLossSaidWhenItsUsualPlaceIsTaken) {
    const std::string log = dir_ + "/okey101.log";
    fs::create_directories(log + ".1/inside");  // a folder holding something: no file goes there
    engine::Log::OpenFile(log);
    engine::Log::Info("first run");
    // With ".1" occupied by a non-empty folder, the earlier log goes to ".old". The notice about
    // it lands in the newly opened log, which is why it is looked for there.
    engine::Log::OpenFile(log);
    engine::Log::Info("second run");
    engine::Log::Flush();
    EXPECT_NE(Read(log + ".old").find("first run"), std::string::npos) << "kept under another name";
    const std::string now = Read(log);
    EXPECT_EQ(now.find("first run"), std::string::npos);
    EXPECT_NE(now.find("second run"), std::string::npos);
    EXPECT_NE(now.find("cannot be kept as " + log + ".1"), std::string::npos) << now;
    EXPECT_NE(now.find("kept as " + log + ".old"), std::string::npos) << now;

    // Neither place free: this run goes on after the previous lines in the same file.
    fs::remove(log + ".old");
    // Blocks ".old" in the same way as ".1", leaving nowhere to move the second run's lines.
    fs::create_directories(log + ".old/inside");
    engine::Log::OpenFile(log);
    engine::Log::Info("third run");
    engine::Log::Flush();
    const std::string both = Read(log);
    EXPECT_NE(both.find("second run"), std::string::npos) << "the previous log is not emptied";
    EXPECT_NE(both.find("third run"), std::string::npos);
    EXPECT_NE(both.find("this run's lines follow it"), std::string::npos) << both;
}

// Lines below a warning wait in the file's buffer; Flush puts them on disk while the app runs.
TEST_F(LogFolder, FlushWritesBufferedLinesThrough) {
    const std::string log = dir_ + "/okey101.log";
    engine::Log::OpenFile(log);
    engine::Log::Info("seal line");
    // Reads without flushing; Read would flush by itself and hide the difference this test is
    // about.
    auto onDisk = [&] {
        std::ifstream in(log, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(onDisk().find("seal line"), std::string::npos) << "an info line is buffered";
    engine::Log::Flush();
    EXPECT_NE(onDisk().find("seal line"), std::string::npos);
}

TEST_F(LogFolder, WithoutAFileTheLinesGoToStderr) {
    // A plain file used as a parent folder makes the open below fail.
    std::ofstream(dir_ + "/not-a-folder") << "x";
    // Capturing starts before OpenFile because the complaint about the file is itself part of the
    // expected stderr text.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    engine::Log::OpenFile(dir_ + "/not-a-folder/okey101.log");
    engine::Log::Info("still logged");
    spdlog::default_logger()->flush();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot open log file"), std::string::npos) << err;
    EXPECT_NE(err.find("still logged"), std::string::npos) << err;
    EXPECT_EQ(out, "");
}

TEST_F(LogFolder, QuotedTextReachesTheFileEscaped) {
    const std::string log = dir_ + "/okey101.log";
    engine::Log::OpenFile(log);
    // The literal is split because a hex escape takes in every hex digit after it: "\x9Fe" would
    // be read as one escape.
    engine::Log::Error("damaged name {}", std::string("Ay\xC5\x9F"
                                                      "e\x1B[2J\xFF\x07"));
    const std::string text = Read(log);
    // The valid two-byte letter C5 9F passes unchanged, while ESC, the stray FF and BEL each
    // become a backslash, an x and two hex digits.
    EXPECT_NE(text.find("damaged name Ay\xC5\x9F"
                        "e\\x1B[2J\\xFF\\x07"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find('\x1B'), std::string::npos);
}

TEST(LogRepeatedFailure, TheSameFailureIsDueOnceThenEveryHundredth) {
    engine::Log::RepeatedFailure failures;
    EXPECT_EQ(failures.Due("disk full"), 0) << "the first failure";
    int due = 0;
    std::optional<long> reminder;
    // Due returns an optional, so the condition asks whether a value is present and a 0 would
    // count too. With a reminder every 100, 99 repeats stay silent and the 100th returns 99.
    for (int i = 0; i < engine::Log::RepeatedFailure::kRemindEvery; ++i)
        if (const auto d = failures.Due("disk full")) {
            ++due;
            reminder = d;
        }
    EXPECT_EQ(due, 1) << "one reminder in a hundred repeats";
    EXPECT_EQ(reminder, engine::Log::RepeatedFailure::kRemindEvery - 1) << "with the failures left unlogged";
    EXPECT_EQ(failures.Due("disk full"), std::nullopt);
    EXPECT_EQ(failures.Due("is a directory"), 0) << "another reason";
    // Recovery forgets the last reason, so the same text afterwards counts as a first failure and
    // not as a repeat.
    EXPECT_TRUE(failures.Recovered());
    EXPECT_FALSE(failures.Recovered()) << "only the first success after failures";
    EXPECT_EQ(failures.Due("is a directory"), 0) << "failing again after working";
}

TEST(LogEscape, ControlBytesAndBrokenUtf8AreWrittenAsEscapes) {
    // Escaping works byte by byte: C2 9B is well-formed UTF-8 yet both bytes are escaped, as it
    // encodes a control character. The NUL case passes its length, 5, since a string built from
    // the bare literal would end at the NUL.
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain text, Çağrı öğün", "plain text, Çağrı öğün"},
        {"a\nb\tc\r", "a\\nb\\tc\\r"},
        {"\x1B[31mred", "\\x1B[31mred"},
        {"del\x7F", "del\\x7F"},
        {"csi \xC2\x9B", "csi \\xC2\\x9B"},  // C1 control in UTF-8
        {"cut \xC5", "cut \\xC5"},           // truncated sequence
        {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {std::string("nul\0!", 5), "nul\\x00!"},
        {"emoji \xF0\x9F\x99\x82", "emoji \xF0\x9F\x99\x82"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Log::EscapeForLog(c.in), c.out) << c.out;
}

TEST_F(LogFolder, OneHolderOfAFolderLockAtATime) {
    const std::string lockFile = dir_ + "/okey101.lock";
    std::string error;
    std::optional<engine::FolderLock> first = engine::FolderLock::TryAcquire(lockFile, error);
    ASSERT_TRUE(first) << error;
    bool heldElsewhere = false;
    // The lock is refused even to a second request from the same process.
    EXPECT_FALSE(engine::FolderLock::TryAcquire(lockFile, error, &heldElsewhere));
    EXPECT_NE(error.find("another instance"), std::string::npos) << error;
    EXPECT_TRUE(heldElsewhere);
    first.reset();  // the game ends
    // heldElsewhere is still true from the refusal, so the check after this shows that success
    // resets it. The lock taken here is a temporary, released at the end of the statement.
    EXPECT_TRUE(engine::FolderLock::TryAcquire(lockFile, error, &heldElsewhere)) << error;
    EXPECT_FALSE(heldElsewhere);
    // A lock file that cannot be opened is no second instance: the caller says so differently.
    for (const std::string& unusable : {dir_ + "/missing/okey101.lock", dir_ + "/folder.lock"}) {
        // Makes the second path a directory, which cannot be opened as a lock file; on the second
        // pass it already exists and the call does nothing.
        std::filesystem::create_directory(dir_ + "/folder.lock");
        // Set to true beforehand so that the final check proves the call wrote false.
        heldElsewhere = true;
        EXPECT_FALSE(engine::FolderLock::TryAcquire(unusable, error, &heldElsewhere)) << unusable;
        EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
        EXPECT_FALSE(heldElsewhere) << unusable;
    }
}

}  // namespace
