#pragma once
// Builds the hourly gift's button into a menu canvas, as an editor would: the button with its "no
// gift" face (a gift box and "Gift") and its "gift waiting" face (the sender's avatar and "<name>
// sent you a gift!"), the info pop-up ("Gift_Time" with the remaining time, or "Gift_Internet")
// with its Close button, the internet-time helper and the GiftController wired to all of it.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

class GiftController;

struct GiftButtonOptions {
    // Where the button sits in its parent (canvas units, on the anchor point) and its size.
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{260, 84};
    // The menu's gold-gift pop-up (MainMenuController::SetGiftInfo); see GiftController.
    std::function<void(int amount)> setGiftInfo;
    // The time server's address; empty: the "internetTimeAddress" setting.
    std::string timeAddress;
};

// parent holds the button; popupParent (normally the canvas) holds the info pop-up over
// everything. Returns the controller; its parts are children of the two.
GiftController& BuildGiftButton(engine::Scene& scene, engine::SceneObject& parent,
                                engine::SceneObject& popupParent, const GiftButtonOptions& options = {});

}  // namespace okey
