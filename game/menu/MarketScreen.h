#pragma once
// Builds the deck market into a menu canvas, as an editor would: a full-screen panel with the
// title, the user's gold and a Back button; five deck cards (the deck's name, preview tiles in its
// look, and its purchase button, select button or "Selected" panel) in five slots; the confirm
// and failure pop-ups; the purchase sound; and the MarketController wired to all of it. The
// prices and the listing order come from the market asset.
#include <functional>

#include "game/menu/MarketConfiguration.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

class MarketController;

struct MarketScreenOptions {
    MarketConfiguration config = MarketConfiguration::Load();
    // The menu header's gold (MainMenuController::UpdateGoldText).
    std::function<void()> updateGoldText;
    // Back pressed; the panel hides itself first.
    std::function<void()> onClose;
    // Whether the panel is shown at once (the menu normally opens it from its Market button).
    bool startOpen = false;
};

// The controller sits on the panel object, a full-screen child of canvas; showing and hiding that
// object opens and closes the market.
MarketController& BuildMarketScreen(engine::Scene& scene, engine::SceneObject& canvas,
                                    const MarketScreenOptions& options = {});

}  // namespace okey
