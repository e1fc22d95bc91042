/*
 * Paints the two speaker pictures and assembles the table's sound button from them. The button is
 * a rounded face with an icon on top; the TableSoundSwitch component on the face receives the icon
 * and both pictures, and each press is passed on to it.
 */
#include "game/scenes/TableSoundSwitch.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/menu/TableSoundSwitch.h"

namespace okey {

using engine::Color;

// Paints a new image on every call. The box and the cone overlap by two pixels, so no gap shows
// between them.
engine::SpritePtr PaintSpeakerIcon(bool on) {
    constexpr Color ink = Color::Rgb(250, 245, 230);
    auto img = std::make_shared<engine::Image>(64, 64);
    engine::Painter p(*img);
    p.FillRect({8, 24, 12, 16}, ink);
    p.FillPolygon({{18, 24}, {34, 10}, {34, 54}, {18, 40}}, ink);
    if (on) {
        // Each wave is two strokes that meet at y = 32, the middle of the 64-pixel picture.
        p.Line({42, 24}, {46, 32}, 4, ink);
        p.Line({46, 32}, {42, 40}, 4, ink);
        p.Line({50, 16}, {57, 32}, 4, ink);
        p.Line({57, 32}, {50, 48}, 4, ink);
    } else {
        p.Line({42, 22}, {58, 42}, 5, Color::Rgb(230, 90, 80));
        p.Line({58, 22}, {42, 42}, 5, Color::Rgb(230, 90, 80));
    }
    return engine::MakeSprite(img, 100.0f);
}

TableSoundSwitch& BuildTableSoundSwitch(engine::Scene& scene, engine::SceneObject* canvas,
                                        engine::Vec2 position, engine::Vec2 size, engine::Vec2 anchor) {
    engine::RectTransform& r =
        engine::RectTransform::Create(scene, "SoundSwitch", canvas, anchor, anchor, position, size);
    auto& face = r.gameObject()->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(),
                                                               Color::Rgb(58, 96, 74));
    face.SetSliced(engine::UIImage::kRoundedRectRadius);
    // Centred on the face at 0.7 of its size, so a 60-unit button carries a 42-unit icon.
    engine::RectTransform& ir = engine::RectTransform::Create(scene, "Icon", r.gameObject(), {0.5f, 0.5f},
                                                              {0.5f, 0.5f}, {}, size * 0.7f);
    auto& icon = ir.gameObject()->AddComponent<engine::UIImage>();
    icon.SetPreserveAspect(true);
    // The icon lies over the face; as a raycast target it would catch the presses meant for the
    // button.
    icon.SetRaycastTarget(false);
    auto& manager = r.gameObject()->AddComponent<TableSoundSwitch>();
    manager.SoundImage = &icon;
    manager.EnabledSoundImage = PaintSpeakerIcon(true);
    manager.DisabledSoundImage = PaintSpeakerIcon(false);
    TableSoundSwitch* m = &manager;
    // The component and the button sit on the same object, so the captured pointer is good for as
    // long as that object lives.
    r.gameObject()->AddComponent<engine::Button>().onClick().AddListener([m] { m->OnSoundPressed(); });
    return manager;
}

}  // namespace okey
