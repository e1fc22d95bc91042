#pragma once
// Adds the process-wide services that no earlier scene made: analytics, the crash reporter and
// the advert service. The first scene of a run calls it (and the game scene when it is entered
// without the menu); the instances then live across scene loads.
namespace engine {
class Scene;
}

namespace okey {

// startAdverts: also start the advert service on the first frame (the menu's watch-and-earn
// controller does that when the menu comes first).
void AddProcessServices(engine::Scene& scene, bool startAdverts);

}  // namespace okey
