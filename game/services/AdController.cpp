#include "game/services/AdController.h"

namespace okey {

void AdController::ShowInterstitial(int /*possibility*/, std::function<void()> /*callback*/) {}

void AdController::Awake() {
    if (!instance) instance = this;
}

void AdController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace okey
