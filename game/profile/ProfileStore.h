#pragma once
// The profile on the device: loading it at start (or converting the earlier app's file, or making
// a new one), writing it back, upgrading older contents and deciding whether a cloud copy replaces
// the live profile. Plain code over a data folder, with no scene objects; UltimateScript is the
// component that holds the live profile and calls this.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "game/profile/PlayerSaveData.h"

namespace okey {

class BuildSettings;

class ProfileStore {
  public:
    static constexpr const char* FileName = "playerInfo.dat";
    static constexpr const char* LegacyFileName = "user_data";

    // dataFolder: where playerInfo.dat lives. legacyFolder: the earlier app's files folder (relative
    // paths are taken inside dataFolder; none means no conversion). legacyKeyHex: the 16-byte key of
    // its file as 32 hex digits.
    ProfileStore(std::string dataFolder, std::optional<std::string> legacyFolder, std::string legacyKeyHex);
    // The legacy folder and key from the build settings (default folder: legacy/files).
    static ProfileStore FromSettings(const std::string& dataFolder, const BuildSettings& settings);

    const std::string& DataFolder() const { return dataFolder_; }
    // <data folder>/playerInfo.dat
    std::string ProfilePath() const;

    // The profile to start with; never fails. The stored profile when there is one (upgraded by
    // HandleExistingUsers); else the converted legacy profile; else a new one. A stored file that
    // cannot be read is moved aside as playerInfo.dat.damaged-<UTC time> (never deleted) and a new
    // profile is used. Nothing is written. The result always has its deck flags.
    PlayerSaveData Load() const;

    // Writes the profile: a temporary file in the same folder, flushed to the device, then renamed
    // over playerInfo.dat, so a crash or a full disk leaves the previous file whole. Failures raise
    // ProfileError.
    void Save(const PlayerSaveData& profile) const;

    // The earlier app's files folder, or none when it is not configured or does not exist.
    std::optional<std::string> GetOldFilePath() const;
    // Lists the folder (logging the names); true when it holds a file named exactly user_data.
    // A folder that cannot be listed raises ProfileError.
    static bool DoesOldFileExist(const std::string& path);
    // A new profile built from <oldPath>/user_data. Any failure raises ProfileError; the legacy
    // file is only read.
    PlayerSaveData ConvertOldSaveFile(const std::string& oldPath) const;

    // Upgrades a profile's contents to version 3.
    static void HandleExistingUsers(PlayerSaveData& profile);

    // Offers a stored profile received from the cloud. It replaces `live` when it belongs to
    // another player id, or when it is further ahead (higher level; or the same level and more
    // gold or more experience); it then takes signedInPlayerId and is upgraded. Returns whether it
    // was adopted. Unreadable data is logged and leaves `live` as it was.
    static bool LoadUser(PlayerSaveData& live, std::span<const std::uint8_t> data,
                         const std::optional<std::string>& signedInPlayerId);

    // Replaces `path` with `bytes` through <path>.tmp (written, flushed, renamed over `path`).
    // Failures raise ProfileError and leave `path` as it was.
    using BeforeRenameHook = std::function<bool(const std::string& tempPath)>;
    static void WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                const BeforeRenameHook& beforeRename = {});

    // Called after the temporary file is written and flushed, before the rename; returning false
    // stops the save there, as if the process had been killed. For tests.
    void SetBeforeRenameHook(BeforeRenameHook hook) { beforeRename_ = std::move(hook); }

  private:
    void MoveAside(const std::string& path) const;

    std::string dataFolder_;
    std::optional<std::string> legacyFolder_;
    std::string legacyKeyHex_;
    BeforeRenameHook beforeRename_;
};

}  // namespace okey
