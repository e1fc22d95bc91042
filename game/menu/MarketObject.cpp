/*
 * Shows one deck card in its current state and passes its button presses to the market with the
 * deck index. PrepareObject works out the state from the profile; the smaller methods each touch
 * only some of the parts, so a later change of state takes a pair of calls, such as
 * DisableSelectButton and then EnableActivePanel.
 */
#include "game/menu/MarketObject.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/economy/GoldFormatter.h"
#include "game/menu/MarketController.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileOwner.h"

namespace okey {
namespace {

void Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

void MarketObject::OnPurchasePressed() {
    if (Market) Market->OnProductPurchasePressed(UltimateIndex);
}

void MarketObject::OnSelectPressed() {
    if (Market) Market->OnProductSelected(UltimateIndex);
}

void MarketObject::PrepareObject() {
    ProfileOwner* store = ProfileOwner::Inst();
    if (!store) return;
    PlayerSaveData& profile = store->PlayerData();
    profile.CompleteDeckConditions();
    const std::vector<bool>& owned = *profile.DeckConditions;
    // Everything is hidden first, so the branch taken below leaves just one of the three parts
    // visible.
    Show(ActivePanel, false);
    Show(SelectButtonObject, false);
    Show(PurchaseButtonObject, false);
    // Tested before ownership, so the active deck never shows a button here, whatever its flag
    // says.
    if (profile.CurrentDeckIndex == UltimateIndex) {
        EnableActivePanel();
    } else if (UltimateIndex >= 0 && UltimateIndex < static_cast<int>(owned.size()) &&
               owned[static_cast<size_t>(UltimateIndex)]) {
        MakeObjectSelectableAgain();
    } else {
        if (PurchaseAmountText) PurchaseAmountText->SetText("<sprite=0>" + GoldFormatter::FormatGold(Price));
        Show(PurchaseButtonObject, true);
    }
}

void MarketObject::DisableSelectButton() {
    Show(SelectButtonObject, false);
}

void MarketObject::DisablePurchaseButton() {
    Show(PurchaseButtonObject, false);
}

void MarketObject::MakeObjectSelectableAgain() {
    Show(ActivePanel, false);
    if (BackgroundRenderer) BackgroundRenderer->SetSprite(NormalSprite);
    Show(SelectButtonObject, true);
}

// Leaves both buttons as they are; the caller hides the one that was pressed.
void MarketObject::EnableActivePanel() {
    Show(ActivePanel, true);
    if (BackgroundRenderer) BackgroundRenderer->SetSprite(ActiveSprite);
}

}  // namespace okey
