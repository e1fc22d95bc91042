// okey101-tool profile new | dump FILE | write FILE | convert-legacy DIR [--key HEX]
// Shows and edits stored player profiles (playerInfo.dat) as JSON, and converts the earlier app's
// player file. The JSON has one key per profile field; `write` takes such JSON on stdin, missing
// keys keeping the defaults of a new profile.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/tool/ToolCommand.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/DataConverter.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileError.h"
#include "game/profile/ProfileJson.h"
#include "game/profile/ProfileLimits.h"
#include "game/profile/ProfileStore.h"

namespace {

using okey::PlayerSaveData;

// Indented output with a fixed exit code of 0, so a command that shows a profile can end with
// "return Print(...)". The JSON has the shape that Write reads back.
int Print(const PlayerSaveData& profile) {
    std::printf("%s\n", okey::ProfileJson::ToJson(profile).dump(2).c_str());
    return 0;
}

int New() {
    PlayerSaveData profile;
    profile.CompleteDeckConditions();  // as a new player starts
    return Print(profile);
}

// Reads a bounded number of bytes and decodes them. Problems with opening, size or content all end
// in BadInput with the file named.
int Dump(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return tool::BadInput("profile dump: cannot open " + tool::Quoted(file));
    // At most one byte beyond what the reader takes, so an endless input (a device) stops there.
    std::vector<std::uint8_t> bytes(okey::ProfileLimits::MaxBytes + 1);
    // A file shorter than the buffer puts the stream into a failed state, which is the normal case
    // here. gcount then tells how many bytes really came, and the buffer is cut to that.
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // The extra byte makes the limit exact: a file of MaxBytes bytes passes, while one byte more
    // fills the buffer and is refused.
    if (bytes.size() > okey::ProfileLimits::MaxBytes)
        return tool::BadInput("profile dump: " + tool::Quoted(file) + " is larger than the " +
                              std::to_string(okey::ProfileLimits::MaxBytes) + " bytes a profile may take");
    try {
        return Print(okey::DataConverter::ByteArrayToObject<PlayerSaveData>(bytes));
    } catch (const okey::ProfileError& e) {
        return tool::BadInput("profile dump: " + tool::Quoted(file) + ": " + e.what());
    }
}

// Turns JSON from stdin into a stored profile. Parsing, conversion and encoding all come before
// the file is touched, so input they refuse leaves an existing file as it was.
int Write(const std::string& file) {
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
    // before the document is used. Wrong content in valid JSON shows up later as a ProfileError.
    const auto doc = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return tool::BadInput("profile write: stdin is not valid JSON");
    try {
        const std::vector<std::uint8_t> bytes =
            okey::DataConverter::ObjectToByteArray(okey::ProfileJson::FromJson(doc));
        okey::ProfileStore::WriteAtomically(file, bytes);
        nlohmann::ordered_json out{{"file", file}, {"bytes", bytes.size()}};
        std::printf("%s\n", out.dump().c_str());
        return 0;
    } catch (const okey::ProfileError& e) {
        return tool::BadInput(std::string("profile write: ") + e.what());
    }
}

// Gets the whole argument list, with the command word still in args[0], so the loop starts at 1.
// The key may stand before or after the folder, and a repeated --key replaces the earlier one. The
// converted profile is printed as JSON; storing it is a second step with the write command.
int ConvertLegacy(const std::vector<std::string>& args) {
    std::string dir;
    std::optional<std::string> key;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--key") {
            if (i + 1 >= args.size())
                return tool::BadInput("profile convert-legacy: --key needs 32 hex digits");
            key = args[++i];
        } else if (dir.empty()) {
            dir = args[i];
        } else {
            return tool::BadInput("profile convert-legacy: unexpected argument " + tool::Quoted(args[i]));
        }
    }
    if (dir.empty()) return tool::BadInput("profile convert-legacy: expected the earlier app's files folder");
    try {
        // Asked first, so that a wrong folder gets a message naming the expected file instead of
        // an error from the conversion.
        if (!okey::ProfileStore::DoesOldFileExist(dir))
            return tool::BadInput("profile convert-legacy: " + tool::Quoted(dir) + " holds no " +
                                  okey::ProfileStore::LegacyFileName);
        // A key from the command line wins; the build settings are asked only without one.
        if (!key) key = okey::BuildSettings::Current().Get(okey::BuildSettings::LegacyKey, "");
        okey::ProfileStore store(dir, std::nullopt, *key);
        PlayerSaveData profile = store.ConvertOldSaveFile(dir);
        // The same completion as for a new profile, so converted players also get their deck
        // conditions filled in.
        profile.CompleteDeckConditions();
        return Print(profile);
    } catch (const okey::ProfileError& e) {
        return tool::BadInput(std::string("profile convert-legacy: ") + e.what());
    }
}

// Picks the command by its name and exact argument count, so "dump a b" ends in the general usage
// message. Only convert-legacy checks its own arguments, since it takes an option.
int RunProfile(const std::vector<std::string>& args) {
    if (args.empty())
        return tool::BadInput("profile: expected new, dump FILE, write FILE or convert-legacy DIR");
    const std::string& what = args[0];
    if (what == "new" && args.size() == 1) return New();
    if (what == "dump" && args.size() == 2) return Dump(args[1]);
    if (what == "write" && args.size() == 2) return Write(args[1]);
    if (what == "convert-legacy") return ConvertLegacy(args);
    return tool::BadInput("profile: expected new, dump FILE, write FILE or convert-legacy DIR [--key HEX]");
}

}  // namespace

// A namespace-scope object, so its constructor registers the command during static initialization,
// with no call to it from this code.
static tool::Register reg{"profile", "new | dump FILE | write FILE | convert-legacy DIR [--key HEX]",
                          RunProfile};
