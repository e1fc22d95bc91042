#pragma once
// The menu's watch-and-earn buttons: usable while a rewarded video is ready; a press shows it,
// and a video watched to the end pays the profile's WatchAdReward, then draws the next amount.
#include <vector>

#include "engine/core/Component.h"
#include "game/model/Delegate.h"

namespace engine {
class Button;
}

namespace okey {

class AdButton;

class AdRewardController : public engine::Component {
  public:
    void Start() override;
    void OnDisable() override;

    void EnableButtons();
    void DisableButtons();
    // A button press.
    void WatchEarn();
    // The video was watched to the end.
    void WatchEarnReward();

    std::vector<engine::Button*> AdButtons;
    std::vector<AdButton*> AdButtonScripts;

  private:
    void SetButtons(bool usable);
    Delegate<> enable_, disable_;
    bool subscribed_ = false;
};

}  // namespace okey
