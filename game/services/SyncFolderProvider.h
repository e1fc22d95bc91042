#pragma once
// The cloud as a folder that a sync tool (Syncthing, Nextcloud's client, ...) keeps in step between
// machines. Signing in checks that the folder exists and is writable; the player id is a random id
// kept in the folder's file okey101-account, so every machine sharing the folder is one account.
// The saved game is the file of its name in the folder. The sync tool's conflict copies of it
// (names that start with the saved game's name and mention "conflict") are resolved when it is
// opened: the version with the most games played becomes the saved game, and every other version
// is kept as <name>.kept-<n>; only a copy whose bytes are kept already is removed. A save keeps the
// file it replaces the same way when that has more games played or does not read as a profile.
#include <string>

#include "game/services/CloudProvider.h"

namespace okey {

class SyncFolderProvider : public CloudProvider {
  public:
    static constexpr const char* AccountFileName = "okey101-account";

    explicit SyncFolderProvider(std::string folder) : folder_(std::move(folder)) {}

    std::string Kind() const override { return "folder"; }
    bool Authenticate() override;
    bool IsAuthenticated() const override { return playerId_.has_value(); }
    std::optional<std::string> PlayerId() const override { return playerId_; }
    void SignOut() override { playerId_.reset(); }
    std::optional<CloudSavedGame> Open(const std::string& name) override;
    bool Commit(CloudSavedGame& game, std::span<const std::uint8_t> bytes) override;
    std::optional<CloudBytes> Read(const CloudSavedGame& game) override;
    std::optional<CloudSurvey> Survey(const std::string& name) override;

    const std::string& Folder() const { return folder_; }
    // Whether a file name is a sync tool's conflict copy of the saved game `name`.
    static bool IsConflictCopy(const std::string& fileName, const std::string& name);

  private:
    std::string Path(const std::string& fileName) const { return folder_ + "/" + fileName; }
    std::string FreeKeptName(const std::string& name) const;
    // The kept copy of `name` that holds exactly these bytes, if there is one.
    std::optional<std::string> KeptWithBytes(const std::string& name,
                                             std::span<const std::uint8_t> bytes) const;
    // Writes bytes as a kept copy of `name` unless they are kept already; the copy's name. Raises
    // ProfileError when the copy cannot be written.
    std::string Keep(const std::string& name, std::span<const std::uint8_t> bytes) const;

    std::string folder_;
    std::optional<std::string> playerId_;
};

}  // namespace okey
