/*
 * Turns presses on the deck cards into changes of the profile and keeps the owned decks ahead of
 * those for sale. Buying takes two calls: OnProductPurchasePressed checks the gold and keeps the
 * index in _purchaseProductID, then OnPurchaseSuccesfull takes that index, pays and lets
 * SwitchProduct make the deck active. Start has to run before ReorderMarketObjects can move a
 * card, since it records the rects and slot positions used there. Profile and Deck return null
 * when there is nothing to work on, and the handlers then end early.
 */
#include "game/menu/MarketController.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/GoldFormatter.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/MarketObject.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/AnalyticsController.h"

namespace okey {
namespace {

void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

void Save() {
    if (ProfileOwner* store = ProfileOwner::Inst()) store->Save();
}

// "{0}" of a language text replaced by value.
std::string Format(std::string text, const std::string& value) {
    // Only the first placeholder is replaced; 3 is the length of "{0}". A text without it comes
    // back unchanged.
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

PlayerSaveData* MarketController::Profile() const {
    ProfileOwner* store = ProfileOwner::Inst();
    if (!store) {
        engine::Log::Warn("market: there is no profile store");
        return nullptr;
    }
    // ReorderMarketObjects and OnPurchaseSuccesfull dereference DeckConditions without testing it,
    // so the ownership list is completed before the profile is handed out.
    store->PlayerData().CompleteDeckConditions();
    return &store->PlayerData();
}

MarketObject* MarketController::Deck(int index) const {
    // A negative index ends here too, so confirming while _purchaseProductID is -1 only logs a
    // warning.
    if (index < 0 || index >= static_cast<int>(DiceObjects.size()) ||
        !DiceObjects[static_cast<size_t>(index)]) {
        engine::Log::Warn("market: deck {} is not in the market", index);
        return nullptr;
    }
    return DiceObjects[static_cast<size_t>(index)];
}

void MarketController::RefreshGold() const {
    if (const PlayerSaveData* profile = Profile(); profile && GoldText)
        GoldText->SetText(GoldFormatter::FormatGold(profile->CurrentGold) + "<sprite=0>");
}

void MarketController::OnEnable() {
    RefreshGold();
}

void MarketController::Start() {
    DiceObjectRects.clear();
    ObjectsInitialTransforms.clear();
    // A missing deck still adds an entry to both lists, which keeps DiceObjectRects[i] in step
    // with deck i. The positions must be read before the first reorder, while each card still
    // stands where the scene put it.
    for (MarketObject* deck : DiceObjects) {
        engine::RectTransform* rect = deck ? deck->GetComponent<engine::RectTransform>() : nullptr;
        DiceObjectRects.push_back(rect);
        ObjectsInitialTransforms.push_back(rect ? rect->anchoredPosition() : engine::Vec2{});
        if (deck) deck->PrepareObject();
    }
    _purchaseSound = GetComponent<engine::AudioSource>();
    ReorderMarketObjects();
}

void MarketController::ReorderMarketObjects() {
    const PlayerSaveData* profile = Profile();
    if (!profile) return;
    const std::vector<bool>& owned = *profile->DeckConditions;
    // The active deck counts as owned even when its flag in DeckConditions is false or lies past
    // the end of the list.
    const auto isOwned = [&](int i) {
        return i == profile->CurrentDeckIndex ||
               (i >= 0 && i < static_cast<int>(owned.size()) && owned[static_cast<size_t>(i)]);
    };
    size_t slot = 0;
    // The first pass places the owned decks and the second the rest, with slot running on across
    // both. With the order 0, 1, 2, 3, 4 and decks 0 and 3 owned, slots 0 to 4 receive decks 0, 3,
    // 1, 2, 4.
    for (bool ownedPass : {true, false}) {
        for (MarketObject* deck : DiceObjectsSorted) {
            if (!deck || isOwned(deck->UltimateIndex) != ownedPass) continue;
            const int i = deck->UltimateIndex;
            // A skipped deck does not use up a slot, so the cards after it close the gap. The rect
            // is looked up by deck index, not by place in the sorted list.
            if (i < 0 || i >= static_cast<int>(DiceObjectRects.size()) ||
                slot >= ObjectsInitialTransforms.size())
                continue;
            if (engine::RectTransform* rect = DiceObjectRects[static_cast<size_t>(i)])
                rect->SetAnchoredPosition(ObjectsInitialTransforms[slot]);
            ++slot;
        }
    }
}

void MarketController::OnProductPurchasePressed(int productIndex) {
    PlayerSaveData* profile = Profile();
    MarketObject* deck = Deck(productIndex);
    if (!profile || !deck) return;
    // Gold equal to the price is enough: 2500 buys a deck for 2500, 2499 opens the failure pop-up
    // and leaves no new purchase pending.
    if (profile->CurrentGold < deck->Price) {
        Show(PurchaseFailedPopUp, true);
        return;
    }
    _purchaseProductID = productIndex;
    if (PurchaseText)
        PurchaseText->SetText(Format(
            LocalizationManager::GetLocalizedText("Purchase_Confirm", LocalizationManager::TextType::NORMAL),
            GoldFormatter::FormatGold(deck->Price)));
    Show(PurchaseConfirmPopUp, true);
}

void MarketController::OnPurchaseSuccesfull() {
    PlayerSaveData* profile = Profile();
    MarketObject* deck = Deck(_purchaseProductID);
    if (!profile || !deck) return;
    // The index is copied and the pending one cleared before anything is paid, so a second
    // confirmation finds -1 and cannot charge again.
    const int id = _purchaseProductID;
    _purchaseProductID = -1;
    // The gold may have changed since the purchase button was pressed (a gift, another purchase):
    // it is tested again so that it never goes below zero.
    if (profile->CurrentGold < deck->Price) {
        Show(PurchaseConfirmPopUp, false);
        Show(PurchaseFailedPopUp, true);
        return;
    }
    if (profile->Sounds && _purchaseSound) _purchaseSound->Play();
    profile->CurrentGold -= deck->Price;
    (*profile->DeckConditions)[static_cast<size_t>(id)] = true;
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->SendDesignEvent("Deck_Purchased:" + std::to_string(id), -1);
        analytics->SendResourcesEvent(AnalyticsController::ResourceFlow::Sink, "Gold",
                                      static_cast<float>(deck->Price), "Deck", "Deck_" + std::to_string(id));
    }
    // SwitchProduct leaves the purchase button alone, so it is hidden here; otherwise it would
    // stay visible on the active card.
    deck->DisablePurchaseButton();
    SwitchProduct(id);
    // Saving after SwitchProduct puts the lower gold, the new ownership and the new active deck
    // into the same save.
    Save();
    if (UpdateGoldText) UpdateGoldText();
    RefreshGold();
    // Needs the new ownership flag: with only deck 0 owned and the order 0 to 4, buying deck 3
    // moves it from slot 3 to slot 1.
    ReorderMarketObjects();
}

void MarketController::OnProductSelected(int productIndex) {
    PlayerSaveData* profile = Profile();
    MarketObject* deck = Deck(productIndex);
    if (!profile || !deck) return;
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SendDesignEvent("Deck_Selected:" + std::to_string(productIndex), -1);
    // EnableActivePanel does not hide the select button, so that happens here. The cards are not
    // reordered, because selecting changes no entry of DeckConditions.
    deck->DisableSelectButton();
    SwitchProduct(productIndex);
    Save();
}

void MarketController::SwitchProduct(int newProductIndex) {
    PlayerSaveData* profile = Profile();
    MarketObject* next = Deck(newProductIndex);
    if (!profile || !next) return;
    // The previous card is reset while CurrentDeckIndex still names it. Without the comparison,
    // choosing the active deck again would bring back its select button. A previous deck that is
    // not in the market is only logged, and the switch goes on.
    if (profile->CurrentDeckIndex != newProductIndex)
        if (MarketObject* previous = Deck(profile->CurrentDeckIndex)) previous->MakeObjectSelectableAgain();
    profile->CurrentDeckIndex = newProductIndex;
    next->EnableActivePanel();
}

}  // namespace okey
