/*
 * Wraps object creation so that menu code can place a finished widget with one call. Rect and Fill
 * are the two ways of placing, at a fixed size or stretched over the parent, and the other
 * builders add their components on top of one of them. Widgets that only decorate have raycasts
 * switched off, while panels keep them, which is what makes a button's face and a pop-up's dim
 * layer react to the pointer. The paint functions draw small pictures in code and return them as
 * sprites.
 */
#include "game/menu/GiftMarketWidgets.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizedText.h"

namespace okey::menuwidgets {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

// Passing the same point as both anchors keeps the size fixed when the parent is resized; pos is
// the offset from that point.
RectTransform& Kit::Rect(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, Vec2 anchor) {
    return RectTransform::Create(scene_, name, parent, anchor, anchor, pos, size);
}

RectTransform& Kit::Fill(const std::string& name, SceneObject* parent) {
    return RectTransform::Create(scene_, name, parent, {0, 0}, {1, 1}, {}, {0, 0});
}

// Slicing with the sprite's own corner radius keeps the corners round at any size. Raycasts stay
// on, so a purely decorative panel has to switch them off itself.
engine::UIImage& Kit::Panel(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, Color color,
                            Vec2 anchor) {
    RectTransform& r = Rect(name, parent, pos, size, anchor);
    auto& image = r.gameObject()->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), color);
    image.SetSliced(engine::UIImage::kRoundedRectRadius);
    return image;
}

// The sprite may be null for a picture that is set later, as the gift button does with the
// sender's avatar. Aspect is preserved, so a sprite of another shape is not stretched to fill
// `size`.
engine::UIImage& Kit::Picture(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                              engine::SpritePtr sprite, Vec2 anchor) {
    RectTransform& r = Rect(name, parent, pos, size, anchor);
    auto& image = r.gameObject()->AddComponent<engine::UIImage>(std::move(sprite));
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image;
}

engine::Text& Kit::Label(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                         const std::string& text, float fontSize, Color color, Vec2 anchor,
                         engine::Text::Anchor align) {
    RectTransform& r = Rect(name, parent, pos, size, anchor);
    auto& t = r.gameObject()->AddComponent<engine::Text>(text, fontSize, color, align);
    t.SetWordWrap(false);
    // Best fit is given 60% of the nominal size as its limit, so a 30 unit label has 18. With
    // wrapping off, shrinking is what lets a long translation fit on one line.
    t.SetBestFit(true, fontSize * 0.6f);
    t.SetRaycastTarget(false);
    return t;
}

// The label starts empty and LocalizedTextGUI supplies the text from the key.
engine::Text& Kit::KeyLabel(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size,
                            const std::string& key, float fontSize, Color color, Vec2 anchor) {
    engine::Text& t = Label(name, parent, pos, size, "", fontSize, color, anchor);
    t.gameObject()->AddComponent<LocalizedTextGUI>(key, LocalizationManager::TextType::NORMAL);
    return t;
}

// The button is a Panel with a Button component, and the panel's image is the part that receives
// the press.
engine::Button& Kit::Button(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, Color color,
                            const std::string& key, float fontSize, Color ink, std::function<void()> onClick,
                            Vec2 anchor) {
    engine::UIImage& face = Panel(name, parent, pos, size, color, anchor);
    SceneObject* o = face.gameObject();
    auto& b = o->AddComponent<engine::Button>();
    b.onClick().AddListener(std::move(onClick));
    // The negative size insets the stretched label: on a 200x58 button it measures 190x54, which
    // keeps the text off the edges.
    RectTransform& lr = RectTransform::Create(scene_, "Text", o, {0, 0}, {1, 1}, {}, {-10, -4});
    auto& label = lr.gameObject()->AddComponent<engine::Text>("", fontSize, ink);
    label.SetBold(true);
    label.SetWordWrap(false);
    label.SetBestFit(true, fontSize * 0.6f);
    // The label covers nearly the whole face, so it must let the pointer through to it.
    label.SetRaycastTarget(false);
    if (!key.empty())
        lr.gameObject()->AddComponent<LocalizedTextGUI>(key, LocalizationManager::TextType::NORMAL);
    return b;
}

// The pop-up is created visible, and the caller hides it through the returned box's parent.
// Children are added from back to front, rim before box; for a 580x280 box the rim measures
// 586x286 and so shows 3 units on each side.
SceneObject& Kit::PopUp(const std::string& name, SceneObject* parent, Vec2 boxSize) {
    RectTransform& layer = Fill(name, parent);
    // The dim layer takes the pointer, so nothing behind the pop-up can be pressed.
    layer.gameObject()->AddComponent<engine::UIImage>(nullptr, kDim);
    // A gold rim: a slightly larger panel drawn before the box.
    Panel("Rim", layer.gameObject(), {0, 0}, boxSize + Vec2{6, 6}, Color::Rgb(214, 170, 70))
        .SetRaycastTarget(false);
    engine::UIImage& box = Panel("Box", layer.gameObject(), {0, 0}, boxSize, Color::Rgb(24, 52, 38));
    return *box.gameObject();
}

// Paints on a transparent 96x96 image, back to front, with y running downwards: the lid overlaps
// the top of the box, the ribbon crosses both, and the knot covers the point where the bow's loops
// meet. The shapes are symmetric about x = 48, so a change on one side needs its mirror.
engine::SpritePtr PaintGiftBox() {
    auto img = std::make_shared<engine::Image>(96, 96, engine::Rgba8{0, 0, 0, 0});
    {
        // The inner block ends the painter's life before the image is turned into a sprite.
        engine::Painter p(*img);
        const Color red = Color::Rgb(214, 52, 52), darkRed = Color::Rgb(160, 30, 36);
        const Color ribbon = Color::Rgb(255, 210, 70);
        p.FillRoundedRect({12, 40, 72, 50}, 6, darkRed);  // box
        p.FillRoundedRect({6, 28, 84, 18}, 5, red);       // lid
        p.FillRect({42, 28, 12, 62}, ribbon);             // ribbon down
        p.FillEllipse({36, 20}, {14, 9}, ribbon);         // bow
        p.FillEllipse({60, 20}, {14, 9}, ribbon);
        p.FillCircle({48, 24}, 7, Color::Rgb(240, 180, 40));
    }
    return engine::MakeSprite(img, 96.0f);
}

// The border is what remains of the outer rectangle around a smaller inner one: (64 - 54) / 2 = 5
// pixels of gold when active, (64 - 60) / 2 = 2 dark pixels otherwise. The inner corner radius
// shrinks along with it, to 10 or 12, so that the border follows the curve.
engine::SpritePtr PaintDeckCard(bool active) {
    auto img = std::make_shared<engine::Image>(64, 64, engine::Rgba8{0, 0, 0, 0});
    {
        engine::Painter p(*img);
        if (active) {
            p.FillRoundedRect({0, 0, 64, 64}, 14, Color::Rgb(255, 204, 64));
            p.FillRoundedRect({5, 5, 54, 54}, 10, Color::Rgb(44, 88, 60));
        } else {
            p.FillRoundedRect({0, 0, 64, 64}, 14, Color::Rgb(18, 40, 30));
            p.FillRoundedRect({2, 2, 60, 60}, 12, Color::Rgb(30, 62, 44));
        }
    }
    auto sprite = engine::MakeSprite(img, 64.0f);
    return sprite;
}

}  // namespace okey::menuwidgets
