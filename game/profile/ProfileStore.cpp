#include "game/profile/ProfileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "game/profile/AvatarIndexMapping.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/DataConverter.h"
#include "game/profile/DecryptionHelper.h"
#include "game/profile/ProfileError.h"
#include "game/profile/UserData_Old.h"

namespace okey {
namespace {

namespace fs = std::filesystem;
using Kestrin::Compatibility::UserData_Old;

// Neither a stored profile nor a legacy file is anywhere near this size.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) throw ProfileError("cannot read " + path + ": " + ec.message());
    if (size > kMaxFileSize) throw ProfileError(path + " is too large (" + std::to_string(size) + " bytes)");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ProfileError("cannot open " + path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) throw ProfileError("cannot read " + path);
    return bytes;
}

std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Experience needed to complete a level: the ceiling of 50 * sqrt(level), in single precision,
// the economy's curve.
int XpToNextLevel(int level) {
    if (level < 0) throw ProfileError("legacy player data: level " + std::to_string(level) + " is negative");
    const float need = 50.0f * std::sqrt(static_cast<float>(level));
    return static_cast<int>(std::ceil(need));
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

}  // namespace

ProfileStore::ProfileStore(std::string dataFolder, std::optional<std::string> legacyFolder,
                           std::string legacyKeyHex)
    : dataFolder_(std::move(dataFolder)),
      legacyFolder_(std::move(legacyFolder)),
      legacyKeyHex_(std::move(legacyKeyHex)) {}

ProfileStore ProfileStore::FromSettings(const std::string& dataFolder, const BuildSettings& settings) {
    std::optional<std::string> folder = settings.Get(BuildSettings::LegacyFilesFolder, "legacy/files");
    if (folder->empty()) folder.reset();
    return ProfileStore(dataFolder, std::move(folder), settings.Get(BuildSettings::LegacyKey, ""));
}

std::string ProfileStore::ProfilePath() const {
    return dataFolder_ + "/" + FileName;
}

PlayerSaveData ProfileStore::Load() const {
    const std::string path = ProfilePath();
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) {
        engine::Log::Info("//////////-------- USER FILE EXIST ---------///////");
        try {
            const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
            PlayerSaveData profile = DataConverter::ByteArrayToObject<PlayerSaveData>(bytes);
            HandleExistingUsers(profile);
            profile.CompleteDeckConditions();
            return profile;
        } catch (const std::exception& e) {
            engine::Log::Error("the profile file {} cannot be read ({}); a new profile is used", path,
                               e.what());
            MoveAside(path);
            PlayerSaveData fresh;
            fresh.CompleteDeckConditions();
            return fresh;
        }
    }

    engine::Log::Info("//////////-------- USER FILE NOT EXIST ---------///////");
    PlayerSaveData profile;
    try {
        const std::optional<std::string> oldPath = GetOldFilePath();
        if (oldPath && DoesOldFileExist(*oldPath)) profile = ConvertOldSaveFile(*oldPath);
    } catch (const std::exception& e) {
        engine::Log::Error("Exception caught!!!!! {}", e.what());
        profile = PlayerSaveData{};
    }
    profile.CompleteDeckConditions();
    return profile;
}

void ProfileStore::MoveAside(const std::string& path) const {
    const std::string base = path + ".damaged-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec)
        engine::Log::Error("cannot move the damaged profile {} aside: {}", path, ec.message());
    else
        engine::Log::Warn("the damaged profile was kept as {}", target);
}

void ProfileStore::Save(const PlayerSaveData& profile) const {
    const std::vector<std::uint8_t> bytes = DataConverter::ObjectToByteArray(profile);
    std::error_code ec;
    fs::create_directories(dataFolder_, ec);
    if (ec) throw ProfileError("cannot create the data folder " + dataFolder_ + ": " + ec.message());
    WriteAtomically(ProfilePath(), bytes, beforeRename_);
}

void ProfileStore::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                   const BeforeRenameHook& beforeRename) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw ProfileError(ErrnoText("cannot create", temp));
    // A failed write leaves no temporary file behind; the target is untouched until the rename.
    auto fail = [&](const std::string& what, int err, bool closeFd) {
        if (closeFd) ::close(fd);
        ::unlink(temp.c_str());
        throw ProfileError(what + ": " + std::strerror(err));
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            fail("cannot write " + temp, err, true);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        fail("cannot flush " + temp, err, true);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        fail("cannot close " + temp, err, false);
    }

    if (beforeRename && !beforeRename(temp))
        throw ProfileError("the save was stopped before " + path + " was replaced");

    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        fail("cannot rename " + temp + " to " + path, err, false);
    }
    // Make the rename itself durable.
    const std::string folder =
        fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::optional<std::string> ProfileStore::GetOldFilePath() const {
    if (!legacyFolder_) return std::nullopt;
    fs::path folder(*legacyFolder_);
    if (folder.is_relative()) folder = fs::path(dataFolder_) / folder;
    std::error_code ec;
    // On the desktop there is no earlier app unless its files were copied here.
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    return folder.string();
}

bool ProfileStore::DoesOldFileExist(const std::string& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) throw ProfileError("cannot list " + path + ": " + ec.message());
    engine::Log::Info("Got the files");
    bool found = false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) throw ProfileError("cannot list " + path + ": " + ec.message());
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        engine::Log::Info("{}", name);
        if (name == LegacyFileName) found = true;
    }
    if (ec) throw ProfileError("cannot list " + path + ": " + ec.message());
    return found;
}

PlayerSaveData ProfileStore::ConvertOldSaveFile(const std::string& oldPath) const {
    engine::Log::Info(
        "--------------------------------- OLD FILE FOUND! CONVERTING. ---------------------------------");
    const std::vector<std::uint8_t> raw = ReadWholeFile(oldPath + "/" + LegacyFileName);
    std::string text(raw.begin(), raw.end());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte-order mark is not Base64
    const std::string plain = DecryptionHelper::Decrypt(DecryptionHelper::ParseHexKey(legacyKeyHex_), text);
    const UserData_Old old = UserData_Old::FromJson(plain);

    PlayerSaveData p;
    p.userId = old.userId;
    p.PlayerName = old.name;
    p.CurrentGold = old.chips;
    p.AvatarIndex = AvatarIndexMapping::Map(old.avatarIndex);
    if (!old.mascotData) throw ProfileError("legacy player data has no mascotData");
    p.MascotID = old.mascotData->name;
    p.Level = old.level;
    p.CurrentExperience = old.experience;
    p.MaxExpThisLevel = XpToNextLevel(old.level);

    p.RecoveredOldSave = true;
    p.CurrentGameType = static_cast<GameType>(old.oyunTuruOptionIndex);
    p.PotsBroken = old.brokenPot;
    p.TotalGoldEarned = p.CurrentGold;
    p.GamePlayed = old.gamePlayed;
    p.GameWin = old.gameWin;
    p.SendNotification = true;
    p.Sounds = old.sounds;
    p.ShowOpponentAvatars = old.botAvatarsEnabled;
    p.PrivacyPolicyDecided = old.privacyPolicyState != 0;
    p.ShowPersonalizedAds = old.privacyPolicyState > 0;
    if (!old.reviewData) throw ProfileError("legacy player data has no reviewData");
    p.HasRated = old.reviewData->rated;
    return p;
}

void ProfileStore::HandleExistingUsers(PlayerSaveData& profile) {
    if (profile.UltimateVersion <= 1) {
        engine::Log::Info("//////////-------- Set Rate ---------///////");
        profile.HasRated = false;
        profile.UltimateVersion = 2;
    }
    if (profile.UltimateVersion == 2) {
        profile.GoogleAdConsent = true;
        profile.UltimateVersion = 3;
    }
}

bool ProfileStore::LoadUser(PlayerSaveData& live, std::span<const std::uint8_t> data,
                            const std::optional<std::string>& signedInPlayerId) {
    try {
        PlayerSaveData cloud = DataConverter::ByteArrayToObject<PlayerSaveData>(data);
        const bool otherPlayer = cloud.userId != live.userId;
        const bool ahead = cloud.Level > live.Level ||
                           (cloud.Level == live.Level && (cloud.CurrentGold > live.CurrentGold ||
                                                          cloud.CurrentExperience > live.CurrentExperience));
        if (!otherPlayer && !ahead) return false;
        cloud.userId = signedInPlayerId;
        HandleExistingUsers(cloud);
        cloud.CompleteDeckConditions();
        live = std::move(cloud);
        if (otherPlayer)
            engine::Log::Info("User loaded from bytes: true with not equal IDs.");
        else
            engine::Log::Info("User loaded from bytes: true");
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("user loaded from bytes: EXCEPTION!: {}", e.what());
        return false;
    }
}

}  // namespace okey
