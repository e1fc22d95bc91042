#include "game/flow/PopUpMessage.h"

#include <algorithm>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TransparencyGroup.h"
#include "game/model/Table.h"

namespace okey {

namespace {

// The box's height over one free row, when no two are left.
constexpr float kOneRowHeight = 36.0f;
// Canvas units kept between the box and the table's bottom edge when it goes under the table.
constexpr float kUnderTableGap = 4.0f;

}  // namespace

void PopUpMessage::Awake() {
    group = GetComponent<engine::TransparencyGroup>();
    rect = GetComponent<engine::RectTransform>();
    if (rect) {
        homePosition = rect->anchoredPosition();
        homeSize = rect->sizeDelta();
    }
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

void PopUpMessage::DisplayMessage(const std::string& message, const Table* keepClearOf) {
    Place(keepClearOf);
    DisplayMessage(message);
}

void PopUpMessage::Place(const Table* table) {
    if (!rect) return;
    rect->SetAnchoredPosition(homePosition);
    rect->SetSizeDelta(homeSize);
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Canvas* canvas = engine::Canvas::Of(gameObject());
    if (!table || !camera || !canvas) return;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const auto canvasY = [&](float worldY) {
        return engine::ScreenLayout::WorldToCanvas({0, worldY}, *camera, *canvas, w, h).y;
    };
    if (const std::optional<float> two = table->EmptyBandY(2)) {
        rect->SetAnchoredPosition({homePosition.x, canvasY(*two)});
        return;
    }
    if (const std::optional<float> one = table->EmptyBandY(1)) {
        rect->SetAnchoredPosition({homePosition.x, canvasY(*one)});
        rect->SetSizeDelta({homeSize.x, std::min(homeSize.y, kOneRowHeight)});
        return;
    }
    // The table is full: under its bottom edge, over the strip before the stock.
    const engine::Transform& t = table->gameObject()->transform();
    const engine::BoxCollider* box = table->Collider();
    const float bottom = t.position().y - (box ? box->size().y * 0.5f : 0.0f);
    rect->SetSizeDelta({homeSize.x, std::min(homeSize.y, kOneRowHeight)});
    rect->SetAnchoredPosition({homePosition.x, canvasY(bottom) - kUnderTableGap - kOneRowHeight * 0.5f});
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
