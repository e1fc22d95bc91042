#pragma once
// The player's cloud choices, kept in <data folder>/cloud.json: which provider backs the profile
// up (a sync folder by default, or a WebDAV server), its folder or server address and user name,
// when the last backup succeeded and the level at which the backup reminder last looked. Never
// the password (SecretStore keeps it). A missing file gives the defaults; a damaged one is logged,
// moved aside as cloud.json.damaged and the defaults are used.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace okey {

struct CloudSettings {
    static constexpr const char* FileName = "cloud.json";
    // A few hundred bytes when written by the game; a larger file is not one of ours.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    enum class Provider { Folder, WebDav };

    Provider provider = Provider::Folder;
    std::string folder;
    std::string webdavUrl;
    std::string webdavUser;
    std::string webdavCaFile;  // CA bundle of a self-hosted server's certificate (edited by hand); empty: the
                               // system's
    std::optional<std::int64_t> lastBackupUnix;  // seconds since 1970, UTC
    std::optional<int> reminderLevel;
    // The player signed out: the next start does not sign in again by itself (until a sign-in).
    bool signedOut = false;

    static CloudSettings Load(const std::string& dataFolder);
    // Written atomically; false (logged) on failure.
    bool Save(const std::string& dataFolder) const;

    static const char* ProviderName(Provider p) { return p == Provider::WebDav ? "webdav" : "folder"; }
};

// The wall clock of the cloud services (the backup's age), read here only; tests replace it.
struct CloudClock {
    static std::int64_t NowUnix();
    static void SetForTests(std::function<std::int64_t()> now);
};

}  // namespace okey
