/*
 * Switches one overlay between a running operation and its result. ShowLoadingScreen holds the
 * pointer; ShowProgressScreen swaps the icon, lets presses through and starts the timer that ends
 * in DisableScreen, while the text is set separately through ChangeProgressMessage. A result that
 * must outlast a menu rebuild waits in one process-wide slot, which the next overlay's Start
 * empties.
 */
#include "game/services/ProgressScreen.h"

#include <array>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TransparencyGroup.h"
#include "engine/ui/UIImage.h"
#include "game/localization/LocalizationManager.h"

namespace okey {
namespace {

struct PendingResult {
    int messageIndex = -1;
    std::optional<std::string> message;
    bool isSuccessful = false;
};

// The slot belongs to no component, so it outlives the overlay that filled it. It holds one
// result: a second one stored before the next Start replaces the first.
PendingResult& Pending() {
    static PendingResult pending;
    return pending;
}

}  // namespace

void ProgressScreen::ShowResultWhenRebuilt(int messageIndex, bool isSuccessful) {
    Pending() = {messageIndex, std::nullopt, isSuccessful};
}

void ProgressScreen::ShowResultWhenRebuilt(std::string message, bool isSuccessful) {
    Pending() = {-1, std::move(message), isSuccessful};
}

void ProgressScreen::Start() {
    // Taken and emptied in one step, so a later rebuild does not show the same result again.
    const PendingResult pending = std::exchange(Pending(), PendingResult{});
    if (pending.message)
        ChangeProgressMessage(*pending.message);
    else if (pending.messageIndex >= 0)
        ChangeProgressMessage(pending.messageIndex);
    else
        return;
    ShowProgressScreen(pending.isSuccessful);
}

ProgressScreen::ProgressScreen() {
    // Invoke and CancelInvoke refer to the method by this name, so the strings must stay the same.
    RegisterInvokable("DisableScreen", [this] { DisableScreen(); });
}

void ProgressScreen::ChangeProgressMessage(int messageIndex) {
    if (_progressMessages.empty()) {
        // The order must follow the Message enum, which indexes this list: LoadFailed is 5 and
        // picks the sixth key, "Load_Failed".
        static constexpr std::array<const char*, 9> kKeys{
            "Sign_In",     "Load_Cloud",  "Save_Cloud",    "Load_Cloud_Success", "Save_Cloud_Success",
            "Load_Failed", "Save_Failed", "Sign_Complete", "Sign_Failed"};
        for (const char* key : kKeys)
            _progressMessages.push_back(
                LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL));
        ++lookups_;
    }
    // An index outside the list leaves the previous text standing.
    if (messageIndex < 0 || messageIndex >= static_cast<int>(_progressMessages.size())) return;
    ChangeProgressMessage(_progressMessages[static_cast<size_t>(messageIndex)]);
}

void ProgressScreen::ChangeProgressMessage(const std::string& message) {
    if (ProgressMessage) ProgressMessage->SetText(message);
}

void ProgressScreen::ShowLoadingScreen() {
    // A result shown a moment ago must not hide the overlay of the operation that follows it.
    CancelInvoke("DisableScreen");
    if (SuccessIcon) SuccessIcon->SetActive(false);
    if (FailedIcon) FailedIcon->SetActive(false);
    if (LoadingIcon) LoadingIcon->SetActive(true);
    HoldInput(true);
    if (Overlay) Overlay->SetActive(true);
}

void ProgressScreen::HoldInput(bool hold) {
    if (!Overlay) return;
    auto* group = Overlay->GetComponent<engine::TransparencyGroup>();
    if (!group) group = &Overlay->AddComponent<engine::TransparencyGroup>();
    group->SetBlocksRaycasts(hold);
    // The dim layer darkens the menu only while it holds the pointer.
    if (auto* dim = Overlay->GetComponent<engine::UIImage>()) {
        // Remembered before the alpha is first set to 0; reading the colour again later could give
        // the transparent one, and the dimming would not come back.
        if (!dimColor_) dimColor_ = dim->color();
        engine::Color c = *dimColor_;
        if (!hold) c.a = 0;
        dim->SetColor(c);
    }
}

bool ProgressScreen::HoldsInput() const {
    const auto* group = Overlay ? Overlay->GetComponent<engine::TransparencyGroup>() : nullptr;
    // An overlay that has no group yet counts as holding the pointer.
    return IsShown() && (!group || group->blocksRaycasts());
}

void ProgressScreen::ShowProgressScreen(bool isSuccessful) {
    // Drops the timer of an earlier result. If a second result came 1.5 seconds after the first,
    // the old timer would hide it after 0.5 seconds; this way it stays for its full 2.
    CancelInvoke("DisableScreen");
    if (LoadingIcon) LoadingIcon->SetActive(false);
    if (SuccessIcon) SuccessIcon->SetActive(isSuccessful);
    if (FailedIcon) FailedIcon->SetActive(!isSuccessful);
    // A result is only told: the menu behind it takes the pointer at once.
    HoldInput(false);
    if (Overlay) Overlay->SetActive(true);
    Invoke("DisableScreen", kResultSeconds);
}

void ProgressScreen::DisableScreen() {
    if (Overlay) Overlay->SetActive(false);
}

bool ProgressScreen::IsShown() const {
    return Overlay && Overlay->activeSelf();
}

}  // namespace okey
