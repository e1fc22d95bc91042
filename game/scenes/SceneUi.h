#pragma once
// The UI building blocks the scene builders share: a fixed-size rectangle placed at a point of its
// parent (anchor fractions of the parent), a rounded panel and a picture. Each scene keeps its own
// default anchor (the menu lays out from the centre, the table from the bottom-left corner) and adds
// its own labels and buttons on top.
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"

namespace okey {

template <engine::Vec2 kDefaultAnchor>
class SceneUi {
  public:
    explicit SceneUi(engine::Scene& scene) : scene_(scene) {}

    engine::RectTransform& Rect(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                                engine::Vec2 size, engine::Vec2 anchor = kDefaultAnchor,
                                engine::Vec2 pivot = {0.5f, 0.5f}) {
        return engine::RectTransform::Create(scene_, name, parent, anchor, anchor, pos, size, pivot);
    }
    engine::UIImage& Panel(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, engine::Color color, engine::Vec2 anchor = kDefaultAnchor) {
        engine::RectTransform& r = Rect(name, parent, pos, size, anchor);
        auto& image =
            r.gameObject()->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), color);
        image.SetSliced(engine::UIImage::kRoundedRectRadius);
        return image;
    }
    // A picture that keeps its aspect and lets presses through to what is under it.
    engine::UIImage& Picture(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                             engine::Vec2 size, engine::SpritePtr sprite,
                             engine::Vec2 anchor = kDefaultAnchor) {
        engine::RectTransform& r = Rect(name, parent, pos, size, anchor);
        auto& image = r.gameObject()->AddComponent<engine::UIImage>(std::move(sprite));
        image.SetPreserveAspect(true);
        image.SetRaycastTarget(false);
        return image;
    }

  protected:
    engine::Scene& scene_;
};

}  // namespace okey
