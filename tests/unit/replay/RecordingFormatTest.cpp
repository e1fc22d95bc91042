// The recording file: every kind of event written through the input door reads back as it went in
// (floats exactly), a cut-off file replays up to its last whole frame, and damaged files are
// refused with a reason. The game's header: launch options a recording may not set, file copies
// under names of its own choosing or in broken Base64 are refused before anything is written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "game/scenes/PlayRecordingHeader.h"
#include "unit/common/EngineTestSupport.h"

namespace {

using engine::InputEvent;
using engine::InputRecording;
using K = InputEvent::Kind;

// The tests here write this name into the recorder's header and hand it to the reader as the one
// to expect. kHeader and the JSON literals in the case tables spell it out again, so a change here
// must be made there too.
const char* kFormat = "okey101-play";

// Parses a recording held in memory, so that the cases about content need no file. On refusal the
// result is empty and the reason is in error.
std::optional<InputRecording> ParseText(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return InputRecording::Parse(in, kFormat, error);
}

// The smallest header the reader accepts. It has no line break at its end: each case adds its own,
// because a header without one counts as cut off.
const std::string kHeader = R"({"format":"okey101-play","version":1,"screen":[1280,720]})";

// Starts from a default event, so fields that the kind does not use keep their defaults.
InputEvent Event(K kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

// Gives each test an empty folder of its own and afterwards puts back the process-wide input, quit
// and screen state that delivered events can change.
class RecordingFile : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = testsupport::MakeTempFolder("okey-recording");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        engine::InputEvents::SetTap(nullptr);
        engine::Platform::ClearQuitRequest();
        engine::Input::BeginFrame();
        // The first test delivers a resize to 1600x900 and also expects a recording to start at
        // 1280 wide, so the size must not carry over from one test to the next.
        engine::Screen::SetSize(1280, 720);
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
};

// Sends one event of each kind through InputEvents::Deliver while a recorder runs, then loads the
// file and compares events and frame times for equality, with no tolerance.
TEST_F(RecordingFile, EveryEventKindAndFrameTimeReadsBackExactly) {
    std::vector<InputEvent> events;
    InputEvent e = Event(K::PointerMove);
    // Neither 0.1 nor 719.9999 has an exact binary form, so the file must carry enough digits to
    // give back the same float. The same goes for 1/3 below.
    e.pos = {0.1f, 719.9999f};
    events.push_back(e);
    e.kind = K::PointerDown;
    e.pos = {1.0f / 3.0f, 2.5f};
    events.push_back(e);
    e.kind = K::PointerUp;
    events.push_back(e);
    e = Event(K::Wheel);
    e.amount = -1.25f;
    events.push_back(e);
    // Assigning a new event drops the wheel amount set before. The lines that only change the kind
    // keep the position or key on purpose, as a release belongs to its press.
    e = Event(K::KeyDown);
    e.key = engine::Key::Char;
    e.ch = U'z';
    events.push_back(e);
    e.kind = K::KeyUp;
    events.push_back(e);
    e = Event(K::KeyDown);
    e.key = engine::Key::Escape;
    events.push_back(e);
    e = Event(K::Text);
    // Quotes, the backslash and control characters have to be escaped in JSON. A raw line break
    // would also split the record, since the file holds one JSON object per line. The last
    // character lies outside the 16-bit range and takes four bytes in UTF-8.
    e.text = "Çağrı \"quoted\" \\ \n\t\x01 🂡";
    events.push_back(e);
    // Differs from the starting size, so the check for 1280 below fails if the header takes a
    // later size.
    e = Event(K::Size);
    e.width = 1600;
    e.height = 900;
    events.push_back(e);
    e = Event(K::Focus);
    e.focused = false;
    events.push_back(e);
    events.push_back(Event(K::Quit));

    const std::string path = folder + "/all.jsonl";
    engine::InputRecorder recorder;
    std::string error;
    // The header given here has neither version nor screen, yet the reader refuses a file without
    // them, so the recorder has to add both itself.
    ASSERT_TRUE(recorder.Open(path, {{"format", kFormat}, {"note", "kept"}}, error)) << error;
    // Each pair is the unscaled time and then the scaled time of a frame. In the first, 1/15 is
    // four times 1/60, as at a time scale of 4; in the last, a scaled time of 0 stands for a game
    // whose time is stopped.
    const float deltas[3][2] = {{1.0f / 60.0f, 1.0f / 15.0f}, {0.1f, 0.3f}, {0.0123456789f, 0.0f}};
    for (int f = 1; f <= 3; ++f) {
        // Events belong to the frame that is open when they are delivered, so they must come
        // between BeginFrame and EndFrame.
        recorder.BeginFrame(f);
        // Frame 2 takes every event; they pass the door as a backend would hand them on.
        if (f == 2)
            for (const InputEvent& ev : events) engine::InputEvents::Deliver(ev);
        recorder.EndFrame(f, deltas[f - 1][0], deltas[f - 1][1]);
    }
    recorder.Close();

    const std::optional<InputRecording> rec = InputRecording::Load(path, kFormat, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->header()["note"], "kept");
    EXPECT_EQ(rec->screenWidth(), 1280) << "the size when the first frame began";
    ASSERT_EQ(rec->frames().size(), 3u);
    // Frame numbers start at 1 and the list at 0: entry 0 is frame 1, which had no events, and
    // entry 1 is frame 2, which had them all.
    EXPECT_TRUE(rec->frames()[0].events.empty());
    EXPECT_EQ(rec->frames()[1].events, events);
    for (int f = 0; f < 3; ++f) {
        // Compared exactly, because a replay adds these times up and a small difference in each
        // would grow over a long play.
        EXPECT_EQ(rec->frames()[static_cast<size_t>(f)].unscaledDelta, deltas[f][0]);
        EXPECT_EQ(rec->frames()[static_cast<size_t>(f)].delta, deltas[f][1]);
    }
}

// A crash while a line is written leaves it without its line break: the frames before it replay.
TEST_F(RecordingFile, ACutOffFileReplaysUpToItsLastWholeFrame) {
    // The tail is what follows two whole frames. The note is a part of the expected remark, or
    // empty when the reader should have nothing to remark on.
    struct Case {
        const char* name;
        std::string tail;
        size_t frames;
        const char* note;
    };
    const std::string two =
        kHeader + "\n{\"f\":1,\"dt\":0.02,\"udt\":0.02}\n{\"f\":2,\"dt\":0.02,\"udt\":0.02}\n";
    // A missing line break is what tells a cut-off line from a damaged one: the same kind of half
    // line followed by a break is refused in the next test. In the last case the line is whole,
    // but no line with times closes frame 3, so its event is dropped and two frames remain.
    for (const Case& c : {
             Case{"whole", "", 2, ""},
             Case{"half a frame line", "{\"f\":3,\"dt\":0.0", 2, "cut off"},
             Case{"half an event", "{\"f\":3,\"e\":\"do", 2, "cut off"},
             Case{"events of a frame that never ended", "{\"f\":3,\"e\":\"quit\"}\n", 2, "never ended"},
         }) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::optional<InputRecording> rec = ParseText(two + c.tail, error);
        ASSERT_TRUE(rec) << error;
        EXPECT_EQ(rec->frames().size(), c.frames);
        if (*c.note)
            EXPECT_NE(rec->note().find(c.note), std::string::npos) << rec->note();
        else
            EXPECT_EQ(rec->note(), "");
    }
}

// Covers damage inside the text first and then paths that cannot be read as a recording. Each must
// be refused with a message that names its own cause, so a case cannot pass because of some other
// fault.
TEST_F(RecordingFile, DamagedFilesAreRefusedWithTheirReason) {
    // Most cases add this good frame, as a file without any whole frame is refused for that alone.
    const std::string frame1 = "{\"f\":1,\"dt\":0.02,\"udt\":0.02}\n";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // a part of the message
    };
    // Several values sit just past a limit: 1114112 is 0x110000, one more than the last Unicode
    // code point 0x10FFFF; 7681 is one more than the widest size; 70000 characters exceed the
    // 65536 of 64 KB. In the bytes C3 28 the first announces a two-byte character and the second
    // cannot continue it. The line break after a raw literal stands in an ordinary literal, since
    // a raw one would keep the backslash and the n as they are.
    const std::vector<Case> cases{
        {"empty file", "", "empty"},
        {"header not JSON", "hello\n" + frame1, "line 1: the header is not a JSON object"},
        {"header an array", "[1,2]\n" + frame1, "line 1: the header is not a JSON object"},
        {"another program's",
         R"({"format":"other","version":1,"screen":[1280,720]})"
         "\n" +
             frame1,
         "not a recording of this program"},
        {"no version",
         R"({"format":"okey101-play","screen":[1280,720]})"
         "\n" +
             frame1,
         "no whole number \"version\""},
        {"a later version",
         R"({"format":"okey101-play","version":2,"screen":[1280,720]})"
         "\n" +
             frame1,
         "version 2 is not"},
        {"version as text",
         R"({"format":"okey101-play","version":"1","screen":[1280,720]})"
         "\n" +
             frame1,
         "version"},
        {"no screen",
         R"({"format":"okey101-play","version":1})"
         "\n" +
             frame1,
         "screen"},
        {"screen of size 0",
         R"({"format":"okey101-play","version":1,"screen":[0,720]})"
         "\n" +
             frame1,
         "screen size"},
        {"screen far too big",
         R"({"format":"okey101-play","version":1,"screen":[1280,99999]})"
         "\n" +
             frame1,
         "screen size"},
        {"header only", kHeader + "\n", "no whole frame"},
        {"header cut off", R"({"format":"okey101-play","version":1,"screen":[1280,720]})",
         "ends inside its header"},
        {"a line not JSON", kHeader + "\n" + frame1 + "{\"f\":2,\"dt\n{\"f\":2,\"dt\":0.02,\"udt\":0.02}\n",
         "line 3: not a JSON object"},
        {"a frame missing", kHeader + "\n" + frame1 + "{\"f\":3,\"dt\":0.02,\"udt\":0.02}\n",
         "line 3: frame 3 out of order (frame 2 is next)"},
        {"a frame twice", kHeader + "\n" + frame1 + frame1, "line 3: frame 1 out of order"},
        {"an event of a past frame", kHeader + "\n" + frame1 + "{\"f\":1,\"e\":\"quit\"}\n",
         "line 3: frame 1 out of order"},
        {"an event of a later frame", kHeader + "\n" + "{\"f\":2,\"e\":\"quit\"}\n" + frame1,
         "line 2: frame 2 out of order"},
        {"frames from 0", kHeader + "\n{\"f\":0,\"dt\":0.02,\"udt\":0.02}\n",
         "line 2: \"f\" is out of range"},
        {"frame number as text", kHeader + "\n{\"f\":\"1\",\"dt\":0.02,\"udt\":0.02}\n",
         "no whole number \"f\""},
        {"unknown event", kHeader + "\n{\"f\":1,\"e\":\"teleport\"}\n" + frame1,
         "unknown event kind \"teleport\""},
        {"press without a place", kHeader + "\n{\"f\":1,\"e\":\"down\",\"x\":3}\n" + frame1,
         "no number \"y\""},
        {"press far away", kHeader + "\n{\"f\":1,\"e\":\"down\",\"x\":3,\"y\":1e300}\n" + frame1,
         "\"y\" is out of range"},
        {"unknown key", kHeader + "\n{\"f\":1,\"e\":\"keydown\",\"k\":\"f13\"}\n" + frame1, "no known key"},
        {"character beyond Unicode",
         kHeader + "\n{\"f\":1,\"e\":\"keydown\",\"k\":\"char\",\"c\":1114112}\n" + frame1,
         "\"c\" is out of range"},
        {"text not text", kHeader + "\n{\"f\":1,\"e\":\"text\",\"s\":5}\n" + frame1, "no text"},
        {"text not UTF-8", kHeader + "\n{\"f\":1,\"e\":\"text\",\"s\":\"\xC3\x28\"}\n" + frame1,
         "line 2: not a JSON object"},
        {"size negative", kHeader + "\n{\"f\":1,\"e\":\"size\",\"w\":-5,\"h\":720}\n" + frame1,
         "\"w\" is out of range"},
        // Sizes beyond what --size takes (7680x4320): a frame of 16384x16384 is a gigabyte.
        {"size wider than --size takes",
         kHeader + "\n{\"f\":1,\"e\":\"size\",\"w\":7681,\"h\":720}\n" + frame1, "\"w\" is out of range"},
        {"size taller than --size takes",
         kHeader + "\n{\"f\":1,\"e\":\"size\",\"w\":1280,\"h\":16384}\n" + frame1, "\"h\" is out of range"},
        {"screen beyond --size",
         std::string(R"({"format":"okey101-play","version":1,"screen":[16384,16384]})") + "\n" + frame1,
         "the screen size is out of range"},
        {"focus not a truth value", kHeader + "\n{\"f\":1,\"e\":\"focus\",\"on\":1}\n" + frame1,
         "no true or false"},
        {"frame without times", kHeader + "\n{\"f\":1}\n", "neither an event nor a frame"},
        {"negative frame time", kHeader + "\n{\"f\":1,\"dt\":-0.02,\"udt\":0.02}\n", "negative duration"},
        {"frame longer than the clamp", kHeader + "\n{\"f\":1,\"dt\":0.5,\"udt\":0.5}\n",
         "\"udt\" is out of range"},
        {"a line of 70 KB",
         kHeader + "\n{\"f\":1,\"e\":\"text\",\"s\":\"" + std::string(70000, 'a') + "\"}\n" + frame1,
         "line 2: longer than 64 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ParseText(c.text, error));
        // Only a part of the message is looked for, so the wording around it may change freely.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(InputRecording::Load(folder + "/none.jsonl", kFormat, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    std::filesystem::create_directory(folder + "/folder.jsonl");
    EXPECT_FALSE(InputRecording::Load(folder + "/folder.jsonl", kFormat, error));
    EXPECT_NE(error.find("a folder is in its place"), std::string::npos) << error;
    // What is not a file is refused at once rather than waited for or read without end: a fifo
    // with no writer, a link to /dev/zero, a sparse file beyond the limit.
    ASSERT_EQ(mkfifo((folder + "/fifo.jsonl").c_str(), 0600), 0);
    // The link leads to a character device, so the reader must judge what the link points to and
    // not the link itself.
    std::filesystem::create_symlink("/dev/zero", folder + "/zero.jsonl");
    {
        // The block closes the stream, so the header is on disk before the file is resized.
        std::ofstream sparse(folder + "/sparse.jsonl", std::ios::binary);
        sparse << kHeader << "\n";
    }
    // Growing the file fills it with zeros, without writing them out where the file system
    // supports holes. One byte past the limit behind a valid header leaves the size as the reason
    // to refuse.
    std::filesystem::resize_file(folder + "/sparse.jsonl", InputRecording::kMaxFileBytes + 1);
    for (const char* name : {"/fifo.jsonl", "/zero.jsonl", "/sparse.jsonl"}) {
        SCOPED_TRACE(name);
        // Cleared so that the message of the previous file cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(InputRecording::Load(folder + name, kFormat, error));
        // The character after the slash picks the expected reason: only the sparse file starts
        // with s. Another name with that letter would need a different test here.
        EXPECT_NE(error.find(name[1] == 's' ? "larger than" : "not a regular file"), std::string::npos)
            << error;
    }
}

// The recorder writes each line as it goes: a reader sees every frame that ended, while the game
// still runs (as after a crash, when nothing more is written).
TEST_F(RecordingFile, EachFrameIsOnDiskWhenItEnds) {
    const std::string path = folder + "/live.jsonl";
    engine::InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, {{"format", kFormat}}, error)) << error;
    for (int f = 1; f <= 5; ++f) {
        recorder.BeginFrame(f);
        engine::InputEvent e = Event(K::PointerMove);
        e.pos = {static_cast<float>(f), 1};
        engine::InputEvents::Deliver(e);
        recorder.EndFrame(f, 0.01f, 0.01f);
        const std::optional<InputRecording> rec = InputRecording::Load(path, kFormat, error);
        ASSERT_TRUE(rec) << error;
        EXPECT_EQ(rec->frames().size(), static_cast<size_t>(f));
    }
    // A missing parent folder makes Open return false; it is not created.
    EXPECT_FALSE(
        engine::InputRecorder().Open(folder + "/no/such/folder/x.jsonl", {{"format", kFormat}}, error));
}

}  // namespace

namespace okey {
namespace {

using Header = PlayRecordingHeader;

// LaunchArgs takes the launch list out of a header and accepts only options that shape the play.
// An option that names a file or folder is refused, whatever its value.
TEST(PlayRecordingHeaderTest, LaunchOptionsAreTheShapingOnesOnly) {
    struct Case {
        const char* name;
        nlohmann::json launch;
        bool ok;
        const char* reason;
    };
    // A braced list of plain strings becomes a JSON array, while a list of pairs that start with a
    // string becomes an object, which is how the "not a list" case is made. The empty list needs
    // json::array(), as empty braces would give null. The first case also shows that --autoplay
    // and --resume take no value.
    const std::vector<Case> cases{
        {"all of them",
         {"--seed", "42", "--scene", "game", "--lang", "tr-TR", "--time-scale", "2", "--autoplay",
          "--resume"},
         true,
         ""},
        {"none", nlohmann::json::array(), true, ""},
        {"a data folder",
         {"--seed", "1", "--data-dir", "/home/someone"},
         false,
         "\"--data-dir\", which a recording cannot set"},
        {"a screenshot path", {"--screenshot", "/etc/passwd"}, false, "cannot set"},
        {"a recording of its own", {"--record", "x"}, false, "cannot set"},
        {"an option given twice", {"--seed", "1", "--seed", "2"}, false, "twice"},
        {"a value missing", {"--seed"}, false, "has no value"},
        {"an option as a value", {"--seed", "--autoplay"}, false, "no usable value"},
        {"a number instead of text", {"--seed", 42}, false, "not all text"},
        {"not a list", {{"seed", 42}}, false, "no \"launch\" list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        std::string error;
        EXPECT_EQ(Header::LaunchArgs({{"launch", c.launch}}, args, error), c.ok) << error;
        if (c.ok)
            EXPECT_EQ(nlohmann::json(args), c.launch);
        else
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::vector<std::string> args;
    std::string error;
    // A header without any launch entry is refused as well; an empty list is the way to say there
    // are no options.
    EXPECT_FALSE(Header::LaunchArgs(nlohmann::json::object(), args, error));
}

TEST(PlayRecordingHeaderTest, Base64RoundTripsAnyBytesAndRefusesBrokenText) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    // Base64 works on groups of three bytes, so these lengths cover a last group of one, two and
    // three bytes. Length 256 brings in every byte value, zero included.
    for (size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 255u, 256u}) {
        const std::string bytes = all.substr(0, n);
        std::string back;
        ASSERT_TRUE(Header::Base64Decode(Header::Base64Encode(bytes), back)) << n;
        EXPECT_EQ(back, bytes) << n;
    }
    // A round trip alone would miss a mistake shared by encoder and decoder, so known results are
    // checked too. "Man" is 24 bits, split into 19, 22, 5 and 46, which are T, W, F and u. "Ma"
    // fills its third group with zero bits to 4, the letter E, and adds one padding sign.
    EXPECT_EQ(Header::Base64Encode("Man"), "TWFu");
    EXPECT_EQ(Header::Base64Encode("Ma"), "TWE=");
    EXPECT_EQ(Header::Base64Encode("M"), "TQ==");
    std::string out;
    // In order: a length that is no multiple of four, padding before data, three padding signs,
    // data after padding, a line break, and a character outside the alphabet.
    for (const char* bad : {"TWF", "TW=u", "T===", "TQ==TWFu", "TW\nFu", "TWF*"})
        EXPECT_FALSE(Header::Base64Decode(bad, out)) << bad;
}

// Capture packs the files that shape a play into a JSON object of names and Base64 texts, and
// Restore writes them into another folder. The two are checked together, then Restore alone with
// entries it must refuse.
TEST(PlayRecordingHeaderTest, CopiesGoBackUnderTheirOwnNamesAndNeverOverAFileThere) {
    const std::string from = testsupport::MakeTempFolder("okey-copy-from");
    const std::string to = testsupport::MakeTempFolder("okey-copy-to");
    ASSERT_FALSE(from.empty());
    ASSERT_FALSE(to.empty());
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end. It counts 2 bytes, the 13 characters of "profile bytes" and 1 more byte.
    const std::string profile("\x00\x01profile bytes\xff", 16);
    // The unnamed stream is closed at the end of its statement, so the file is complete before
    // Capture reads it.
    std::ofstream(from + "/playerInfo.dat", std::ios::binary) << profile;
    std::ofstream(from + "/consent.json") << R"({"answer":"yes"})";
    std::ofstream(from + "/cloud.json") << R"({"user":"someone"})";  // never copied
    // The game left in progress and the difficulty shape the play too: they travel with it.
    std::ofstream(from + "/game_in_progress.json") << R"({"format":"okey101-game-in-progress"})";
    std::ofstream(from + "/gameSettings.json") << R"({"difficulty":"hard"})";
    const nlohmann::ordered_json files = Header::Capture(from);
    // Five files lie in the folder and four are taken.
    EXPECT_EQ(files.size(), 4u);
    EXPECT_TRUE(files.contains("game_in_progress.json"));
    EXPECT_TRUE(files.contains("gameSettings.json"));
    EXPECT_FALSE(files.contains("cloud.json"));

    // The consent answer is there already: it stays as it is.
    std::ofstream(to + "/consent.json") << "mine";
    std::vector<std::string> kept;
    std::string error;
    // Writing the object out as text and parsing it again gives Restore what it would get from a
    // recording file.
    ASSERT_TRUE(Header::Restore(nlohmann::json::parse(files.dump()), to, kept, error)) << error;
    // A file already present is no failure: Restore succeeds, leaves it alone and lists its name.
    EXPECT_EQ(kept, std::vector<std::string>{"consent.json"});
    std::ifstream in(to + "/playerInfo.dat", std::ios::binary);
    // The stream buffer is read directly, so zero bytes and white space are compared as well.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), profile);
    std::ifstream mine(to + "/consent.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");

    // Names and texts a recording may not carry: refused, and nothing at all is written.
    struct Case {
        const char* name;
        nlohmann::json files;
        const char* reason;
    };
    // The first case pairs a name that may be carried with one that may not: one bad entry refuses
    // the whole set.
    const std::vector<Case> cases{
        {"a path out of the folder", {{"playerInfo.dat", "TWFu"}, {"../escape", "TWFu"}}, "does not carry"},
        {"an absolute path", {{"/tmp/x", "TWFu"}}, "does not carry"},
        {"another file", {{"okey101.log", "TWFu"}}, "does not carry"},
        {"broken Base64", {{"playerInfo.dat", "TW!u"}}, "not Base64"},
        {"not text", {{"playerInfo.dat", 5}}, "not Base64"},
        {"not an object", nlohmann::json::array({"playerInfo.dat"}), "not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty folder, so the check that it is still empty speaks for that case
        // alone.
        const std::string fresh = testsupport::MakeTempFolder("okey-copy-bad");
        EXPECT_FALSE(Header::Restore(c.files, fresh, kept, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(std::filesystem::is_empty(fresh));
        std::filesystem::remove_all(fresh);
    }
    std::filesystem::remove_all(from);
    std::filesystem::remove_all(to);
}

}  // namespace
}  // namespace okey
