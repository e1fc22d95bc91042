#include "game/services/AnalyticsController.h"

namespace okey {

void AnalyticsController::SendDesignEvent(const std::string& /*name*/, float /*value*/) {}

void AnalyticsController::SendResourcesEvent(ResourceFlow /*flow*/, const std::string& /*currency*/,
                                             float /*amount*/, const std::string& /*itemType*/,
                                             const std::string& /*id*/) {}

void AnalyticsController::SendProgressionEvent(int /*progression*/, const std::string& /*prog1*/,
                                               const std::string& /*prog2*/, const std::string& /*prog3*/,
                                               int /*score*/) {}

void AnalyticsController::Awake() {
    if (!instance) instance = this;
}

void AnalyticsController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace okey
