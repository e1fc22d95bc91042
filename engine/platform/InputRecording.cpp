/*
 * Turns a recorded play, one JSON object per line, into a list of frames, and converts single
 * events to and from JSON. Load brings the file into memory and passes it to Parse, which checks
 * the header line, then gathers event lines in a pending frame until that frame's own line closes
 * it with its durations. EventToJson and EventFromJson must agree on the keys of each kind. A
 * malformed complete line fails the whole load, while an end in the middle of a frame costs only
 * that frame, provided a whole one came before.
 */
#include "engine/platform/InputRecording.h"

#include <cmath>
#include <istream>
#include <streambuf>

#include "engine/platform/SmallFile.h"
#include "engine/platform/WindowState.h"

namespace engine {
namespace {

using K = InputEvent::Kind;

// The header carries the app's copy of its data files; other lines are short.
constexpr size_t kMaxHeaderBytes = 64u << 20;
constexpr size_t kMaxLineBytes = 64u << 10;
constexpr size_t kMaxTextBytes = 4096;
// Screen sizes as the --size option takes them (WindowState.h); smaller ones (a window the
// system made smaller) are read too.
constexpr double kMaxCoordinate = 1e6;
// Time clamps a frame to 0.1 s before scaling; a scaled frame is at most that times a sane scale.
constexpr double kMaxUnscaledDelta = 0.1 + 1e-6;
constexpr double kMaxDelta = 1e4;

// Reads one line of at most `limit` bytes. Returns false at the end of the input; `ended` tells
// whether the line had its line break, `tooLong` that it was cut at the limit.
bool ReadLine(std::istream& in, std::string& line, size_t limit, bool& ended, bool& tooLong) {
    line.clear();
    ended = tooLong = false;
    std::streambuf* buf = in.rdbuf();
    if (!buf) return false;
    bool any = false;
    for (;;) {
        const int c = buf->sbumpc();
        // Text without a final line break still counts as a line, with ended false; an input that
        // stops right after a line break gives no extra empty line.
        if (c == std::char_traits<char>::eof()) return any;
        any = true;
        if (c == '\n') {
            ended = true;
            return true;
        }
        // The line break is tested first, so with a limit of 4, "abcd" and its break pass, while
        // "abcde" is cut when the e arrives. The rest of such a line stays unread, so a caller
        // must not go on to the next line after tooLong.
        if (line.size() >= limit) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
}

// Takes whole numbers as well as fractions and bounds only the magnitude: with a limit of 10, -10
// passes. A caller that needs a sign checks it itself. On a range failure `out` has already been
// overwritten.
bool Number(const nlohmann::json& j, const char* key, double limit, double& out, std::string& error) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number()) {
        error = std::string("no number \"") + key + "\"";
        return false;
    }
    out = it->get<double>();
    if (!std::isfinite(out) || std::fabs(out) > limit) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    return true;
}

bool Integer(const nlohmann::json& j, const char* key, int64_t lo, int64_t hi, int64_t& out,
             std::string& error) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
        error = std::string("no whole number \"") + key + "\"";
        return false;
    }
    // Values above INT64_MAX would turn negative in the conversion below, so they are refused
    // before it.
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = it->get<int64_t>();
    if (out < lo || out > hi) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    return true;
}

}  // namespace

// Writes only the fields that the kind uses, and no frame number: "f", which Parse requires on
// every line after the header, has to come from the caller.
void InputRecording::EventToJson(const InputEvent& e, nlohmann::ordered_json& out) {
    out["e"] = InputEventKindName(e.kind);
    switch (e.kind) {
        case K::PointerMove:
        case K::PointerDown:
        case K::PointerUp:
            out["x"] = e.pos.x;
            out["y"] = e.pos.y;
            break;
        case K::Wheel:
            out["d"] = e.amount;
            break;
        case K::KeyDown:
        case K::KeyUp:
            out["k"] = KeyName(e.key);
            // Zero means no character and is left out. EventFromJson accepts "c" only from 1 up
            // and leaves ch at 0 when it is missing.
            if (e.ch != 0) out["c"] = static_cast<uint32_t>(e.ch);
            break;
        case K::Text:
            out["s"] = e.text;
            break;
        case K::Size:
            out["w"] = e.width;
            out["h"] = e.height;
            break;
        case K::Focus:
            out["on"] = e.focused;
            break;
        case K::Quit:
            break;
    }
}

bool InputRecording::EventFromJson(const nlohmann::json& j, InputEvent& e, std::string& error) {
    const auto kind = j.find("e");
    if (kind == j.end() || !kind->is_string()) {
        error = "no event kind \"e\"";
        return false;
    }
    // Clears what an earlier use of `e` left behind, so fields that this kind does not carry hold
    // their defaults. After a failure `e` may be partly filled.
    e = InputEvent{};
    if (!InputEventKindFromName(kind->get<std::string>(), e.kind)) {
        error = "unknown event kind \"" + kind->get<std::string>().substr(0, 40) + "\"";
        return false;
    }
    double x = 0, y = 0;
    int64_t n = 0;
    switch (e.kind) {
        case K::PointerMove:
        case K::PointerDown:
        case K::PointerUp:
            if (!Number(j, "x", kMaxCoordinate, x, error) || !Number(j, "y", kMaxCoordinate, y, error))
                return false;
            e.pos = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        case K::Wheel:
            if (!Number(j, "d", kMaxCoordinate, x, error)) return false;
            e.amount = static_cast<float>(x);
            return true;
        case K::KeyDown:
        case K::KeyUp: {
            const auto k = j.find("k");
            if (k == j.end() || !k->is_string() || !KeyFromName(k->get<std::string>(), e.key)) {
                error = "no known key \"k\"";
                return false;
            }
            if (j.contains("c")) {
                if (!Integer(j, "c", 1, 0x10FFFF, n, error)) return false;
                e.ch = static_cast<char32_t>(n);
            }
            return true;
        }
        case K::Text: {
            const auto s = j.find("s");
            // The JSON reader has already refused text that is not UTF-8.
            if (s == j.end() || !s->is_string() || s->get_ref<const std::string&>().size() > kMaxTextBytes) {
                error = "no text \"s\" (of at most 4096 bytes)";
                return false;
            }
            e.text = s->get<std::string>();
            return true;
        }
        case K::Size:
            if (!Integer(j, "w", 1, kMaxWindowWidth, n, error)) return false;
            e.width = static_cast<int>(n);
            if (!Integer(j, "h", 1, kMaxWindowHeight, n, error)) return false;
            e.height = static_cast<int>(n);
            return true;
        case K::Focus: {
            const auto on = j.find("on");
            if (on == j.end() || !on->is_boolean()) {
                error = "no true or false \"on\"";
                return false;
            }
            e.focused = on->get<bool>();
            return true;
        }
        case K::Quit:
            return true;
    }
    return true;
}

std::optional<InputRecording> InputRecording::Load(const std::string& path, const std::string& format,
                                                   std::string& error) {
    // Through the bounded reader: a folder, a fifo or a device in the file's place, or a file
    // beyond the limit, is refused with the reason rather than read (or waited for) without end.
    SmallFileRead read = ReadSmallFile(path, kMaxFileBytes);
    if (!read.bytes) {
        error = "cannot open " + path + ": " + (read.missing ? std::string("no such file") : read.error);
        return std::nullopt;
    }
    // Presents the loaded bytes as a stream without copying them, so `read` must outlive `in`. It
    // defines no refill, so the end is reported after the last byte.
    struct Bytes : std::streambuf {
        explicit Bytes(std::string& b) { setg(b.data(), b.data(), b.data() + b.size()); }
    } bytes(*read.bytes);
    std::istream in(&bytes);
    return Parse(in, format, error);
}

std::optional<InputRecording> InputRecording::Parse(std::istream& in, const std::string& format,
                                                    std::string& error) {
    InputRecording rec;
    std::string line;
    bool ended = false, tooLong = false;
    if (!ReadLine(in, line, kMaxHeaderBytes, ended, tooLong)) {
        error = "the file is empty";
        return std::nullopt;
    }
    const auto fail = [&error](size_t number, const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    if (tooLong) return fail(1, "the header is longer than 64 MB");
    rec.header_ = nlohmann::json::parse(line, nullptr, false);
    if (rec.header_.is_discarded() || !rec.header_.is_object())
        return fail(1, "the header is not a JSON object");
    const auto fmt = rec.header_.find("format");
    // Checked before the version, so that another program's file is reported as such and not as a
    // version mismatch.
    if (fmt == rec.header_.end() || !fmt->is_string() || fmt->get<std::string>() != format)
        return fail(1, "not a recording of this program (format is not \"" + format + "\")");
    int64_t n = 0;
    const auto version = rec.header_.find("version");
    if (version == rec.header_.end() || !version->is_number_integer())
        return fail(1, "the header has no whole number \"version\"");
    // The JSON reader stores a whole number that is not negative as unsigned, so the first test
    // refuses negative versions before the conversion could wrap them.
    if (!version->is_number_unsigned() || version->get<uint64_t>() != static_cast<uint64_t>(kVersion))
        return fail(1, "version " + version->dump() + " is not the version this build reads (" +
                           std::to_string(kVersion) + ")");
    const auto screen = rec.header_.find("screen");
    if (screen == rec.header_.end() || !screen->is_array() || screen->size() != 2 ||
        !(*screen)[0].is_number_integer() || !(*screen)[1].is_number_integer())
        return fail(1, "the header has no \"screen\": [width, height]");
    for (int i = 0; i < 2; ++i) {
        // A value above INT64_MAX turns negative here and fails the n < 1 test: 2^64 - 1 arrives
        // as -1.
        n = (*screen)[static_cast<size_t>(i)].get<int64_t>();
        if (n < 1 || n > (i == 0 ? kMaxWindowWidth : kMaxWindowHeight))
            return fail(1, "the screen size is out of range");
        (i == 0 ? rec.screenWidth_ : rec.screenHeight_) = static_cast<int>(n);
    }
    // Reached when the header is complete JSON but its line break is missing; that is refused too.
    if (!ended) return fail(1, "the file ends inside its header");

    Frame pending;  // events of the next frame, until its frame line comes
    for (size_t number = 2;; ++number) {
        if (!ReadLine(in, line, kMaxLineBytes, ended, tooLong)) break;
        if (!ended && !tooLong) {
            // The last line, cut off: whatever it was, the frame it belongs to never ended here.
            rec.note_ = "the last line (" + std::to_string(number) + ") was cut off and is left out";
            break;
        }
        if (tooLong) return fail(number, "longer than 64 KB");
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail(number, "not a JSON object");
        std::string why;
        // Events carry the number of the frame line that will close them. With two whole frames
        // stored, the next events and their frame line must all say "f": 3; a gap or a repeat is
        // refused.
        const int64_t expected = static_cast<int64_t>(rec.frames_.size()) + 1;
        if (!Integer(j, "f", 1, INT64_MAX, n, why)) return fail(number, why);
        if (n != expected)
            return fail(number, "frame " + std::to_string(n) + " out of order (frame " +
                                    std::to_string(expected) + " is next)");
        // The key "e" alone decides: a line with both "e" and "dt" is read as an event, and its
        // durations are ignored.
        if (j.contains("e")) {
            InputEvent e;
            if (!EventFromJson(j, e, why)) return fail(number, why);
            pending.events.push_back(std::move(e));
            continue;
        }
        double dt = 0, udt = 0;
        // The longest frame, 0.1f, is about 0.1000000015 as a double, which only the 1e-6 of slack
        // in kMaxUnscaledDelta lets through.
        if (!Number(j, "udt", kMaxUnscaledDelta, udt, why) || !Number(j, "dt", kMaxDelta, dt, why))
            return fail(number, "neither an event nor a frame: " + why);
        if (udt < 0 || dt < 0) return fail(number, "a frame of negative duration");
        pending.unscaledDelta = static_cast<float>(udt);
        pending.delta = static_cast<float>(dt);
        rec.frames_.push_back(std::move(pending));
        // A moved-from vector has no promised content, so the next frame starts from a fresh
        // Frame.
        pending = Frame{};
    }
    // After 5 whole frames, 2 events marked 6 are reported as left out of frame 6. If the last
    // line was also cut off, both remarks are joined.
    if (!pending.events.empty()) {
        const std::string left = std::to_string(pending.events.size()) + " event(s) of frame " +
                                 std::to_string(rec.frames_.size() + 1) + ", which never ended, are left out";
        rec.note_ = rec.note_.empty() ? left : rec.note_ + "; " + left;
    }
    // An error even if a note was made, and that note is then lost with `rec`.
    if (rec.frames_.empty()) {
        error = "the recording holds no whole frame";
        return std::nullopt;
    }
    return rec;
}

}  // namespace engine
