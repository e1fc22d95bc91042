/*
 * Asks a new player to accept the privacy policy and, optionally, to give a name.
 * PrivacyController::Start shows the screen through the _privacyScreen function while the profile
 * has no decision. BuildPrivacyScreen creates the widgets and connects them to a
 * PrivacyScreenHandler on the same panel. Accepting stores and saves the answer before the play
 * hook runs; the policy link opens the configured address and also shows it on the screen.
 */
#include "game/services/PrivacyController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/Utf8.h"
#include "game/config/DataContainer.h"
#include "game/localization/LocalizationManager.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/AnalyticsController.h"
#include "game/services/ServiceHooks.h"
#include "game/services/ServiceUi.h"

namespace okey {

void PrivacyScreenHandler::ShowPlayButton() {
    if (_playButtons) _playButtons->SetActive(true);
}

void PrivacyScreenHandler::OnPolicyAccepted() {
    // Accepting disables the button below, so a second press that still arrives does not save,
    // report or start play again.
    if (_playButton && !_playButton->interactable()) return;
    if (ProfileOwner* store = ProfileOwner::Inst()) {
        store->PlayerData().PrivacyPolicyDecided = true;
        const std::string name = _nameField ? _nameField->text() : std::string();
        // Counts code points, not bytes, so accented letters weigh the same as plain ones: "Ök"
        // counts as 2 although it takes 3 bytes in UTF-8. A name that is too short is dropped
        // without a message, and the profile keeps the one it has.
        if (engine::Utf8::CodePointCount(name) >= kMinNameLength) {
            store->PlayerData().PlayerName = name;
            engine::Log::Info("the player named themselves");
        }
        // The answer must outlive a crash in the first game.
        if (!store->Save()) engine::Log::Error("the profile could not be saved after the privacy answer");
    }
    if (AnalyticsController* a = AnalyticsController::Instance())
        a->SendDesignEvent("PrivacyPolicy:Accepted", -1.0f);
    if (_playButton) _playButton->SetInteractable(false);
    // Set before the hook is called, so that whatever the hook starts already finds the flag.
    if (DataContainer* data = DataContainer::Instance()) data->DisableNewGameButtonForFirstGame = true;
    if (ServiceHooks::OnPlayPressed) ServiceHooks::OnPlayPressed();
}

void PrivacyScreenHandler::OnPolicyWebsite() {
    const std::string url = BuildSettings::Current().Get("privacyPolicyUrl", "");
    // An empty setting skips the opener and is logged like a failed opening; the method then
    // returns below without showing an address.
    if (url.empty() || !engine::Platform::OpenURL(url))
        engine::Log::Warn("the privacy policy could not be opened");
    // The address is shown as well: the desktop's opener reports success once it has started, also
    // when no browser then comes up.
    if (!_policyAddressText || url.empty()) return;
    std::string text = LocalizationManager::GetLocalizedText("Privacy_Policy_Address",
                                                             LocalizationManager::TextType::NORMAL);
    // Only the first {0} is replaced, and a translation without one is shown unchanged. The
    // address is escaped so that characters with a meaning in rich text appear as they are.
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, engine::RichText::Escape(url));
    _policyAddressText->SetText(text);
    _policyAddressText->gameObject()->SetActive(true);
}

void PrivacyController::Start() {
    const ProfileOwner* store = ProfileOwner::Inst();
    // PrivacyPolicyDecided is stored in the profile, so the screen returns at each start until the
    // player accepts. Without a profile, a screen function or a parent, nothing is shown and no
    // event is sent.
    if (!store || store->PlayerData().PrivacyPolicyDecided || !_privacyScreen || !_privacyParent) return;
    shownScreen = &_privacyScreen(*gameObject()->scene(), *_privacyParent);
    if (AnalyticsController* a = AnalyticsController::Instance())
        a->SendDesignEvent("PrivacyPolicy:Show", -1.0f);
}

engine::SceneObject& BuildPrivacyScreen(engine::Scene& scene, engine::SceneObject& parent) {
    namespace ui = serviceui;
    engine::UIImage& panel = ui::Panel(scene, parent, "PrivacyScreen", {0, 0}, {820, 580}, ui::kPanel);
    engine::SceneObject& p = *panel.gameObject();
    auto& handler = p.AddComponent<PrivacyScreenHandler>();
    ui::Label(scene, p, "Title", {0, 226}, {700, 60}, "Privacy_Title", 40, ui::kGold).SetBold(true);
    handler._privacyText =
        ui::Label(scene, p, "PrivacyText", {0, 112}, {720, 150}, "Privacy_Text", 28, ui::kInk, true)
            .gameObject();

    // The name, asked once here (the first start); left empty, the profile keeps its name.
    ui::Label(scene, p, "NamePrompt", {-190, 4}, {380, 50}, "Name_Prompt", 24, ui::kInk);
    ui::Label(scene, p, "NameHint", {190, -42}, {340, 28}, "Name_Hint", 20, ui::kInk);
    engine::UIImage& field =
        ui::Panel(scene, p, "NameField", {190, 4}, {340, 54}, engine::Color::Rgb(250, 245, 230));
    // Builds the placeholder and the typed text with the same rectangle, size and alignment, so
    // that what the player types appears exactly where the placeholder stood. Word wrap is off to
    // keep the name on one line.
    auto makeText = [&scene, &field](const std::string& name, engine::Color color) -> engine::Text& {
        engine::RectTransform& r =
            engine::RectTransform::Create(scene, name, field.gameObject(), {0, 0}, {1, 1}, {}, {});
        r.Stretch(14, 4, 14, 4);
        auto& t = r.gameObject()->AddComponent<engine::Text>("", 26, color, engine::Text::Anchor::MiddleLeft);
        t.SetWordWrap(false);
        return t;
    };
    engine::Text& placeholder = makeText("Placeholder", engine::Color::Rgb(140, 130, 115));
    // Shows the profile's present name as the placeholder, which is the name kept if the field
    // stays empty; a profile without a name leaves it blank.
    if (const ProfileOwner* store = ProfileOwner::Inst())
        placeholder.SetText(store->PlayerData().PlayerName.value_or(""));
    engine::Text& typed = makeText("Text", engine::Color::Rgb(30, 30, 30));
    handler._nameField = &field.gameObject()->AddComponent<engine::InputField>(&typed, &placeholder, 20);

    // The captured reference is to the component itself, not to a local of this function, so the
    // callback can use it after the function has returned. The button hangs under the same panel
    // as the handler.
    ui::TextButton(
        scene, p, "PolicyLink", {0, -92}, {320, 56}, "Privacy_Policy",
        [&handler] { handler.OnPolicyWebsite(); }, ui::kButtonDark, ui::kInk);
    engine::Text& address = ui::Label(scene, p, "PolicyAddress", {0, -138}, {760, 34}, "", 20, ui::kInk);
    // Hidden and empty until OnPolicyWebsite fills in the address and activates it.
    address.gameObject()->SetActive(false);
    handler._policyAddressText = &address;
    engine::UIImage& buttons =
        ui::Panel(scene, p, "PlayButtons", {0, -212}, {300, 76}, engine::Color::Clear());
    // This panel is only an invisible holder for the button, so it must not catch pointer input
    // itself.
    buttons.SetRaycastTarget(false);
    handler._playButtons = buttons.gameObject();
    handler._playButton = &ui::TextButton(scene, *buttons.gameObject(), "Accept", {0, 0}, {280, 68}, "Accept",
                                          [&handler] { handler.OnPolicyAccepted(); });
    // Has to come after _playButtons is assigned, because ShowPlayButton does nothing while that
    // is null.
    handler.ShowPlayButton();
    return p;
}

}  // namespace okey
