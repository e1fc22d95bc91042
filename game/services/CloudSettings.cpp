#include "game/services/CloudSettings.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/profile/ProfileStore.h"

namespace okey {
namespace {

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
    std::ifstream in(path, std::ios::binary);
    if (!in) return settings;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        engine::Log::Warn("{} is not a JSON object; it is moved aside and the cloud settings start afresh",
                          path);
        std::error_code ec;
        std::filesystem::rename(path, path + ".damaged", ec);
        return settings;
    }
    settings.provider = StringOr(doc, "provider") == "webdav" ? Provider::WebDav : Provider::Folder;
    settings.folder = StringOr(doc, "folder");
    settings.webdavUrl = StringOr(doc, "webdavUrl");
    settings.webdavUser = StringOr(doc, "webdavUser");
    settings.webdavCaFile = StringOr(doc, "webdavCaFile");
    if (auto it = doc.find("lastBackup"); it != doc.end() && it->is_number_integer())
        settings.lastBackupUnix = it->get<std::int64_t>();
    if (auto it = doc.find("reminderLevel"); it != doc.end() && it->is_number_integer())
        settings.reminderLevel = it->get<int>();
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
