#include "game/flow/PopUpMessage.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/TransparencyGroup.h"

namespace okey {

void PopUpMessage::Awake() {
    group = GetComponent<engine::TransparencyGroup>();
    messageText = gameObject()->GetComponentInChildren<engine::Text>(true);
    if (group) {
        // A message never stands in the way of a touch on the table.
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
    }
    UpdateVisibilityAlpha(0.0f);
}

void PopUpMessage::DisplayMessage(const std::string& message) {
    if (animation != 0) StopTask(animation);
    animation = 0;
    if (messageText) messageText->SetText(message);
    // A box on a hidden object cannot run its fade; it keeps the text and stays invisible.
    if (!isActiveAndEnabled()) {
        UpdateVisibilityAlpha(0.0f);
        return;
    }
    animation = StartTask(Animate());
}

void PopUpMessage::UpdateVisibilityAlpha(float alpha) {
    if (group) group->SetAlpha(alpha);
}

float PopUpMessage::Alpha() const {
    return group ? group->alpha() : 0.0f;
}

std::string PopUpMessage::Message() const {
    return messageText ? messageText->text() : std::string();
}

bool PopUpMessage::Animating() const {
    return animation != 0 && IsTaskRunning(animation);
}

engine::FrameTask PopUpMessage::Animate() {
    using engine::Time;
    namespace Wait = engine::Wait;
    UpdateVisibilityAlpha(0.0f);
    co_await Wait::EndOfFrame();

    float elapsed = 0.0f;
    while (elapsed < fadeInDuration) {
        elapsed += Time::deltaTime();
        UpdateVisibilityAlpha(engine::math::Clamp01(elapsed / fadeInDuration));
        co_await Wait::EndOfFrame();
    }
    UpdateVisibilityAlpha(1.0f);
    co_await Wait::Seconds(displayDuration);

    elapsed = 0.0f;
    while (elapsed < fadeOutDuration) {
        elapsed += Time::deltaTime();
        UpdateVisibilityAlpha(1.0f - engine::math::Clamp01(elapsed / fadeOutDuration));
        co_await Wait::EndOfFrame();
    }
    // Also when there is no fade-out time: the box ends invisible.
    UpdateVisibilityAlpha(0.0f);
    animation = 0;
}

}  // namespace okey
