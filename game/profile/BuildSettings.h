#pragma once
// Settings of the build (addresses, ids, keys) as string values of one flat JSON object: the
// shipped assets/settings.json, overridden key by key by a settings.json in the data folder. A file
// that is missing is skipped; one that is not a JSON object is logged and skipped, so the game
// always starts with whatever settings it could read.
#include <map>
#include <optional>
#include <string>

namespace okey {

class BuildSettings {
  public:
    // Keys read by the profile store.
    static constexpr const char* LegacyKey = "legacyKey";                  // 32 hex digits
    static constexpr const char* LegacyFilesFolder = "legacyFilesFolder";  // relative to the data folder

    BuildSettings() = default;

    // Reads `shipped`, then `user` over it. Values that are not strings are logged and ignored.
    static BuildSettings Load(const std::string& shippedPath, const std::string& userPath);
    // The process-wide settings: assets/settings.json and <data folder>/settings.json, read on first use.
    static const BuildSettings& Current();
    // Reads Current() again (after the data folder has been chosen, or in tests).
    static void Reload();

    std::optional<std::string> Get(const std::string& key) const;
    std::string Get(const std::string& key, const std::string& fallback) const;
    void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }

  private:
    void MergeFile(const std::string& path);
    std::map<std::string, std::string> values_;
};

}  // namespace okey
