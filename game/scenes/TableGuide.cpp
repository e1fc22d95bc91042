/*
 * Builds the table's help button at once and leaves the guide screen to the button's click
 * listener. The listener and the returned parts share one HowToPlayParts, so when the first press
 * fills it in, the caller sees the finished screen through its own copy of the parts.
 */
#include "game/scenes/TableGuide.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/scenes/GameControls.h"

namespace okey {

TableGuideParts AddTableGuide(engine::Scene& scene, engine::SceneObject& canvas, engine::Vec2 position,
                              engine::Vec2 size, engine::Vec2 anchor) {
    TableGuideParts parts;
    engine::RectTransform& r =
        engine::RectTransform::Create(scene, "HowToPlayButton", &canvas, anchor, anchor, position, size);
    engine::SceneObject& o = *r.gameObject();
    auto& face =
        o.AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), engine::Color::Rgb(58, 96, 74));
    face.SetSliced(engine::UIImage::kRoundedRectRadius);
    parts.button = &o.AddComponent<engine::Button>();
    parts.button->SetTargetGraphic(&face);
    // The first press builds the screen over everything on the canvas, and hands the table's keys
    // to it while it is open.
    std::shared_ptr<HowToPlayParts> screen = parts.screen;
    // Scene and canvas are held as plain pointers, so both must still exist whenever the button is
    // pressed.
    parts.button->onClick().AddListener([screen, scene = &scene, canvas = &canvas] {
        // The controller doubles as the mark that the screen is built; later presses only open it
        // again.
        if (!screen->controller) {
            *screen = BuildHowToPlayScreen(*scene, *canvas);
            // Without a "Game Controls" object the guide still opens, but no keys are handed over.
            if (engine::SceneObject* controls = scene->Find("Game Controls"))
                if (auto* keys = controls->GetComponent<GameControls>())
                    keys->parts.guide = screen->controller;
        }
        screen->controller->Open();
    });
    engine::RectTransform& ir =
        engine::RectTransform::Create(scene, "Icon", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size * 0.7f);
    auto& icon =
        ir.gameObject()->AddComponent<engine::UIImage>(PaintHelpIcon(engine::Color::Rgb(250, 245, 230)));
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    return parts;
}

}  // namespace okey
