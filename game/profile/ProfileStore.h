#pragma once
// The profile on the device: loading it at start (or converting the earlier app's file, or making
// a new one), writing it back, upgrading older contents and deciding whether a cloud copy replaces
// the live profile. Plain code over a data folder, with no scene objects; ProfileOwner is the
// component that holds the live profile and calls this.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileNotice.h"

namespace okey {

class BuildSettings;

class ProfileStore {
  public:
    static constexpr const char* FileName = "playerInfo.dat";
    static constexpr const char* LegacyFileName = "user_data";
    // Kept in the data folder while a conversion of the earlier app's file has failed, so that a
    // later start tries again (the legacy file's size and time, and why it failed).
    static constexpr const char* LegacyRetryFileName = "legacy_conversion_failed.json";

    // dataFolder: where playerInfo.dat lives. legacyFolder: the earlier app's files folder (relative
    // paths are taken inside dataFolder; none means no conversion). legacyKeyHex: the 16-byte key of
    // its file as 32 hex digits.
    ProfileStore(std::string dataFolder, std::optional<std::string> legacyFolder, std::string legacyKeyHex);
    // The legacy folder and key from the build settings (default folder: legacy/files).
    static ProfileStore FromSettings(const std::string& dataFolder, const BuildSettings& settings);

    // <data folder>/playerInfo.dat
    std::string ProfilePath() const;

    // The profile to start with; never fails. The stored profile when there is one (upgraded by
    // HandleExistingUsers); else the converted legacy profile; else a new one. Values outside
    // their sane ranges are clamped (PlayerSaveData::ClampToSaneRanges). A stored file that
    // cannot be read is moved aside as playerInfo.dat.damaged-<UTC time> (never deleted) and a
    // new profile is used; a file that cannot be opened for lack of permission (or cannot be
    // moved aside) is left where it is and this store then refuses to save over it. Each of
    // these queues a notice. When converting the earlier app's file fails, a retry marker is
    // written and the conversion is tried again at later starts while the profile has played no
    // game. The result always has its deck flags.
    PlayerSaveData Load();

    // The stored profile as it is on the device, read without any side effect (nothing moved
    // aside, converted, queued or written); none when there is none or it cannot be read. For
    // readers that need a stored choice before the live profile is loaded.
    std::optional<PlayerSaveData> PeekStored() const;

    // Writes the profile: a temporary file of its own in the same folder, flushed to the device,
    // then renamed over playerInfo.dat, so a crash or a full disk leaves the previous file whole.
    // Failures raise ProfileError and queue a notice (once per distinct reason).
    void Save(const PlayerSaveData& profile);

    // Takes the notices queued since the last call.
    std::vector<ProfileNotice> TakeNotices();
    // Queues a notice of another part of the game about the profile (a stake taken or given back).
    void AddNotice(ProfileNotice notice) { notices_.push_back(std::move(notice)); }

    // The earlier app's files folder, or none when it is not configured or does not exist.
    std::optional<std::string> GetOldFilePath() const;
    // Lists the folder (logging the names); true when it holds a file named exactly user_data.
    // A folder that cannot be listed raises ProfileError.
    static bool DoesOldFileExist(const std::string& path);
    // A new profile built from <oldPath>/user_data. Any failure raises ProfileError; the legacy
    // file is only read.
    PlayerSaveData ConvertOldSaveFile(const std::string& oldPath) const;
    // The same from the file's text (Base64 of the encrypted JSON document).
    PlayerSaveData ConvertLegacyDocument(std::string fileText) const;

    // Upgrades a profile's contents to version 3.
    static void HandleExistingUsers(PlayerSaveData& profile);

    // Offers a stored profile received from the cloud. It replaces `live` when it belongs to
    // another player id, or when it is further ahead (higher level; or the same level and more
    // gold or more experience); it then takes signedInPlayerId and is upgraded. Returns whether it
    // was adopted. Unreadable data is logged and leaves `live` as it was.
    // With `force` it replaces `live` whenever it reads (a copy the player chose).
    static bool LoadUser(PlayerSaveData& live, std::span<const std::uint8_t> data,
                         const std::optional<std::string>& signedInPlayerId, bool force = false);
    // Whether LoadUser would adopt `cloud` over `live`.
    static bool Replaces(const PlayerSaveData& live, const PlayerSaveData& cloud);

    // Replaces `path` with `bytes` through a uniquely named <path>.tmp-XXXXXX in the same folder
    // (written, flushed, renamed over `path`), so that writers at the same time never share a
    // temporary file. Failures raise ProfileError and leave `path` as it was.
    using BeforeRenameHook = std::function<bool(const std::string& tempPath)>;
    static void WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                const BeforeRenameHook& beforeRename = {});
    // A failure's text without the random part of a temporary file's name, so that the same
    // failure at every save reads the same (for RepeatedFailure).
    static std::string WithoutTemporaryName(std::string_view reason);
    // A small settings file written the same way; false, with a log line naming `what`, when the
    // write fails (the old file stays).
    static bool SaveTextFile(const std::string& path, const std::string& text, const char* what);

    // Called after the temporary file is written and flushed, before the rename; returning false
    // stops the save there, as if the process had been killed. For tests.
    void SetBeforeRenameHook(BeforeRenameHook hook) { beforeRename_ = std::move(hook); }

  private:
    // The new name of the moved file, or none when it could not be moved.
    std::optional<std::string> MoveAside(const std::string& path) const;
    PlayerSaveData LoadStored(const std::string& path);
    // Converts the earlier app's file when there is one; a failure writes the retry marker.
    std::optional<PlayerSaveData> TryConvertLegacy();
    void RetryLegacyConversion(PlayerSaveData& profile);
    std::string LegacyRetryPath() const;
    void Notify(const char* key, std::string detail);

    std::vector<ProfileNotice> notices_;
    // Why saving is refused (the stored file was left in place), or empty.
    std::string saveBlocked_;
    // The reason of the last save failure told to the player, so that it is told once.
    std::string lastSaveFailure_;
    // A profile converted from the earlier app's file is waiting for its first save.
    bool convertedLegacy_ = false;

    std::string dataFolder_;
    std::optional<std::string> legacyFolder_;
    std::string legacyKeyHex_;
    BeforeRenameHook beforeRename_;
};

}  // namespace okey
