// The profile store's cloud backup: the live profile's stored form (byte for byte playerInfo.dat)
// goes to the saved game through GameServiceHelper, and a saved game read back is offered to
// LoadUser. Defined here, beside the cloud services, so that the profile library does not depend
// on them.
#include <exception>

#include "engine/core/Log.h"
#include "game/profile/DataConverter.h"
#include "game/profile/UltimateScript.h"
#include "game/services/GameServiceHelper.h"

namespace okey {

void UltimateScript::SaveToCloud(std::function<void(bool)> successAction) {
    auto report = [successAction](bool ok) {
        if (successAction) successAction(ok);
    };
    GameServiceHelper* helper = GameServiceHelper::Instance();
    if (IsDuplicate() || !helper) {
        report(false);
        return;
    }
    try {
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

void UltimateScript::LoadFromCloud(std::function<void(bool)> successAction) {
    GameServiceHelper* helper = GameServiceHelper::Instance();
    if (!helper) {
        if (successAction) successAction(false);
        return;
    }
    helper->LoadGameData([this, successAction](bool ok, std::optional<CloudBytes> bytes) {
        // The helper delivers on the main thread, from the frame loop; the profile may be replaced.
        if (ok) {
            LoadUser(bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>());
        } else {
            GameServiceHelper* current = GameServiceHelper::Instance();
            if (current && current->IsAlreadySignIn()) {
                // The local profile goes on under the signed-in account.
                _playerData.userId = current->PlayerId();
                HandleExistingUsers();
            }
            engine::Log::Info("User loaded from cloud: false");
        }
        Save();
        if (successAction) successAction(ok);
    });
}

}  // namespace okey
