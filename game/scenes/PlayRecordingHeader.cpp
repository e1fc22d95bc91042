/*
 * Carries the data-folder files that shape a play through a recording and checks the launch
 * options found in its header. Capture reads the files named by FileNames and stores them as
 * Base64 in a JSON object; Restore takes such an object, checks it against the same names and size
 * limit, and writes the files into a folder. LaunchArgs does the matching check for the command
 * line, against LaunchOptions. Nothing is kept between calls except the two constant lists, and
 * bad input is reported through a false return and an error text.
 */
#include "game/scenes/PlayRecordingHeader.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/SmallFile.h"
#include "game/flow/GameInProgress.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ProfileStore.h"
#include "game/services/HouseAds.h"

namespace okey {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for '=' as well, so padding has to be recognised by Base64Decode before it asks here.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// An exact match of the whole name, so a text with a folder in front of a known name is refused.
bool Known(const std::string& name) {
    for (const std::string& n : PlayRecordingHeader::FileNames())
        if (n == name) return true;
    return false;
}

}  // namespace

const std::vector<std::string>& PlayRecordingHeader::LaunchOptions() {
    static const std::vector<std::string> options{"--seed",       "--scene",    "--lang",
                                                  "--time-scale", "--autoplay", "--resume"};
    return options;
}

// Walks the list once, an option name and then its value if it takes one: ["--seed", "42",
// "--autoplay"] comes out as the same three arguments. An empty list is accepted. On failure args
// may still hold the options passed before the bad one, so use it only after true.
bool PlayRecordingHeader::LaunchArgs(const nlohmann::json& header, std::vector<std::string>& args,
                                     std::string& error) {
    args.clear();
    const auto launch = header.find("launch");
    if (launch == header.end() || !launch->is_array()) {
        error = "the header has no \"launch\" list";
        return false;
    }
    std::vector<std::string> seen;
    for (size_t i = 0; i < launch->size(); ++i) {
        const nlohmann::json& a = (*launch)[i];
        if (!a.is_string()) {
            error = "the launch options are not all text";
            return false;
        }
        const std::string& name = a.get_ref<const std::string&>();
        bool allowed = false;
        for (const std::string& o : LaunchOptions()) allowed = allowed || o == name;
        // Anything else (a data folder, a screenshot path, ...) is the replayer's to choose.
        if (!allowed) {
            // Only the first 40 bytes are quoted, so that an overlong entry cannot swell the
            // message.
            error = "the launch options hold \"" + name.substr(0, 40) + "\", which a recording cannot set";
            return false;
        }
        for (const std::string& s : seen)
            if (s == name) {
                error = "the launch options give " + name + " twice";
                return false;
            }
        seen.push_back(name);
        args.push_back(name);
        if (name == "--autoplay" || name == "--resume") continue;  // flags: no value
        if (i + 1 >= launch->size()) {
            error = "the launch option " + name + " has no value";
            return false;
        }
        if (!(*launch)[i + 1].is_string()) {
            error = "the launch options are not all text";
            return false;
        }
        // The extra step of i consumes the value; without it the next turn would take the value
        // for an option name.
        const std::string& value = (*launch)[++i].get_ref<const std::string&>();
        // The '-' test catches an option standing where a value belongs, as in "--seed", "--lang".
        // It refuses negative numbers too.
        if (value.empty() || value.size() > 64 || value[0] == '-') {
            error = "the launch option " + name + " has no usable value";
            return false;
        }
        args.push_back(value);
    }
    return true;
}

std::string PlayRecordingHeader::MakeTempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the six X's in place, so the text must be
    // writable, and afterwards it holds the name of the folder made.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/okey101-replay-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

const std::vector<std::string>& PlayRecordingHeader::FileNames() {
    // What shapes a play besides the launch options: the profile, the advert answer, the game left
    // in progress (the menu offers it, --resume enters it) and the computer players' difficulty.
    static const std::vector<std::string> names{ProfileStore::FileName, HouseConsentProvider::kFileName,
                                                GameInProgress::FileName, GameSettings::FileName};
    return names;
}

// Every three bytes become four characters of six bits each. One or two bytes left over are filled
// up with zero bits and '=', so the length is always a multiple of four.
std::string PlayRecordingHeader::Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The cast to unsigned char comes first because char may be signed: a byte of 0xFF would
        // otherwise widen to all ones and spoil its neighbours' bits.
        const uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                           static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The single byte "M" (0x4D) gives v = 0x4D0000, whose top two sextets are 19 and 16,
        // hence "TQ==".
        uint32_t v = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// Empty text is valid and gives no bytes. After false, bytes may hold the groups decoded before
// the fault.
bool PlayRecordingHeader::Base64Decode(std::string_view text, std::string& bytes) {
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool lastGroup = i + 4 == text.size();
        int pad = 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int s = 0;
            // Padding counts only in the last two places of the last group; an '=' elsewhere falls
            // to Sextet and is refused.
            if (c == '=' && lastGroup && k >= 2) {
                ++pad;
            } else {
                // No data after padding, and nothing outside the alphabet.
                if (pad > 0 || (s = Sextet(c)) < 0) return false;
            }
            // A padding place shifts in six zero bits, so v always ends with 24 bits and the bytes
            // sit at fixed positions. "TQ==" gives 0x4D0000 with pad 2, and only the first byte is
            // kept.
            v = v << 6 | static_cast<uint32_t>(s);
        }
        bytes.push_back(static_cast<char>(v >> 16 & 0xFF));
        if (pad < 2) bytes.push_back(static_cast<char>(v >> 8 & 0xFF));
        if (pad < 1) bytes.push_back(static_cast<char>(v & 0xFF));
    }
    return true;
}

// A file that cannot be copied never stops the capture; its name is simply not in the result.
nlohmann::ordered_json PlayRecordingHeader::Capture(const std::string& folder) {
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    for (const std::string& name : FileNames()) {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        const engine::SmallFileRead read = engine::ReadSmallFile(path.string(), kMaxFileBytes);
        // A missing file is normal and passes silently, while one that is there but cannot be read
        // is logged.
        if (read.missing) continue;
        if (!read.bytes) {
            engine::Log::Warn("{} is not copied into the recording: {}", name, read.error);
            continue;
        }
        files[name] = Base64Encode(*read.bytes);
    }
    return files;
}

// Works in two passes: the first decodes every entry into memory, the second writes. A bad entry
// therefore leaves the folder untouched, however many good ones came before it.
bool PlayRecordingHeader::Restore(const nlohmann::json& files, const std::string& folder,
                                  std::vector<std::string>& kept, std::string& error) {
    kept.clear();
    if (!files.is_object()) {
        error = "the recording's \"files\" is not an object";
        return false;
    }
    // Everything is checked before anything is written.
    std::map<std::string, std::string> decoded;
    for (auto it = files.begin(); it != files.end(); ++it) {
        // Only the names we copy: a recording never names a path of its own choosing.
        if (!Known(it.key())) {
            error = "the recording's files hold \"" + it.key().substr(0, 40) +
                    "\", which a recording does not carry";
            return false;
        }
        std::string bytes;
        // The order of the tests matters: get_ref throws on a value that is not a string, and the
        // size is known only after decoding.
        if (!it.value().is_string() || !Base64Decode(it.value().get_ref<const std::string&>(), bytes) ||
            bytes.size() > kMaxFileBytes) {
            error = "the recording's copy of " + it.key() + " is not Base64 of at most 8 MB";
            return false;
        }
        decoded[it.key()] = std::move(bytes);
    }
    for (const auto& [name, bytes] : decoded) {
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        std::error_code ec;
        // When the check itself fails, the file is treated as present, so in doubt nothing is
        // overwritten.
        if (std::filesystem::exists(path, ec) || ec) {
            kept.push_back(name);
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so the stream is tested only afterwards; a full disk
        // may not show before that.
        out.close();
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace okey
