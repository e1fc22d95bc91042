/*
 * Converts the settings between a struct and a small JSON file. Loading starts from the struct's
 * defaults and replaces a field only when its key holds a usable value, so one bad entry does not
 * cost the other. Saving writes both fields under the keys that loading looks up, so a key or
 * difficulty name must change on both sides together.
 */
#include "game/profile/GameSettings.h"

#include <nlohmann/json.hpp>
#include <span>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SmallFile.h"
#include "game/profile/ProfileStore.h"

namespace okey {

const char* GameSettings::DifficultyName(Difficulty d) {
    return d == Difficulty::Hard ? "Hard" : "Normal";
}

// The match is exact: "hard" returns false and leaves out untouched.
bool GameSettings::ParseDifficulty(const std::string& name, Difficulty& out) {
    if (name == "Normal") {
        out = Difficulty::Normal;
        return true;
    }
    if (name == "Hard") {
        out = Difficulty::Hard;
        return true;
    }
    return false;
}

GameSettings GameSettings::Load(const std::string& dataFolder) {
    GameSettings settings;
    const std::string path = dataFolder + "/" + FileName;
    const engine::SmallFileRead read = engine::ReadSmallFile(path, kMaxFileBytes);
    if (!read.bytes) {
        if (!read.missing)
            engine::Log::Warn("{} cannot be read ({}); the default game settings are used", path, read.error);
        return settings;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object either,
    // so the next check catches both cases.
    const auto doc = nlohmann::json::parse(*read.bytes, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        engine::Log::Warn("{} is not a JSON object; the default game settings are used", path);
        return settings;
    }
    if (const auto it = doc.find("difficulty"); it != doc.end()) {
        Difficulty d = Difficulty::Normal;
        // The type test must come first, because get<std::string>() throws on a number or null.
        if (it->is_string() && ParseDifficulty(it->get<std::string>(), d))
            settings.difficulty = d;
        else
            engine::Log::Warn("{}: unknown difficulty {}; Normal is used", path, it->dump());
    }
    if (const auto it = doc.find("confirmPenaltyDiscard"); it != doc.end()) {
        // No conversion is tried: 0 or "false" is logged and the question stays on.
        if (it->is_boolean())
            settings.confirmPenaltyDiscard = it->get<bool>();
        else
            engine::Log::Warn("{}: confirmPenaltyDiscard {} is not true or false; true is used", path,
                              it->dump());
    }
    return settings;
}

GameSettings GameSettings::LoadCurrent() {
    return Load(engine::Platform::PersistentDataPath());
}

bool GameSettings::Save(const std::string& dataFolder) const {
    // ordered_json keeps this key order; plain json would sort by name.
    const nlohmann::ordered_json doc{{"difficulty", DifficultyName(difficulty)},
                                     {"confirmPenaltyDiscard", confirmPenaltyDiscard}};
    const std::string text = doc.dump(2) + "\n";
    return ProfileStore::SaveTextFile(dataFolder + "/" + FileName, text, "game settings");
}

bool GameSettings::SaveCurrent() const {
    return Save(engine::Platform::PersistentDataPath());
}

}  // namespace okey
