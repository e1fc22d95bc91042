#pragma once
// The privacy screen: shown in the menu to a profile that has not accepted the policy yet;
// accepting records it, disables the score table's new-game button after this first game and
// starts a game at once through the menu's Play (ServiceHooks::OnPlayPressed).
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
class Text;
}  // namespace engine

namespace okey {

class PrivacyScreenHandler : public engine::Component {
  public:
    void ShowPlayButton();
    void OnPolicyAccepted();
    // Opens the "privacyPolicyUrl" build setting in the browser; when none opens it, the address
    // is shown under the link instead.
    void OnPolicyWebsite();

    engine::SceneObject* _playButtons = nullptr;
    engine::SceneObject* _privacyText = nullptr;
    engine::Button* _playButton = nullptr;
    engine::Text* _policyAddressText = nullptr;  // hidden until the link fails; optional
};

class PrivacyController : public engine::Component {
  public:
    void Start() override;

    // Builds the privacy screen under a parent (the object template).
    std::function<engine::SceneObject&(engine::Scene&, engine::SceneObject&)> _privacyScreen;
    engine::SceneObject* _privacyParent = nullptr;
    engine::SceneObject* shownScreen = nullptr;
};

// The privacy screen: title, text, the policy link and the accept button (shown at once).
engine::SceneObject& BuildPrivacyScreen(engine::Scene& scene, engine::SceneObject& parent);

}  // namespace okey
