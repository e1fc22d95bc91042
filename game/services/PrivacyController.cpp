#include "game/services/PrivacyController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/config/DataContainer.h"
#include "game/localization/LocalizationManager.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/UltimateScript.h"
#include "game/services/AnalyticsController.h"
#include "game/services/ServiceHooks.h"
#include "game/services/ServiceUi.h"

namespace okey {

void PrivacyScreenHandler::ShowPlayButton() {
    if (_playButtons) _playButtons->SetActive(true);
}

void PrivacyScreenHandler::OnPolicyAccepted() {
    if (_playButton && !_playButton->interactable()) return;
    if (UltimateScript* store = UltimateScript::Inst()) {
        store->PlayerData().PrivacyPolicyDecided = true;
        // The answer must outlive a crash in the first game.
        if (!store->Save()) engine::Log::Error("the profile could not be saved after the privacy answer");
    }
    if (AnalyticsController* a = AnalyticsController::Instance())
        a->SendDesignEvent("PrivacyPolicy:Accepted", -1.0f);
    if (_playButton) _playButton->SetInteractable(false);
    if (DataContainer* data = DataContainer::Instance()) data->DisableNewGameButtonForFirstGame = true;
    if (ServiceHooks::OnPlayPressed) ServiceHooks::OnPlayPressed();
}

void PrivacyScreenHandler::OnPolicyWebsite() {
    const std::string url = BuildSettings::Current().Get("privacyPolicyUrl", "");
    if (!url.empty() && engine::Platform::OpenURL(url)) return;
    engine::Log::Warn("the privacy policy could not be opened");
    if (!_policyAddressText || url.empty()) return;
    std::string text = LocalizationManager::GetLocalizedText("Privacy_Policy_Address",
                                                             LocalizationManager::TextType::NORMAL);
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, engine::RichText::Escape(url));
    _policyAddressText->SetText(text);
    _policyAddressText->gameObject()->SetActive(true);
}

void PrivacyController::Start() {
    const UltimateScript* store = UltimateScript::Inst();
    if (!store || store->PlayerData().PrivacyPolicyDecided || !_privacyScreen || !_privacyParent) return;
    shownScreen = &_privacyScreen(*gameObject()->scene(), *_privacyParent);
    if (AnalyticsController* a = AnalyticsController::Instance())
        a->SendDesignEvent("PrivacyPolicy:Show", -1.0f);
}

engine::SceneObject& BuildPrivacyScreen(engine::Scene& scene, engine::SceneObject& parent) {
    namespace ui = serviceui;
    engine::UIImage& panel = ui::Panel(scene, parent, "PrivacyScreen", {0, 0}, {820, 480}, ui::kPanel);
    engine::SceneObject& p = *panel.gameObject();
    auto& handler = p.AddComponent<PrivacyScreenHandler>();
    ui::Label(scene, p, "Title", {0, 170}, {700, 60}, "Privacy_Title", 40, ui::kGold).SetBold(true);
    handler._privacyText =
        ui::Label(scene, p, "PrivacyText", {0, 50}, {720, 150}, "Privacy_Text", 28, ui::kInk, true)
            .gameObject();
    ui::TextButton(
        scene, p, "PolicyLink", {0, -60}, {320, 56}, "Privacy_Policy",
        [&handler] { handler.OnPolicyWebsite(); }, ui::kButtonDark, ui::kInk);
    engine::Text& address = ui::Label(scene, p, "PolicyAddress", {0, -106}, {760, 34}, "", 20, ui::kInk);
    address.gameObject()->SetActive(false);
    handler._policyAddressText = &address;
    engine::UIImage& buttons =
        ui::Panel(scene, p, "PlayButtons", {0, -160}, {300, 76}, engine::Color::Clear());
    buttons.SetRaycastTarget(false);
    handler._playButtons = buttons.gameObject();
    handler._playButton = &ui::TextButton(scene, *buttons.gameObject(), "Accept", {0, 0}, {280, 68}, "Accept",
                                          [&handler] { handler.OnPolicyAccepted(); });
    handler.ShowPlayButton();
    return p;
}

}  // namespace okey
