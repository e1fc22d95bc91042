// The profile store's cloud backup: the live profile's stored form (byte for byte playerInfo.dat)
// goes to the saved game through CloudWorker, and a saved game read back is offered to
// LoadUser. Defined here, beside the cloud services, so that the profile library does not depend
// on them.
#include <ctime>
#include <exception>
#include <filesystem>

#include "engine/core/Log.h"
#include "game/profile/DataConverter.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/CloudWorker.h"

namespace okey {

// Sends the live profile and reports how that went. successAction may be empty. On a duplicate
// owner or without a CloudWorker it runs with false before this method returns, so a caller must
// be ready for an answer during the call itself.
void ProfileOwner::SaveToCloud(std::function<void(bool)> successAction) {
    auto report = [successAction](bool ok) {
        if (successAction) successAction(ok);
    };
    CloudWorker* helper = CloudWorker::Instance();
    if (IsDuplicate() || !helper) {
        report(false);
        return;
    }
    try {
        // The profile is turned into bytes before the request goes out, so play that continues
        // meanwhile does not change what is sent. An empty result counts as a failed conversion
        // and is not offered as a backup.
        CloudBytes bytes = DataConverter::ObjectToByteArray(_playerData);
        if (bytes.empty()) {
            engine::Log::Info("Convert user error on SaveUser!!");
            report(false);
            return;
        }
        helper->SaveGameData(std::move(bytes), [report](bool ok) {
            if (ok)
                engine::Log::Info("User saved to cloud: True");
            else
                engine::Log::Info("User FAILED to save to cloud: False");
            report(ok);
        });
    } catch (const std::exception& e) {
        engine::Log::Info("Convert user error on SaveUser!!");
        engine::Log::Error("the profile could not be prepared for the cloud: {}", e.what());
        report(false);
    }
}

// NoBackup, KeptLocal, Declined and Adopted all give true here: the bool says that the load ended
// in order, not that the profile changed. The empty confirm makes a backup that wins replace the
// profile without a question.
void ProfileOwner::LoadFromCloud(std::function<void(bool)> successAction) {
    LoadFromCloud(
        [successAction](CloudLoad outcome) {
            if (successAction)
                successAction(outcome != CloudLoad::Failed && outcome != CloudLoad::Unreadable);
        },
        {});
}

// Writes the live profile to a file of its own beside the stored one; the callers replace the
// profile only after a true. replacedCopy_ is emptied first, so after a failure it cannot name the
// copy of an earlier call.
bool ProfileOwner::KeepReplacedProfile(const char* by) {
    replacedCopy_.clear();
    if (!store_) return false;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = store_->ProfilePath() + ".replaced-" + stamp;
    std::string path = base;
    std::error_code ec;
    // Two replacements within one second share the stamp, so a number is added: base, then base-2,
    // then base-3. symlink_status looks at the link itself, so a link whose target is gone also
    // counts as a taken name.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, ec)); ++n)
        path = base + "-" + std::to_string(n);
    try {
        ProfileStore::WriteAtomically(path, DataConverter::ObjectToByteArray(_playerData));
    } catch (const std::exception& e) {
        engine::Log::Error("the profile could not be kept before {} replaced it: {}; nothing was replaced",
                           by, e.what());
        return false;
    }
    engine::Log::Info("the profile replaced by {} is kept as {}", by, path);
    replacedCopy_ = path;
    return true;
}

// Once a request is made, its outcomes go through finish, which saves before it tells the caller.
// The callbacks hold this, so the owner must still exist when the answer comes.
void ProfileOwner::LoadFromCloud(std::function<void(CloudLoad)> done, CloudLoadConfirm confirm) {
    auto finish = [this, done](CloudLoad outcome) {
        Save();
        if (done) done(outcome);
    };
    CloudWorker* helper = CloudWorker::Instance();
    if (!helper) {
        if (done) done(CloudLoad::Failed);
        return;
    }
    helper->LoadGameData([this, finish, confirm](bool ok, std::optional<CloudBytes> bytes) {
        // The helper delivers on the main thread, from the frame loop; the profile may be replaced.
        if (!ok) {
            // Asked for again, because the answer comes later than the request and the worker of
            // that time need not be the current one.
            CloudWorker* current = CloudWorker::Instance();
            if (current && current->IsAlreadySignIn()) {
                // The local profile goes on under the signed-in account.
                _playerData.userId = current->PlayerId();
                HandleExistingUsers();
            }
            engine::Log::Info("User loaded from cloud: false");
            finish(CloudLoad::Failed);
            return;
        }
        if (!bytes) {
            engine::Log::Info("no backup in the cloud yet; the local profile stays");
            finish(CloudLoad::NoBackup);
            return;
        }
        // Read into a separate object, so bytes that fail part of the way leave the live profile
        // untouched.
        PlayerSaveData backup;
        try {
            backup = DataConverter::ByteArrayToObject<PlayerSaveData>(*bytes);
        } catch (const std::exception& e) {
            engine::Log::Warn(
                "the cloud backup ({} bytes) does not read as a profile: {}; the local profile stays",
                bytes->size(), e.what());
            finish(CloudLoad::Unreadable);
            return;
        }
        if (!ProfileStore::Replaces(_playerData, backup)) {
            LoadUser(*bytes);  // keeps the live profile; its rule, its log
            finish(CloudLoad::KeptLocal);
            return;
        }
        // The bytes move into the callback because the answer may come after this handler has
        // returned. The live profile is copied only on a yes, so the copy includes what was played
        // up to then; if it cannot be written, the profile stays.
        auto replace = [this, finish, bytes = std::move(*bytes)](bool yes) {
            if (!yes) {
                engine::Log::Info("the player kept the local profile instead of the cloud backup");
                finish(CloudLoad::Declined);
                return;
            }
            if (!KeepReplacedProfile("the cloud backup")) {
                finish(CloudLoad::Failed);
                return;
            }
            LoadUser(bytes);
            finish(CloudLoad::Adopted);
        };
        // confirm has to call the function it receives for a no as well: until then neither the
        // save nor done runs.
        if (confirm)
            confirm(backup, std::move(replace));
        else
            replace(true);
    });
}

// Takes bytes the caller already holds and forces them in, without the Replaces comparison that
// LoadFromCloud makes. Readability is checked before the live profile is copied, so unreadable
// bytes leave no needless copy behind.
ProfileOwner::CloudLoad ProfileOwner::AdoptCloudCopy(std::span<const std::uint8_t> bytes) {
    if (GamesPlayedOf(bytes) < 0) return CloudLoad::Unreadable;
    if (!KeepReplacedProfile("the cloud backup")) return CloudLoad::Failed;
    CloudWorker* helper = CloudWorker::Instance();
    if (!ProfileStore::LoadUser(_playerData, bytes, helper ? helper->PlayerId() : std::nullopt,
                                /*force=*/true))
        return CloudLoad::Unreadable;
    engine::Log::Info("a kept copy of the cloud backup was loaded");
    return Save() ? CloudLoad::Adopted : CloudLoad::Failed;
}

// Keeps the order of AdoptCloudCopy: read, keep, replace, save. The id handed on is the one stored
// in the imported bytes, not that of the signed-in player, so CloudWorker has no part in an
// import.
ProfileOwner::CloudLoad ProfileOwner::AdoptImportedProfile(std::span<const std::uint8_t> bytes) {
    std::optional<std::string> storedId;
    try {
        storedId = DataConverter::ByteArrayToObject<PlayerSaveData>(bytes).userId;
    } catch (const std::exception& e) {
        engine::Log::Warn("the imported profile ({} bytes) does not read: {}; nothing was replaced",
                          bytes.size(), e.what());
        return CloudLoad::Unreadable;
    }
    if (!KeepReplacedProfile("the imported profile")) return CloudLoad::Failed;
    if (!ProfileStore::LoadUser(_playerData, bytes, storedId, /*force=*/true)) return CloudLoad::Unreadable;
    engine::Log::Info("an imported profile ({} bytes) is the live profile now", bytes.size());
    return Save() ? CloudLoad::Adopted : CloudLoad::Failed;
}

}  // namespace okey
