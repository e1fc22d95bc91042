/*
 * Turns the cloud choices into a small JSON file and back, and supplies the clock that backup
 * times are taken from. Load starts from the defaults and fills in one key at a time, so an
 * unusable value costs only its own field. Save leaves optional values out when they are unset,
 * which Load reads back as the same state. A value that Load left out is therefore gone from the
 * file after the next Save.
 */
#include "game/services/CloudSettings.h"

#include <chrono>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/SmallFile.h"
#include "game/profile/ProfileStore.h"

namespace okey {
namespace {

// Built on first use, so it is ready whatever the order of static initialisation; an empty
// function means the system clock.
std::function<std::int64_t()>& ClockOverride() {
    static std::function<std::int64_t()> now;
    return now;
}

std::string StringOr(const nlohmann::json& doc, const char* key) {
    const auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

}  // namespace

std::int64_t CloudClock::NowUnix() {
    if (ClockOverride()) return ClockOverride()();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void CloudClock::SetForTests(std::function<std::int64_t()> now) {
    ClockOverride() = std::move(now);
}

CloudSettings CloudSettings::Load(const std::string& dataFolder) {
    CloudSettings settings;
    const std::string path = dataFolder + "/" + FileName;
    const engine::SmallFileRead read = engine::ReadSmallFile(path, kMaxFileBytes);
    if (!read.bytes) {
        if (!read.missing)
            engine::Log::Warn("{} cannot be read ({}); the cloud settings start afresh", path, read.error);
        return settings;
    }
    // With exceptions off, a parse error gives a discarded value that is not an object, so broken
    // text and valid JSON such as [1] take the same branch below.
    const auto doc = nlohmann::json::parse(*read.bytes, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        engine::Log::Warn("{} is not a JSON object; it is moved aside and the cloud settings start afresh",
                          path);
        // The error_code overload keeps a failed rename from throwing; the defaults are returned
        // either way.
        std::error_code ec;
        std::filesystem::rename(path, path + ".damaged", ec);
        return settings;
    }
    // Any other text, or no provider key at all, means the folder provider.
    settings.provider = StringOr(doc, "provider") == "webdav" ? Provider::WebDav : Provider::Folder;
    settings.folder = StringOr(doc, "folder");
    settings.webdavUrl = StringOr(doc, "webdavUrl");
    settings.webdavUser = StringOr(doc, "webdavUser");
    settings.webdavCaFile = StringOr(doc, "webdavCaFile");
    // Times and levels the game could have written: a backup time from 1970 to the year 9999 (the
    // reminder subtracts it from now, the panel shows it as a date), a level that fits an int.
    constexpr std::int64_t kLastTime = 253402300799;  // 9999-12-31 23:59:59 UTC
    // Fractions and strings fail the integer test. An unsigned number too large for 64 signed bits
    // turns negative in get, so 18446744073709551615 becomes -1 and is refused as well.
    if (auto it = doc.find("lastBackup"); it != doc.end()) {
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() <= kLastTime)
            settings.lastBackupUnix = it->get<std::int64_t>();
        else
            engine::Log::Warn("{}: the last backup time {} is out of range; it is left out", path,
                              it->dump().substr(0, 40));
    }
    // Compared as 64 bits before the cast, so 2147483648 is refused instead of being cut down to a
    // negative int.
    if (auto it = doc.find("reminderLevel"); it != doc.end()) {
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 &&
            it->get<std::int64_t>() <= std::numeric_limits<int>::max())
            settings.reminderLevel = static_cast<int>(it->get<std::int64_t>());
        else
            engine::Log::Warn("{}: the reminder level {} is out of range; it is left out", path,
                              it->dump().substr(0, 40));
    }
    if (auto it = doc.find("signedOut"); it != doc.end() && it->is_boolean())
        settings.signedOut = it->get<bool>();
    return settings;
}

bool CloudSettings::Save(const std::string& dataFolder) const {
    nlohmann::ordered_json doc{{"provider", ProviderName(provider)},
                               {"folder", folder},
                               {"webdavUrl", webdavUrl},
                               {"webdavUser", webdavUser}};
    if (!webdavCaFile.empty()) doc["webdavCaFile"] = webdavCaFile;
    if (lastBackupUnix) doc["lastBackup"] = *lastBackupUnix;
    if (reminderLevel) doc["reminderLevel"] = *reminderLevel;
    if (signedOut) doc["signedOut"] = true;
    const std::string text = doc.dump(2) + "\n";
    return ProfileStore::SaveTextFile(dataFolder + "/" + FileName, text, "cloud settings");
}

}  // namespace okey
