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
    parts.screen = BuildHowToPlayScreen(scene, canvas);
    HowToPlayController* guide = parts.screen.controller;

    engine::RectTransform& r =
        engine::RectTransform::Create(scene, "HowToPlayButton", &canvas, anchor, anchor, position, size);
    engine::SceneObject& o = *r.gameObject();
    auto& face =
        o.AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), engine::Color::Rgb(58, 96, 74));
    face.SetSliced(engine::UIImage::kRoundedRectRadius);
    parts.button = &o.AddComponent<engine::Button>();
    parts.button->SetTargetGraphic(&face);
    parts.button->onClick().AddListener([guide] { guide->Open(); });
    engine::RectTransform& ir =
        engine::RectTransform::Create(scene, "Icon", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size * 0.7f);
    auto& icon =
        ir.gameObject()->AddComponent<engine::UIImage>(PaintHelpIcon(engine::Color::Rgb(250, 245, 230)));
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    // The screen draws over the button and everything else built so far.
    parts.screen.layer->SetParent(nullptr, false);
    parts.screen.layer->SetParent(&canvas, false);

    if (engine::SceneObject* controls = scene.Find("Game Controls"))
        if (auto* keys = controls->GetComponent<GameControls>()) keys->parts.guide = guide;
    return parts;
}

}  // namespace okey
