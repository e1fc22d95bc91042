/*
 * Animates coins and a banner that already exist as children of the object. Show writes the amount
 * and reaches Play either directly or, for a hidden object, through SetActive and OnEnable. Play
 * puts everything back to its starting state, starts the tweens and schedules Deactivate, which
 * hides the object again.
 */
#include "game/flow/PotBroken.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIImage.h"

namespace okey {

namespace {

// The burst: coins leave the centre on evenly spread directions at two distances, grow in, then
// drop and fade. The directions are fixed (not drawn), so the celebration takes nothing from the
// shared random sequence that the deals depend on.
constexpr float kBurstSeconds = 0.6f;
constexpr float kFallSeconds = 1.1f;
constexpr float kFallDistance = 260.0f;
constexpr float kInnerRadius = 170.0f;
constexpr float kOuterRadius = 290.0f;
constexpr float kBannerPopSeconds = 0.45f;

}  // namespace

PotBroken::PotBroken() {
    // Invoke and CancelInvoke refer to the method by this name, so the three strings must stay the
    // same.
    RegisterInvokable("Deactivate", [this] { Deactivate(); });
}

void PotBroken::Awake() {
    Find();
}

void PotBroken::Find() {
    // Both Awake and Show call this, in either order. The flag keeps a second call from adding
    // every coin again.
    if (found) return;
    found = true;
    for (engine::Transform* child : gameObject()->transform().children()) {
        engine::SceneObject* o = child->gameObject();
        if (o->name().rfind("Coin", 0) == 0) {
            Coin c;
            c.rect = o->GetComponent<engine::RectTransform>();
            c.image = o->GetComponent<engine::UIImage>();
            if (c.rect) coins.push_back(c);
        } else if (o->name() == "Banner") {
            banner = o->GetComponent<engine::RectTransform>();
            if (engine::SceneObject* amount = o->FindChild("Amount", true, true))
                bannerText = amount->GetComponent<engine::Text>();
        }
    }
}

void PotBroken::OnEnable() {
    // Until Find has run there are no coins or banner to animate.
    if (found) Play();
}

void PotBroken::Show(std::int64_t amount) {
    Find();
    if (bannerText) bannerText->SetText("+" + std::to_string(amount));
    // Showing an object that is already shown does not call OnEnable: play again explicitly.
    if (gameObject()->activeSelf() && isActiveAndEnabled())
        Play();
    else
        gameObject()->SetActive(true);
}

void PotBroken::Deactivate() {
    gameObject()->SetActive(false);
}

void PotBroken::Play() {
    ++playCount;
    // Drops the hide still pending from an earlier burst, which would otherwise cut this one
    // short.
    CancelInvoke("Deactivate");
    const int n = static_cast<int>(coins.size());
    for (int i = 0; i < n; ++i) {
        Coin& c = coins[static_cast<size_t>(i)];
        engine::SceneObject& o = *c.rect->gameObject();
        // Old tweens must stop before the reset, or they would go on moving and fading the coin.
        engine::Tween::CancelAll(o);
        c.rect->SetAnchoredPosition({0, 0});
        o.transform().SetLocalScale(0.2f);
        if (c.image) {
            engine::Color col = c.image->color();
            col.a = 1.0f;
            c.image->SetColor(col);
        }
        // The half step centres each coin in its share of the circle: 8 coins start at 22.5
        // degrees and follow every 45.
        const float angle = 2.0f * engine::math::kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const float radius = (i % 2 == 0) ? kOuterRadius : kInnerRadius;
        // Flattens the circle to an ellipse, so an outer coin rises at most 290 * 0.7 = 203.
        const engine::Vec2 out{std::cos(angle) * radius, std::sin(angle) * radius * 0.7f};
        // Copied into locals because the callback runs after this loop has ended.
        engine::RectTransform* rect = c.rect;
        engine::UIImage* image = c.image;
        engine::Tween::Scale(o, 1.0f, kBurstSeconds * 0.6f, engine::Tween::Ease::OutBack);
        engine::Tween::Move(*rect, out, kBurstSeconds, engine::Tween::Ease::OutCubic, [rect, image, out] {
            engine::Tween::Move(*rect, {out.x, out.y - kFallDistance}, kFallSeconds,
                                engine::Tween::Ease::InQuad);
            if (image) {
                engine::Tween::Value(
                    *rect->gameObject(), 1.0f, 0.0f, kFallSeconds,
                    [image](float a) {
                        engine::Color col = image->color();
                        col.a = a;
                        image->SetColor(col);
                    },
                    engine::Tween::Ease::InQuad);
            }
        });
    }
    if (banner) {
        engine::SceneObject& b = *banner->gameObject();
        engine::Tween::CancelAll(b);
        b.transform().SetLocalScale(0.0f);
        engine::Tween::Scale(b, 1.0f, kBannerPopSeconds, engine::Tween::Ease::OutBack);
    }
    // The coins take 0.6 + 1.1 = 1.7 seconds, so they have faded out before the object hides after
    // 2.2.
    Invoke("Deactivate", kDuration);
}

}  // namespace okey
