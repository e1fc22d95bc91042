#pragma once
// The component that owns the one live profile, kept across scene loads. Every part of the game
// reaches the profile as ProfileOwner::Inst()->PlayerData() and changes it in place. When the
// first instance is created it sets the app's display settings and loads the profile (ProfileStore);
// it writes the profile back on every pause notification and whenever Save() is called.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileStore.h"
#include "game/profile/SingletonInScene.h"

namespace okey {

class ProfileOwner : public SingletonInScene<ProfileOwner> {
  public:
    // 60 frames per second, no screen sleep, landscape only; then registers (or, as a duplicate,
    // destroys its object) and loads the profile.
    void Awake() override;
    // Both directions of the pause notification save.
    void OnApplicationPause(bool paused) override;

    PlayerSaveData& PlayerData() { return _playerData; }
    const PlayerSaveData& PlayerData() const { return _playerData; }
    void SetPlayerData(PlayerSaveData profile) { _playerData = std::move(profile); }

    // Builds the live profile from the device (see ProfileStore::Load).
    void Load();
    // Writes the live profile to playerInfo.dat; a failure is logged and returns false.
    bool Save();
    // Offers a stored profile from the cloud (see ProfileStore::LoadUser). The caller saves.
    void LoadUser(std::span<const std::uint8_t> data);
    // Upgrades the live profile's contents to version 3.
    void HandleExistingUsers();

    std::optional<std::string> GetOldFilePath() const;
    bool DoesOldFileExist(const std::string& path) const;
    // Makes the profile converted from the earlier app's file the live one. Raises ProfileError.
    void ConvertOldSaveFile(const std::string& oldPath);

    const ProfileStore& Store() const { return *store_; }

    // Cloud backup (defined with the cloud services, game/services/ProfileOwnerCloud.cpp).
    // SaveToCloud writes the live profile's stored form to the saved game; successAction (may be
    // empty) gets the result. LoadFromCloud reads it, offers it to LoadUser and saves the profile
    // file whatever the outcome; successAction gets the result on the main thread.
    void SaveToCloud(std::function<void(bool)> successAction);
    void LoadFromCloud(std::function<void(bool)> successAction);
    // How a cloud load ended: it failed; the backup did not read as a profile; there is no
    // backup; the live profile stayed (it is as far or further ahead); the backup replaced it;
    // the player declined the replacement.
    enum class CloudLoad { Failed, Unreadable, NoBackup, KeptLocal, Adopted, Declined };
    // Asked before a backup replaces the live profile, with the backup's profile; the answer
    // (true: replace) may come later, on the main thread. Absent: the replacement goes on.
    using CloudLoadConfirm =
        std::function<void(const PlayerSaveData& backup, std::function<void(bool)> answer)>;
    // The cloud load with its outcome. A live profile that a backup replaces is first written
    // beside the profile file as playerInfo.dat.replaced-<UTC time> (logged); when that copy
    // cannot be written nothing is replaced (Failed).
    void LoadFromCloud(std::function<void(CloudLoad)> done, CloudLoadConfirm confirm);
    // Makes these stored bytes (a kept copy of the backup the player chose) the live profile,
    // keeping the replaced one as above, and saves: Adopted, Unreadable or Failed.
    CloudLoad AdoptCloudCopy(std::span<const std::uint8_t> bytes);
    // Makes a profile file the player imported (the browser's Import) the live profile, with the
    // player id it was stored with, keeping the replaced one as above, and saves: Adopted,
    // Unreadable or Failed.
    CloudLoad AdoptImportedProfile(std::span<const std::uint8_t> bytes);
    // The copy written by the last replacement, or empty.
    const std::string& ReplacedProfileCopy() const { return replacedCopy_; }
    // Takes and clears what the store queued for the player: a profile moved aside (with the
    // copy's file name), a failed save (with the reason), an unreadable file left in place.
    std::vector<ProfileNotice> TakeNotices();
    // Queues a notice for the player about the profile (shown with the store's own).
    void AddNotice(ProfileNotice notice);
    // For tests: see ProfileStore::SetBeforeRenameHook (the live store's saves).
    void SetBeforeRenameHook(ProfileStore::BeforeRenameHook hook);

    // Where LoadUser gets the signed-in game-services player's id (set by the cloud service).
    static void SetSignedInPlayerIdSource(std::function<std::optional<std::string>()> source);

  protected:
    void InitOnCreate() override;
    bool KeepAcrossSceneLoads() const override { return true; }

  private:
    std::optional<ProfileStore> store_;
    // The profile is saved after every game and stake: the same failure is logged once, then
    // only now and then.
    engine::Log::RepeatedFailure saveFailures_;
    PlayerSaveData _playerData;
    std::string replacedCopy_;
    // Writes the live profile beside the profile file before `by` (for the log) replaces it.
    bool KeepReplacedProfile(const char* by);
};

}  // namespace okey
