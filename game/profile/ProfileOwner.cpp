/*
 * Ties the one live profile to its store and to the app's life cycle. Awake builds the store, and
 * creation of the first instance then fills _playerData through InitOnCreate and Load. Saves go
 * the other way, turning the store's exceptions into a logged line and a false result. Loading,
 * saving and conversion need the store that Awake creates, while the notice and hook methods do
 * nothing useful but are harmless before it.
 */
#include "game/profile/ProfileOwner.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/ProfileError.h"

namespace okey {
namespace {

// A function-local static is built on first use, so a source can be set before any owner exists,
// whatever the order of static initialization.
std::function<std::optional<std::string>()>& SignedInPlayerId() {
    static std::function<std::optional<std::string>()> source;
    return source;
}

}  // namespace

void ProfileOwner::SetSignedInPlayerIdSource(std::function<std::optional<std::string>()> source) {
    SignedInPlayerId() = std::move(source);
}

void ProfileOwner::Awake() {
    engine::Platform::SetTargetFrameRate(60);
    engine::Platform::SetNeverSleep(true);
    engine::Platform::SetLandscapeOnly(true);
    // Must come before the base Awake: creation leads to InitOnCreate, whose Load dereferences
    // store_.
    store_.emplace(
        ProfileStore::FromSettings(engine::Platform::PersistentDataPath(), BuildSettings::Current()));
    SingletonInScene::Awake();
}

void ProfileOwner::InitOnCreate() {
    Load();
}

// A duplicate has its own _playerData, not the live one; saving that would overwrite the real
// profile.
void ProfileOwner::OnApplicationPause(bool /*paused*/) {
    if (!IsDuplicate()) Save();
}

void ProfileOwner::Load() {
    _playerData = store_->Load();
}

bool ProfileOwner::Save() {
    try {
        store_->Save(_playerData);
        if (saveFailures_.Recovered()) engine::Log::Info("the profile is saved again");
        return true;
    } catch (const std::exception& e) {
        // The failure is compared without the temporary file's random letters, which would make
        // each repeat look new; the logged line keeps the full text.
        if (const auto line =
                saveFailures_.LineFor(ProfileStore::WithoutTemporaryName(e.what()),
                                      std::string("the profile could not be saved: ") + e.what()))
            engine::Log::Error("{}", *line);
        return false;
    }
}

std::vector<ProfileNotice> ProfileOwner::TakeNotices() {
    return store_ ? store_->TakeNotices() : std::vector<ProfileNotice>{};
}

void ProfileOwner::AddNotice(ProfileNotice notice) {
    if (store_) store_->AddNotice(std::move(notice));
}

void ProfileOwner::SetBeforeRenameHook(ProfileStore::BeforeRenameHook hook) {
    if (store_) store_->SetBeforeRenameHook(std::move(hook));
}

void ProfileOwner::LoadUser(std::span<const std::uint8_t> data) {
    // Without a source the id is nullopt, and a cloud profile that is adopted then carries no
    // userId.
    const auto& source = SignedInPlayerId();
    ProfileStore::LoadUser(_playerData, data, source ? source() : std::nullopt);
}

void ProfileOwner::HandleExistingUsers() {
    ProfileStore::HandleExistingUsers(_playerData);
}

std::optional<std::string> ProfileOwner::GetOldFilePath() const {
    return store_->GetOldFilePath();
}

bool ProfileOwner::DoesOldFileExist(const std::string& path) const {
    return ProfileStore::DoesOldFileExist(path);
}

void ProfileOwner::ConvertOldSaveFile(const std::string& oldPath) {
    // Converted into a local first, so an exception leaves the live profile as it was.
    PlayerSaveData converted = store_->ConvertOldSaveFile(oldPath);
    converted.CompleteDeckConditions();
    _playerData = std::move(converted);
}

}  // namespace okey
