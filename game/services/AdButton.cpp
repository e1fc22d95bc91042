/*
 * Keeps the two labels of a watch-and-earn button in step with its state: one names the gold to be
 * earned, the other says why the button cannot be pressed. BuildWatchEarnButton makes the button
 * and both labels and enters them in the controller's lists. OnButtonInteractableChanged swaps the
 * labels, and Update rewords the disabled one when the advert refusal changes.
 */
#include "game/services/AdButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/economy/GoldFormatter.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/AdController.h"
#include "game/services/AdRewardController.h"
#include "game/services/ServiceUi.h"

namespace okey {

// The amount is read again each time the button becomes ready, so it follows the profile.
void AdButton::OnButtonInteractableChanged(bool interactable) {
    if (InteractableText) InteractableText->SetActive(interactable);
    if (DisabledText) DisabledText->SetActive(!interactable);
    if (interactable) RefreshAmount();
}

void AdButton::Update() {
    const AdController* ads = AdController::Instance();
    const bool off = ads && ads->AdvertsRefused();
    // The text is set only on a change, not every frame. showsOff_ moves only once a label was
    // found, so a failed attempt is repeated on the next frame.
    if (off == showsOff_ || !DisabledText) return;
    if (auto* label = DisabledText->GetComponent<engine::Text>()) {
        label->SetText(serviceui::Text(off ? "Watch_Earn_Off" : "Watch_Earn_Loading"));
        showsOff_ = off;
    }
}

void AdButton::RefreshAmount() {
    engine::Text* label = InteractableText ? InteractableText->GetComponent<engine::Text>() : nullptr;
    ProfileOwner* store = ProfileOwner::Inst();
    if (!label || !store) return;
    std::string text = serviceui::Text("Watch_Earn_Button");
    const std::string gold = GoldFormatter::FormatGold(store->PlayerData().WatchAdReward);
    // With a gold text of "500", "Earn {0}" becomes "Earn 500"; a translation without the
    // placeholder gets the amount appended after a space.
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, gold);
    else
        text += " " + gold;
    label->SetText(text);
}

// Without a controller the button is still built, but stays disabled here and a press does
// nothing. A given controller must outlive the button, whose press handler holds its pointer.
AdButton& BuildWatchEarnButton(engine::Scene& scene, engine::SceneObject& parent, engine::Vec2 pos,
                               engine::Vec2 size, AdRewardController* controller) {
    engine::Button& button =
        serviceui::TextButton(scene, parent, "WatchEarnButton", pos, size, "", [controller] {
            if (controller) controller->WatchEarn();
        });
    engine::SceneObject& o = *button.gameObject();
    // The face's own label becomes the ready look; a second label is the loading look.
    engine::SceneObject* ready = o.FindChild("Text", false, true);
    engine::Text& loading = serviceui::Label(scene, o, "DisabledText", {0, 0}, {size.x - 12, size.y - 6},
                                             "Watch_Earn_Loading", size.y * 0.4f, serviceui::kButtonInk);
    loading.SetBold(true);
    auto& script = o.AddComponent<AdButton>();
    script.InteractableText = ready;
    script.DisabledText = loading.gameObject();
    button.SetInteractable(false);
    // Called by hand to set the first look, since the controller learns of the script only below.
    script.OnButtonInteractableChanged(false);
    if (controller) {
        controller->AdButtons.push_back(&button);
        controller->AdButtonScripts.push_back(&script);
    }
    return script;
}

}  // namespace okey
