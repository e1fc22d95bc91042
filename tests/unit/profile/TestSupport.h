/*
 * Gives a test its own folder on disk, moves whole files in and out of it as bytes or text, and
 * captures what the default spdlog logger receives. TempDir and LogCapture undo their effect in
 * their destructors, so a test that stops early on a failed assertion still cleans up. Fixture
 * paths are built from the OKEY_TEST_DATA macro, which the build has to define.
 */
#pragma once
// Shared pieces of the profile tests: a temporary folder, file helpers, a log capture and the
// reference fixtures.
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace profiletest {

namespace fs = std::filesystem;

class TempDir {
  public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so the template has to be a writable string, and
        // the result is the folder's real name.
        std::string tmpl = (fs::temp_directory_path() / "okey-profile-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, while the other object may still be using
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Throws, so that a missing fixture is not mistaken for an empty file.
    if (!in) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::string& path) {
    const auto bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string FixturePath(const std::string& name) {
    return std::string(OKEY_TEST_DATA) + "/nrbf/fixtures/" + name;
}

// The files in `dir` whose names start with `prefix`.
inline std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (n.rfind(prefix, 0) == 0) out.push_back(n);
    }
    // Directory iteration has no specified order; sorting lets tests compare the list directly.
    std::sort(out.begin(), out.end());
    return out;
}

// Collects everything logged while it lives (info level and above).
class LogCapture {
  public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(text_)) {
        // Message text alone, without time or level, so that tests can match it.
        sink_->set_pattern("%v");
        previous_ = spdlog::default_logger()->level();
        spdlog::default_logger()->sinks().push_back(sink_);
        spdlog::set_level(spdlog::level::info);
    }
    ~LogCapture() {
        auto& sinks = spdlog::default_logger()->sinks();
        // Takes out this capture's sink and leaves the others. It has to happen before the members
        // go, because the sink writes into text_.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
        spdlog::set_level(previous_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string Text() const { return text_.str(); }
    bool Contains(const std::string& s) const { return Text().find(s) != std::string::npos; }

  private:
    // Declared before sink_, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    std::ostringstream text_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
    spdlog::level::level_enum previous_;
};

}  // namespace profiletest
