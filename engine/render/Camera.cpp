/*
 * Maps between window pixels and world units. The viewport's pixel rectangle and the effective
 * half height give one scale for both axes, and the two point conversions apply it around the
 * camera's position.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"

namespace engine {

Rect Camera::PixelRect() const {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    // Flips the bottom-left origin: in a 720-pixel window, a viewport with y 0 and height 0.25
    // starts at pixel row 540.
    return {viewport_.x * W, (1.0f - viewport_.y - viewport_.height) * H, viewport_.width * W, viewport_.height * H};
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

float Camera::EffectiveHalfHeight() const {
    float h = orthoSize_;
    // With size 5, fit width 16 and a 4:3 view, the half height grows to 6.
    if (fitWidth_ > 0) h = std::max(h, fitWidth_ * 0.5f / Aspect());
    return h;
}

float Camera::UnitsPerPixel() const {
    const Rect r = PixelRect();
    return r.height > 0 ? 2.0f * EffectiveHalfHeight() / r.height : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Rect r = PixelRect();
    const float upp = UnitsPerPixel();
    const Vec3 c = gameObject()->transform().position();
    // Subtracts because screen y grows downwards; WorldToScreenPoint must mirror this.
    return {c.x + (screen.x - r.Center().x) * upp, c.y - (screen.y - r.Center().y) * upp, 0.0f};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Rect r = PixelRect();
    const float upp = UnitsPerPixel();
    const Vec3 c = gameObject()->transform().position();
    return {r.Center().x + (world.x - c.x) / upp, r.Center().y - (world.y - c.y) / upp};
}

// A camera marked by SetMain wins even while disabled. Otherwise the lowest depth among active
// ones is taken, the first found winning ties, and null when there are none.
Camera* Camera::Main() {
    if (main_ && !Engine::IsDestroyed(main_)) return main_;
    Camera* best = nullptr;
    for (Camera* c : Engine::Get().FindObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (!best || c->depth() < best->depth()) best = c;
    }
    return best;
}

void Camera::OnDestroy() {
    if (main_ == this) main_ = nullptr;
}

}  // namespace engine
