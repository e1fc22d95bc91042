#pragma once
// A watch-and-earn button's two looks: InteractableText (the amount to earn) while a video is
// ready, DisabledText while none is: "Video loading...", or "Videos are off" once the advert
// service has started without leave to request any (none will come in this run).
#include "engine/core/Component.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

class AdButton : public engine::Component {
  public:
    void OnButtonInteractableChanged(bool interactable);
    // Keeps DisabledText's wording in step with the advert service.
    void Update() override;
    // Writes the profile's WatchAdReward into InteractableText's label.
    void RefreshAmount();

    engine::SceneObject* InteractableText = nullptr;
    engine::SceneObject* DisabledText = nullptr;

  private:
    bool showsOff_ = false;
};

// A watch-and-earn button (face, both labels) at pos under parent, wired to the scene's
// AdRewardController when one is given; starts unusable.
AdButton& BuildWatchEarnButton(engine::Scene& scene, engine::SceneObject& parent, engine::Vec2 pos,
                               engine::Vec2 size, class AdRewardController* controller);

}  // namespace okey
