#include "game/profile/BuildSettings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SmallFile.h"

namespace okey {
namespace {

// A settings file is a few hundred bytes; anything beyond this is not one.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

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
    // Through the bounded reader: a fifo, a device or a huge (sparse) file in its place is not read.
    const engine::SmallFileRead read = engine::ReadSmallFile(path, kMaxFileBytes);
    if (read.missing) return;
    if (!read.bytes) {
        engine::Log::Warn("settings file {} cannot be read ({}); its settings are ignored", path, read.error);
        return;
    }
    const nlohmann::json doc = nlohmann::json::parse(*read.bytes, nullptr, /*allow_exceptions=*/false);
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
