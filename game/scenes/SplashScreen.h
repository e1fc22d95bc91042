#pragma once
// The splash scene's one behaviour: on its first frame it schedules LoadGameScene one second later
// (a delayed call by name), which loads the menu scene.
#include "engine/core/Component.h"

namespace okey {

class SplashScreen : public engine::Component {
  public:
    SplashScreen();
    void Start() override;
    // Loads the menu scene (build index 1).
    void LoadGameScene();
};

}  // namespace okey
