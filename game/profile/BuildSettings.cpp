/*
 * Merges string settings into one map, where a later source replaces the keys it shares with an
 * earlier one. Load sets the order: shipped file, build-time key if defined, user file. One shared
 * instance is loaded on first use and read through Current().
 */
#include "game/profile/BuildSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace okey {
namespace {

BuildSettings& Shared() {
    static BuildSettings settings =
        BuildSettings::Load(engine::Platform::AssetsPath() + "/settings.json",
                            engine::Platform::PersistentDataPath() + "/settings.json");
    return settings;
}

}  // namespace

BuildSettings BuildSettings::Load(const std::string& shippedPath, const std::string& userPath) {
    BuildSettings s;
    s.MergeFile(shippedPath);
#ifdef OKEY_LEGACY_KEY
    // A release build's key, given at build time, replaces the shipped placeholder.
    s.Set(LegacyKey, OKEY_LEGACY_KEY);
#endif
    // Merged last, so a key set here wins over both sources above.
    s.MergeFile(userPath);
    return s;
}

const BuildSettings& BuildSettings::Current() {
    return Shared();
}

void BuildSettings::Reload() {
    // Assigns into the same shared object, so a reference obtained from Current() stays valid and
    // sees the new values.
    Shared() = Load(engine::Platform::AssetsPath() + "/settings.json",
                    engine::Platform::PersistentDataPath() + "/settings.json");
}

void BuildSettings::MergeFile(const std::string& path) {
    // With an error code the file check reports failure as false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        engine::Log::Warn("settings file {} cannot be read; its settings are ignored", path);
        return;
    }
    // Bad JSON, an empty file included, gives a discarded value, which is not an object.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        engine::Log::Warn("settings file {} is not a JSON object; its settings are ignored", path);
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string())
            values_[key] = value.get<std::string>();
        else
            engine::Log::Warn("setting '{}' in {} is not a string; ignored", key, path);
    }
}

std::optional<std::string> BuildSettings::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string BuildSettings::Get(const std::string& key, const std::string& fallback) const {
    // A key stored with an empty value returns that value, not the fallback.
    return Get(key).value_or(fallback);
}

}  // namespace okey
