#pragma once
// The privacy screen: shown in the menu to a profile that has not accepted the policy yet (the
// first start); it also asks for the player's name. Accepting records the answer and a name of at
// least two letters (an empty or shorter one keeps the profile's name), disables the score
// table's new-game button after this first game and starts a game at once through the menu's
// Play (ServiceHooks::OnPlayPressed).
#include <cstddef>
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Button;
class InputField;
class Scene;
class SceneObject;
class Text;
}  // namespace engine

namespace okey {

class PrivacyScreenHandler : public engine::Component {
  public:
    void ShowPlayButton();
    void OnPolicyAccepted();
    // Opens the "privacyPolicyUrl" build setting in the browser and shows the address under the
    // link (for a desktop without a browser).
    void OnPolicyWebsite();

    engine::SceneObject* _playButtons = nullptr;
    engine::SceneObject* _privacyText = nullptr;
    engine::Button* _playButton = nullptr;
    engine::Text* _policyAddressText = nullptr;  // hidden until the link fails; optional
    engine::InputField* _nameField = nullptr;    // the name asked for; optional

    static constexpr size_t kMinNameLength = 2;  // code points, as on the profile screen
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
