// Scene 1 as a shell: the title and a "Play" button that loads the game scene. The real menu
// (rooms, bets, profile header) replaces this file.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/scenes/SceneRegistry.h"

namespace okey {
namespace {

constexpr float kTitleY = 2.0f;
constexpr float kTitleSize = 1.2f;
constexpr float kButtonY = -1.2f;
constexpr engine::Vec2 kButtonSize{3.6f, 1.2f};
constexpr float kPixelsPerUnit = 100.0f;

// A world-space button: a press and a release both on its collider load the game scene.
class PlayButton : public engine::Component {
  public:
    void Update() override {
        using engine::Input;
        if (Input::PointerOverUI()) return;
        if (Input::GetPointerDown()) {
            pressed_ = Hit();
            Tint(pressed_ ? 0.8f : 1.0f);
        }
        if (Input::GetPointerUp()) {
            const bool activate = pressed_ && Hit();
            pressed_ = false;
            Tint(1.0f);
            if (activate) engine::Engine::Get().LoadScene(SceneIndex::Game);
        }
    }

  private:
    bool Hit() const {
        const engine::Camera* cam = engine::Camera::Main();
        if (!cam) return false;
        const engine::Vec3 w = cam->ScreenToWorldPoint(engine::Input::pointerPosition());
        const engine::BoxCollider* hit = engine::Physics::HitTest(w.xy(), engine::Layers::Everything);
        return hit && hit->gameObject() == gameObject();
    }
    void Tint(float k) {
        if (auto* r = GetComponent<engine::SpriteRenderer>()) r->SetColor({k, k, k, 1});
    }
    bool pressed_ = false;
};

engine::SpritePtr ButtonFace() {
    using engine::Color;
    const int w = static_cast<int>(kButtonSize.x * kPixelsPerUnit),
              h = static_cast<int>(kButtonSize.y * kPixelsPerUnit);
    auto img = std::make_shared<engine::Image>(w, h);
    engine::Painter p(*img);
    const float r = h * 0.45f;
    p.FillRoundedRectGradient({2, 2, w - 4.0f, h - 4.0f}, r, Color::Rgb(255, 200, 70),
                              Color::Rgb(214, 130, 20));
    p.StrokeRoundedRect({3, 3, w - 6.0f, h - 6.0f}, r, 3, Color::Rgb(140, 80, 10));
    return engine::MakeSprite(img, kPixelsPerUnit);
}

}  // namespace

void BuildMenuScene(engine::Scene& scene) {
    using engine::Color;
    auto& camObj = scene.Create("Main Camera", nullptr, {0, 0, -10});
    auto& cam = camObj.AddComponent<engine::Camera>(5.0f, 12.0f);
    cam.SetBackgroundColor(Color::Rgb(18, 70, 44));
    cam.SetMain();

    auto& title = scene.Create("Title", nullptr, {0, kTitleY, 0});
    title.AddComponent<engine::WorldText>("Okey 101", kTitleSize, Color::Rgb(250, 240, 210)).SetBold(true);

    auto& button = scene.Create("PlayButton", nullptr, {0, kButtonY, 0});
    button.AddComponent<engine::SpriteRenderer>(ButtonFace(), 0);
    button.AddComponent<engine::BoxCollider>(kButtonSize);
    button.AddComponent<PlayButton>();
    auto& label = scene.Create("Text", &button, {0, 0, 0});
    label.AddComponent<engine::WorldText>("Play", 0.6f, Color::Rgb(60, 30, 0), engine::TextAlign::Center, 1)
        .SetBold(true);
}

}  // namespace okey
