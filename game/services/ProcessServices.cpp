/*
 * Creates the process services that do not exist yet and binds the game history. Checking each
 * instance first lets several scenes call it without making duplicates.
 */
#include "game/services/ProcessServices.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/services/AdController.h"
#include "game/services/AnalyticsController.h"
#include "game/services/CrashReportController.h"
#include "game/services/GameHistory.h"

namespace okey {
namespace {

// A one-shot component: it starts adverts when its scene object starts, then removes itself.
class AdvertStarter : public engine::Component {
  public:
    void Start() override {
        // The table may already be dealt: the consent question waits for the menu.
        if (AdController* ads = AdController::Instance()) ads->Init(/*askConsent=*/false);
        DestroySelf();
    }
};

}  // namespace

void AddProcessServices(engine::Scene& scene, bool startAdverts) {
    if (!CrashReportController::Instance())
        scene.Create("CrashReportController").AddComponent<CrashReportController>();
    if (!AnalyticsController::Instance())
        scene.Create("AnalyticsController").AddComponent<AnalyticsController>();
    if (!AdController::Instance()) scene.Create("AdController").AddComponent<AdController>();
    BindGameHistory();
    // Comes after the AdController is created, because the starter looks it up and does nothing
    // without one.
    if (startAdverts) scene.Create("AdvertStarter").AddComponent<AdvertStarter>();
}

}  // namespace okey
