// Scene 0: the game's title on dark green, over three tiles reading "1 0 1", until SplashScreen
// hands over to the menu one second later.
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/scenes/SceneRegistry.h"
#include "game/scenes/SplashScreen.h"
#include "game/services/ProcessServices.h"

namespace okey {
namespace {

// Layout of the splash, in world units (the camera shows 10 units from top to bottom).
constexpr float kTitleY = 2.2f;
constexpr float kTitleSize = 1.3f;
constexpr float kTilesY = -0.6f;
constexpr float kTileSpacing = 1.45f;
// At this scale the 124 x 164 pixel picture measures 1.24 x 1.64 units, so tiles 1.45 units apart
// leave a gap of 0.21 between their pictures.
constexpr float kTilePixelsPerUnit = 100.0f;

// Paints from back to front, so the order of the calls matters: the face covers most of the
// shadow, which shows only where it is offset by 4 and 6 pixels. The shadow ends at 122 x 162,
// just inside the picture.
engine::SpritePtr TileFace(const std::string& number, engine::Color ink) {
    using engine::Color;
    auto img = std::make_shared<engine::Image>(124, 164);
    engine::Painter p(*img);
    p.FillRoundedRect({6, 8, 116, 154}, 14, Color{0, 0, 0, 0.35f});  // shadow
    p.FillRoundedRectGradient({2, 2, 116, 154}, 14, Color::Rgb(255, 250, 236), Color::Rgb(226, 214, 188));
    p.StrokeRoundedRect({2, 2, 116, 154}, 14, 2, Color::Rgb(170, 150, 120));
    p.TextCentered(number, {2, 8, 116, 100}, 76, ink, true);
    p.FillCircle({60, 128}, 9, ink);
    return engine::MakeSprite(img, kTilePixelsPerUnit);
}

}  // namespace

void BuildSplashScene(engine::Scene& scene) {
    using engine::Color;
    AddProcessServices(scene, /*startAdverts=*/false);
    // The camera stands back at z -10, looking at the title and tiles, which lie at z 0. Its 5 is
    // half of the 10 units visible from top to bottom.
    auto& camObj = scene.Create("Main Camera", nullptr, {0, 0, -10});
    auto& cam = camObj.AddComponent<engine::Camera>(5.0f, 12.0f);
    cam.SetBackgroundColor(Color::Rgb(10, 46, 30));
    cam.SetMain();

    auto& title = scene.Create("Title", nullptr, {0, kTitleY, 0});
    auto& text = title.AddComponent<engine::WorldText>("Okey 101", kTitleSize, Color::Rgb(250, 240, 210));
    text.SetBold(true);

    const struct {
        const char* number;
        Color ink;
    } tiles[] = {
        {"1", Color::Rgb(200, 40, 40)}, {"0", Color::Rgb(30, 30, 30)}, {"1", Color::Rgb(30, 80, 190)}};
    // Taking 1 from i centres the row on the title: x is -1.45, 0 and 1.45.
    for (int i = 0; i < 3; ++i) {
        auto& t = scene.Create("Tile" + std::to_string(i), nullptr, {(i - 1) * kTileSpacing, kTilesY, 0});
        t.AddComponent<engine::SpriteRenderer>(TileFace(tiles[i].number, tiles[i].ink), i);
    }

    // Its Start schedules the move to the menu, so the builder needs no timer.
    scene.Create("SplashScreen").AddComponent<SplashScreen>();
}

}  // namespace okey
