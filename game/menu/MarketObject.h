#pragma once
// One deck of the market: its index and price, and the parts that show its state — for sale (the
// purchase button with the price), owned (the select button) or active (the active panel and the
// active background). Its buttons reach the market controller.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class SceneObject;
class Text;
class UIImage;
}  // namespace engine

namespace okey {

class MarketController;

class MarketObject : public engine::Component {
  public:
    int UltimateIndex = 0;  // the deck index (DeckConditions, CurrentDeckIndex)
    int Price = 0;          // gold
    engine::Text* PurchaseAmountText = nullptr;
    engine::SceneObject* ActivePanel = nullptr;
    engine::SceneObject* SelectButtonObject = nullptr;
    engine::SceneObject* PurchaseButtonObject = nullptr;
    engine::UIImage* BackgroundRenderer = nullptr;
    engine::SpritePtr NormalSprite, ActiveSprite;
    // The market this deck belongs to (the menu's MarketCont), set when the scene is built.
    MarketController* Market = nullptr;

    void OnPurchasePressed();
    void OnSelectPressed();
    // Shows the deck's state from the profile: active, owned or for sale (with its price).
    void PrepareObject();
    void DisableSelectButton();
    void DisablePurchaseButton();
    // Owned but not active: the select button, the normal background, no active panel.
    void MakeObjectSelectableAgain();
    // Active: the active panel and background.
    void EnableActivePanel();
};

}  // namespace okey
