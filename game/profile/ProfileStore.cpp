/*
 * Loads the profile file into a PlayerSaveData, repairs and upgrades it, and writes it back; when
 * no file exists, it tries to convert the earlier app's encrypted one. Load comes before the first
 * Save, because it clears leftover temporary files and decides whether saving is allowed at all.
 * What it finds is kept in members that Save obeys: saveBlocked_ refuses every write,
 * lastSaveFailure_ suppresses a repeated notice, and convertedLegacy_ delays removal of the retry
 * marker. Messages for the player wait in notices_ until TakeNotices. The profile, the marker and
 * plain text files all reach the disk through WriteAtomically.
 */
#include "game/profile/ProfileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolderSync.h"
#include "engine/platform/SmallFile.h"
#include "game/profile/AvatarIndexMapping.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/DataConverter.h"
#include "game/profile/DecryptionHelper.h"
#include "game/profile/LegacyUserData.h"
#include "game/profile/ProfileError.h"
#include "game/profile/ProfileLimits.h"

namespace okey {
namespace {

namespace fs = std::filesystem;
using Kestrin::Compatibility::LegacyUserData;

// A file that exists but cannot be opened for lack of permission: not damaged, and not ours to
// replace.
class NoPermission : public ProfileError {
  public:
    using ProfileError::ProfileError;
};

// Raises NoPermission apart from other failures because LoadStored treats them differently: a file
// that may not be opened stays in place, while one that fails otherwise is moved aside.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    // Neither a stored profile nor a legacy file is anywhere near the reader's limit; a pipe or a
    // folder in the file's place is refused without waiting for a writer.
    const engine::SmallFileRead read = engine::ReadSmallFile(path, ProfileLimits::MaxBytes);
    if (!read.bytes) {
        const std::string what = path + ": " + (read.missing ? std::string("no such file") : read.error);
        if (read.openErrno == EACCES || read.openErrno == EPERM) throw NoPermission(what);
        throw ProfileError(what);
    }
    return {read.bytes->begin(), read.bytes->end()};
}

// Reads errno itself, so call it directly after the failed system call, before anything else can
// change errno.
std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Experience needed to complete a level: the ceiling of 50 * sqrt(level), in single precision,
// the economy's curve.
int XpToNextLevel(int level) {
    // The root of a negative number is NaN, and converting NaN to int is undefined, so the level
    // is refused first. Level 0 gives 0.
    if (level < 0) throw ProfileError("legacy player data: level " + std::to_string(level) + " is negative");
    // Level 2 gives 50 * 1.4142 = 70.71, rounded up to 71; level 4 gives exactly 100.
    const float need = 50.0f * std::sqrt(static_cast<float>(level));
    return static_cast<int>(std::ceil(need));
}

// Second resolution only, so two stamps can be equal; MoveAside adds a number when that happens.
// The format has no colons or spaces and sorts by time as plain text.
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
    // An empty setting switches the legacy conversion off. Kept as an empty relative path, it
    // would resolve to the data folder itself in GetOldFilePath.
    if (folder->empty()) folder.reset();
    return ProfileStore(dataFolder, std::move(folder), settings.Get(BuildSettings::LegacyKey, ""));
}

std::string ProfileStore::ProfilePath() const {
    return dataFolder_ + "/" + FileName;
}

namespace {

// Clamps in place and logs the names of the changed fields in one line; source only words that
// line.
void ClampLoaded(PlayerSaveData& profile, const char* source) {
    const std::vector<std::string> changed = profile.ClampToSaneRanges();
    if (changed.empty()) return;
    std::string names;
    for (const std::string& n : changed) names += (names.empty() ? "" : ", ") + n;
    engine::Log::Warn("the {} held values out of range; clamped: {}", source, names);
}

}  // namespace

// Always returns a usable profile when the file is missing or unreadable: the stored one, a
// converted one or a fresh default, each with its deck conditions completed at the end.
PlayerSaveData ProfileStore::Load() {
    const std::string path = ProfilePath();
    std::error_code ec;
    // Temporary files of saves that a crash stopped before their rename; only this game (one per
    // data folder) saves here, and it has not saved yet.
    const std::string tempPrefix = std::string(FileName) + ".tmp-";
    // A data folder that does not exist yet sets ec, so the loop is skipped instead of throwing on
    // a first start.
    for (fs::directory_iterator it(dataFolder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // rfind with position 0 is a starts-with test. Copies named .damaged- lack this prefix and
        // are kept.
        if (name.rfind(tempPrefix, 0) != 0) continue;
        std::error_code rm;
        if (fs::remove(it->path(), rm)) engine::Log::Info("removed the unfinished save {}", name);
    }
    PlayerSaveData profile;
    // symlink_status does not follow links, so a dangling link counts as an existing file and goes
    // to LoadStored instead of being taken for a first start.
    if (fs::exists(fs::symlink_status(path, ec))) {
        engine::Log::Info("//////////-------- USER FILE EXIST ---------///////");
        profile = LoadStored(path);
    } else {
        // A first start is normal: one plain line, no banner.
        engine::Log::Info("no profile is stored here yet: a first start");
        if (std::optional<PlayerSaveData> converted = TryConvertLegacy()) profile = std::move(*converted);
    }
    profile.CompleteDeckConditions();
    return profile;
}

// A look without side effects: nothing is moved aside, queued, blocked or converted. The result is
// upgraded and clamped like a loaded profile, but its deck conditions are not completed here.
std::optional<PlayerSaveData> ProfileStore::PeekStored() const {
    std::error_code ec;
    if (!fs::is_regular_file(ProfilePath(), ec)) return std::nullopt;
    try {
        PlayerSaveData profile =
            DataConverter::ByteArrayToObject<PlayerSaveData>(ReadWholeFile(ProfilePath()));
        HandleExistingUsers(profile);
        profile.ClampToSaneRanges();
        return profile;
    } catch (const std::exception&) {
        return std::nullopt;  // the real load decides what happens to such a file, and says so
    }
}

// Upgrade, clamp and legacy retry all run inside the try, so an exception from any of them is
// handled like an unreadable file. NoPermission must be caught first, since the general handler
// would also match it and move the file.
PlayerSaveData ProfileStore::LoadStored(const std::string& path) {
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
        PlayerSaveData profile = DataConverter::ByteArrayToObject<PlayerSaveData>(bytes);
        HandleExistingUsers(profile);
        ClampLoaded(profile, "stored profile");
        RetryLegacyConversion(profile);
        return profile;
    } catch (const NoPermission& e) {
        engine::Log::Error(
            "the profile file {} cannot be opened ({}); it is left in place, a new profile "
            "is used and not saved over it",
            path, e.what());
        // From here on Save throws before touching the disk; no method here clears the block, so
        // it lasts as long as this store.
        saveBlocked_ = e.what();
        lastSaveFailure_ = saveBlocked_;  // the notice below already says why nothing is saved
        Notify(ProfileNoticeKey::Unreadable, e.what());
    } catch (const std::exception& e) {
        engine::Log::Error("the profile file {} cannot be read ({}); a new profile is used", path, e.what());
        // Once the file is moved, its path is free and later saves may write the new profile
        // there.
        if (std::optional<std::string> copy = MoveAside(path)) {
            Notify(ProfileNoticeKey::MovedAside, fs::path(*copy).filename().string());
        } else {
            // Saving would replace the only copy of the damaged file.
            saveBlocked_ = std::string("the damaged profile could not be moved aside: ") + e.what();
            lastSaveFailure_ = saveBlocked_;
            Notify(ProfileNoticeKey::Unreadable, e.what());
        }
    }
    return PlayerSaveData{};
}

std::string ProfileStore::LegacyRetryPath() const {
    return dataFolder_ + "/" + LegacyRetryFileName;
}

// Empty means either that there is nothing to convert or that converting failed; only a failure
// writes the retry marker.
std::optional<PlayerSaveData> ProfileStore::TryConvertLegacy() {
    // Declared outside the try so that the handler can still describe the legacy file when the
    // folder was found before the failure.
    std::optional<std::string> oldPath;
    try {
        oldPath = GetOldFilePath();
        if (!oldPath || !DoesOldFileExist(*oldPath)) return std::nullopt;
        PlayerSaveData converted = ConvertOldSaveFile(*oldPath);
        ClampLoaded(converted, "earlier app's profile");
        // The retry marker goes once the converted profile is on the device.
        convertedLegacy_ = true;
        return converted;
    } catch (const std::exception& e) {
        engine::Log::Error("Exception caught!!!!! {}", e.what());
        // Remember the failure so that a later start (a corrected key, say) tries again.
        nlohmann::json marker{{"reason", e.what()}};
        std::error_code ec;
        if (oldPath) {
            const std::string legacy = *oldPath + "/" + LegacyFileName;
            const std::uintmax_t size = fs::file_size(legacy, ec);
            // Size and time are added only when they can be read. RetryLegacyConversion looks just
            // at whether the marker exists.
            if (!ec) marker["size"] = size;
            const auto time = fs::last_write_time(legacy, ec);
            if (!ec) marker["modified"] = time.time_since_epoch().count();
        }
        fs::create_directories(dataFolder_, ec);
        // The reason may quote broken UTF-8 from the file; it is written with replacement characters.
        const std::string text = marker.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // A marker that cannot be written is only logged, so that the start still goes on with a
        // new profile.
        try {
            WriteAtomically(LegacyRetryPath(),
                            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        } catch (const ProfileError& we) {
            engine::Log::Error("cannot keep the legacy conversion's retry marker: {}", we.what());
        }
        return std::nullopt;
    }
}

// Runs on a stored profile when an earlier conversion left its marker. For example, a first start
// with a wrong key saves an unplayed profile plus the marker; the next start with the right key
// replaces that profile with the converted one.
void ProfileStore::RetryLegacyConversion(PlayerSaveData& profile) {
    std::error_code ec;
    if (!fs::exists(LegacyRetryPath(), ec)) return;
    // The conversion replaces the whole profile, so it must not run once there is progress to lose
    // or the earlier save has already been recovered.
    if (profile.GamePlayed > 0 || profile.RecoveredOldSave) {
        engine::Log::Info("a game has been played on this profile; the earlier app's file is left alone");
        fs::remove(LegacyRetryPath(), ec);
        return;
    }
    engine::Log::Info("the earlier app's file could not be converted before; trying again");
    // The marker stays on success too; Save removes it after the converted profile is written.
    // Another failure writes it anew.
    if (std::optional<PlayerSaveData> converted = TryConvertLegacy()) profile = std::move(*converted);
}

void ProfileStore::Notify(const char* key, std::string detail) {
    notices_.push_back({key, std::move(detail)});
}

std::vector<ProfileNotice> ProfileStore::TakeNotices() {
    // Leaves the queue empty, so a notice is handed out once.
    return std::exchange(notices_, {});
}

std::optional<std::string> ProfileStore::MoveAside(const std::string& path) const {
    const std::string base = path + ".damaged-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    // rename would silently replace an existing target, so a free name is sought first: the base
    // name, then base-1, base-2 and so on. Dangling links count as taken.
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        engine::Log::Error("cannot move the damaged profile {} aside: {}", path, ec.message());
        return std::nullopt;
    }
    engine::Log::Warn("the damaged profile was kept as {}", target);
    return target;
}

// Any ProfileError is thrown on to the caller after the player's notice is queued, so callers must
// expect it even when saving is blocked.
void ProfileStore::Save(const PlayerSaveData& profile) {
    try {
        if (!saveBlocked_.empty())
            throw ProfileError("not saved over the profile left in place: " + saveBlocked_);
        // Serialized in full before the disk is touched, so a profile that cannot be stored leaves
        // the old file intact.
        const std::vector<std::uint8_t> bytes = DataConverter::ObjectToByteArray(profile);
        std::error_code ec;
        fs::create_directories(dataFolder_, ec);
        if (ec) throw ProfileError("cannot create the data folder " + dataFolder_ + ": " + ec.message());
        WriteAtomically(ProfilePath(), bytes, beforeRename_);
        lastSaveFailure_.clear();
        // Only now is the marker no longer needed: a crash between conversion and this write must
        // leave it for the next start. Usually there is none, and remove then returns false.
        if (convertedLegacy_) {
            convertedLegacy_ = false;
            if (fs::remove(LegacyRetryPath(), ec))
                engine::Log::Info("the earlier app's profile is converted and saved");
        }
    } catch (const ProfileError& e) {
        // A blocked save throws a longer text than the one Load recorded, so saveBlocked_ itself
        // is compared; otherwise the first blocked save would repeat what the Unreadable notice
        // said.
        const std::string reason = saveBlocked_.empty() ? e.what() : saveBlocked_;
        if (reason != lastSaveFailure_) Notify(ProfileNoticeKey::SaveFailed, e.what());
        lastSaveFailure_ = reason;
        throw;
    }
}

// For files whose loss the caller can bear: a failure becomes a warning and false instead of an
// exception. The text what names the file's content in the log.
bool ProfileStore::SaveTextFile(const std::string& path, const std::string& text, const char* what) {
    try {
        WriteAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return true;
    } catch (const std::exception& e) {
        engine::Log::Warn("the {} could not be saved: {}", what, e.what());
        return false;
    }
}

// Makes messages about the same failure comparable: "cannot write a.tmp-Ab12Cd: full" becomes
// "cannot write a.tmp-XXXXXX: full".
std::string ProfileStore::WithoutTemporaryName(std::string_view reason) {
    // WriteAtomically's temporary files end in ".tmp-" and six letters or digits from mkostemp.
    static constexpr std::string_view kMark = ".tmp-";
    constexpr std::size_t kRandom = 6;
    std::string out;
    for (std::size_t i = 0; i < reason.size();) {
        // The mark and its letters take 5 + 6 = 11 characters; a mark with fewer than six
        // characters after it is copied unchanged.
        if (reason.compare(i, kMark.size(), kMark) == 0 && i + kMark.size() + kRandom <= reason.size()) {
            out += ".tmp-XXXXXX";
            i += kMark.size() + kRandom;
        } else {
            out += reason[i++];
        }
    }
    return out;
}

// Replaces path so that a reader finds either the old content or the complete new one. The order
// matters: write, flush and close the temporary file, rename it, then flush the folder. Renaming
// before the flush could leave an empty or cut file under the real name after a power loss.
// Failures before the rename raise ProfileError.
void ProfileStore::WriteAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                   const BeforeRenameHook& beforeRename) {
    // A name of its own in the same folder: two writers at once never share a temporary file,
    // and the rename stays within one file system.
    std::string temp = path + ".tmp-XXXXXX";
    // mkostemp overwrites the six X in place, so temp holds the real file name from here on.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) throw ProfileError(ErrnoText("cannot create a temporary file for", path));
    // A failed write leaves no temporary file behind; the target is untouched until the rename.
    auto fail = [&](const std::string& what, int err, bool closeFd) {
        // The caller passes errno as a saved value because close and unlink may change it.
        if (closeFd) ::close(fd);
        ::unlink(temp.c_str());
        throw ProfileError(what + ": " + std::strerror(err));
    };
    // mkostemp creates the file readable by its owner only; the rename would carry that mode over
    // to the target.
    if (::fchmod(fd, 0644) != 0) {
        const int err = errno;
        fail("cannot set the mode of " + temp, err, true);
    }
    std::size_t done = 0;
    // write may take only part of the data: of 1000 bytes it may accept 600, and the next round
    // sends the other 400 from offset 600. An interrupted call is repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno; it is reported as a full disk, since repeating
            // it could loop forever.
            const int err = n < 0 ? errno : ENOSPC;
            fail("cannot write " + temp, err, true);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        fail("cannot flush " + temp, err, true);
    }
    // Some file systems report a write error only at close. The descriptor must not be closed a
    // second time, hence false.
    if (::close(fd) != 0) {
        const int err = errno;
        fail("cannot close " + temp, err, false);
    }

    // A hook that returns false leaves the temporary file behind, as a crash at this point would;
    // for the profile, the next Load removes it.
    if (beforeRename && !beforeRename(temp))
        throw ProfileError("the save was stopped before " + path + " was replaced");

    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        fail("cannot rename " + temp + " to " + path, err, false);
    }
    // Make the rename itself durable.
    const std::string folder =
        fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string();
    // The new file is already in place, so a folder that cannot be opened or flushed is not
    // reported as a failed save.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    engine::DataFolderWritten();
}

std::optional<std::string> ProfileStore::GetOldFilePath() const {
    if (!legacyFolder_) return std::nullopt;
    fs::path folder(*legacyFolder_);
    // A relative folder is taken from the data folder, not the working directory: legacy/files
    // under /data becomes /data/legacy/files.
    if (folder.is_relative()) folder = fs::path(dataFolder_) / folder;
    std::error_code ec;
    // On the desktop there is no earlier app unless its files were copied here.
    if (!fs::is_directory(folder, ec)) return std::nullopt;
    return folder.string();
}

// Goes through the whole folder even after a match, because the log lists every regular file in
// it. A folder that cannot be listed raises ProfileError, which TryConvertLegacy records as a
// failed conversion rather than as no file.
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
    // A failed increment turns the iterator into the end iterator, so the loop ends as if finished
    // and ec alone tells the difference.
    if (ec) throw ProfileError("cannot list " + path + ": " + ec.message());
    return found;
}

PlayerSaveData ProfileStore::ConvertOldSaveFile(const std::string& oldPath) const {
    engine::Log::Info(
        "--------------------------------- OLD FILE FOUND! CONVERTING. ---------------------------------");
    const std::vector<std::uint8_t> raw = ReadWholeFile(oldPath + "/" + LegacyFileName);
    return ConvertLegacyDocument(std::string(raw.begin(), raw.end()));
}

// Strips, decrypts and parses the text, then copies field by field into a default profile. Any
// failing step throws, so no half-filled profile gets out. Fields not set here keep their
// defaults.
PlayerSaveData ProfileStore::ConvertLegacyDocument(std::string text) const {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte-order mark is not Base64
    const std::string plain = DecryptionHelper::Decrypt(DecryptionHelper::ParseHexKey(legacyKeyHex_), text);
    const LegacyUserData old = LegacyUserData::FromJson(plain);

    PlayerSaveData p;
    p.userId = old.userId;
    p.PlayerName = old.name;
    p.CurrentGold = old.chips;
    p.AvatarIndex = AvatarIndexMapping::Map(old.avatarIndex);
    // mascotData and reviewData may be absent after parsing, so each is checked before it is
    // dereferenced.
    if (!old.mascotData) throw ProfileError("legacy player data has no mascotData");
    p.MascotID = old.mascotData->name;
    p.Level = old.level;
    p.CurrentExperience = old.experience;
    // Derived from the level, not read from the old file; this is also where a negative level
    // stops the conversion.
    p.MaxExpThisLevel = XpToNextLevel(old.level);

    // Keeps RetryLegacyConversion from converting over this profile later, even if no game has
    // been played.
    p.RecoveredOldSave = true;
    // The old index is used directly as the enum's number, so the values of GameType must keep
    // matching it.
    p.CurrentGameType = static_cast<GameType>(old.oyunTuruOptionIndex);
    p.PotsBroken = old.brokenPot;
    // The lifetime total starts from the gold carried over.
    p.TotalGoldEarned = p.CurrentGold;
    p.GamePlayed = old.gamePlayed;
    p.GameWin = old.gameWin;
    p.SendNotification = true;
    p.Sounds = old.sounds;
    p.ShowOpponentAvatars = old.botAvatarsEnabled;
    // One old number becomes two flags: 0 is undecided, 1 is decided with personalized ads, -1 is
    // decided without them.
    p.PrivacyPolicyDecided = old.privacyPolicyState != 0;
    p.ShowPersonalizedAds = old.privacyPolicyState > 0;
    if (!old.reviewData) throw ProfileError("legacy player data has no reviewData");
    p.HasRated = old.reviewData->rated;
    return p;
}

// The steps run one after another, so version 1 passes through both and ends at 3, version 2 takes
// only the second and keeps HasRated, and 3 or higher is left alone. Running it again changes
// nothing. A further step belongs after these, testing for the version before it.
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

// A different userId is enough, even when the cloud profile is behind. For the same player the
// level decides first, and at equal levels more gold or more experience suffices: level 5 with
// less gold but more experience replaces, level 4 with more gold than a live level 5 does not.
bool ProfileStore::Replaces(const PlayerSaveData& live, const PlayerSaveData& cloud) {
    const bool otherPlayer = cloud.userId != live.userId;
    const bool ahead = cloud.Level > live.Level ||
                       (cloud.Level == live.Level && (cloud.CurrentGold > live.CurrentGold ||
                                                      cloud.CurrentExperience > live.CurrentExperience));
    return otherPlayer || ahead;
}

// Works on a separate copy and assigns live last, so an exception leaves the live profile
// untouched. False means either kept or unreadable; force skips the comparison but not the
// decoding.
bool ProfileStore::LoadUser(PlayerSaveData& live, std::span<const std::uint8_t> data,
                            const std::optional<std::string>& signedInPlayerId, bool force) {
    try {
        PlayerSaveData cloud = DataConverter::ByteArrayToObject<PlayerSaveData>(data);
        // Taken now because cloud.userId is overwritten below and both profiles change before the
        // log line needs the answer.
        const bool otherPlayer = cloud.userId != live.userId;
        if (!force && !Replaces(live, cloud)) return false;
        // The adopted profile belongs to whoever is signed in here; the stored id serves only the
        // comparison above, and without a signed-in player the id is cleared.
        cloud.userId = signedInPlayerId;
        HandleExistingUsers(cloud);
        ClampLoaded(cloud, "cloud profile");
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
