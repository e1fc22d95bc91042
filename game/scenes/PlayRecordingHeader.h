#pragma once
// What the game puts in a recording's header (engine/platform/InputRecording.h has the format),
// besides the engine's version and screen size:
//   "format": "okey101-play", "build": the version text of the build that recorded,
//   "launch": the command-line options that shape the play, as arguments: --seed, --scene,
//             --lang, --time-scale and --autoplay (the screen size comes from "screen"),
//   "files":  the data-folder files below.
// The data-folder files a play depends on are carried so that a replay sits at
// the same table: the profile (gold, level, deck, game type and round count, name, avatar) and the
// advert consent answer (whether the consent dialog shows). Each is copied byte for byte, Base64
// in the header's "files" object under its file name. Nothing else of the folder is copied: not the
// cloud account, the crash reports, the analytics log or the window's place.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace okey {

class PlayRecordingHeader {
  public:
    static constexpr const char* kFormat = "okey101-play";
    // The options "launch" may hold; each takes a value except --autoplay.
    static const std::vector<std::string>& LaunchOptions();

    // The launch arguments of a recording's header, checked: an array of at most one of each
    // option above with its value (at most 64 bytes, not an option itself). The values are checked
    // again by the command line's own rules when they are parsed. False with the reason.
    static bool LaunchArgs(const nlohmann::json& header, std::vector<std::string>& args, std::string& error);

    // A new empty folder for a replay's data (under $TMPDIR or /tmp); empty when none could be made.
    static std::string MakeTempFolder();

    // The file names copied, and the largest file copied (a larger one is left out, logged).
    static const std::vector<std::string>& FileNames();
    static constexpr std::uintmax_t kMaxFileBytes = 8u << 20;

    // {"playerInfo.dat": "<Base64>", ...} of the files present in `folder`.
    static nlohmann::ordered_json Capture(const std::string& folder);
    // Writes the copies into `folder`, leaving any file of that name already there as it is (its
    // name goes to `kept`). False with the reason for a copy that is not an object of known file
    // names and Base64 texts; nothing is written then.
    static bool Restore(const nlohmann::json& files, const std::string& folder,
                        std::vector<std::string>& kept, std::string& error);

    static std::string Base64Encode(std::string_view bytes);
    // Standard Base64 with padding; false for anything else.
    static bool Base64Decode(std::string_view text, std::string& bytes);
};

}  // namespace okey
