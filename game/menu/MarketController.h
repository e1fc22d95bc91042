#pragma once
// The deck market: five decks bought with gold, one of them active. Owned decks are listed first,
// in the preferred order, then the decks for sale in the same order. Buying asks for confirmation
// and makes the bought deck the active one; selecting switches the active deck. The gold is
// tested when the purchase button is pressed and again at confirmation, so it never goes below
// zero. The profile is saved after every purchase and selection.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace okey {

class MarketObject;
class PlayerSaveData;

class MarketController : public engine::Component {
  public:
    std::vector<MarketObject*> DiceObjects;        // entry i: the deck with UltimateIndex i
    std::vector<MarketObject*> DiceObjectsSorted;  // the preferred listing order
    std::vector<engine::RectTransform*> DiceObjectRects;
    std::vector<engine::Vec2> ObjectsInitialTransforms;  // the list's slot positions
    engine::SceneObject* PurchaseFailedPopUp = nullptr;
    engine::SceneObject* PurchaseConfirmPopUp = nullptr;
    engine::Text* GoldText = nullptr;
    engine::Text* PurchaseText = nullptr;

    // The menu header's gold (MainMenuController::UpdateGoldText), refreshed after a purchase.
    std::function<void()> UpdateGoldText;

    // Each time the panel is shown: the user's gold.
    void OnEnable() override;
    // Slots from the decks' positions, every deck's state, the listing order.
    void Start() override;

    void OnProductPurchasePressed(int productIndex);
    // The confirm pop-up's accept action.
    void OnPurchaseSuccesfull();
    void OnProductSelected(int productIndex);
    void SwitchProduct(int newProductIndex);
    void ReorderMarketObjects();

  private:
    PlayerSaveData* Profile() const;
    MarketObject* Deck(int index) const;
    void RefreshGold() const;

    engine::AudioSource* _purchaseSound = nullptr;
    int _purchaseProductID = -1;
};

}  // namespace okey
