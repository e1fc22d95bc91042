#pragma once
// The small widget kit the gift button and the market screen are built with: rounded panels,
// pictures, labels (plain or from the language files) and buttons with a label, all fixed-size
// rectangles placed on an anchor point of their parent, in canvas units (1280x720 reference).
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class RectTransform;
class Scene;
class SceneObject;
class UIImage;
}  // namespace engine

namespace okey::menuwidgets {

inline const engine::Color kInk = engine::Color::Rgb(250, 244, 228);
inline const engine::Color kDarkInk = engine::Color::Rgb(48, 30, 10);
inline const engine::Color kGold = engine::Color::Rgb(255, 204, 64);
inline const engine::Color kPanel = engine::Color::Rgb(24, 52, 38, 240);
inline const engine::Color kButtonGreen = engine::Color::Rgb(46, 140, 70);
inline const engine::Color kButtonGold = engine::Color::Rgb(236, 168, 40);
inline const engine::Color kButtonGrey = engine::Color::Rgb(96, 104, 100);
inline const engine::Color kDim = engine::Color::Rgb(0, 0, 0, 150);

class Kit {
  public:
    explicit Kit(engine::Scene& scene) : scene_(scene) {}

    engine::RectTransform& Rect(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                                engine::Vec2 size, engine::Vec2 anchor = {0.5f, 0.5f});
    // A rectangle stretched over its whole parent.
    engine::RectTransform& Fill(const std::string& name, engine::SceneObject* parent);
    engine::UIImage& Panel(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, engine::Color color, engine::Vec2 anchor = {0.5f, 0.5f});
    engine::UIImage& Picture(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                             engine::Vec2 size, engine::SpritePtr sprite, engine::Vec2 anchor = {0.5f, 0.5f});
    engine::Text& Label(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                        engine::Vec2 size, const std::string& text, float fontSize,
                        engine::Color color = kInk, engine::Vec2 anchor = {0.5f, 0.5f},
                        engine::Text::Anchor align = engine::Text::Anchor::MiddleCenter);
    // A label whose text is the language files' text of key.
    engine::Text& KeyLabel(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& key, float fontSize,
                           engine::Color color = kInk, engine::Vec2 anchor = {0.5f, 0.5f});
    // A button with a "Text" child showing the text of key (none when key is empty).
    engine::Button& Button(const std::string& name, engine::SceneObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, engine::Color color, const std::string& key, float fontSize,
                           engine::Color ink, std::function<void()> onClick,
                           engine::Vec2 anchor = {0.5f, 0.5f});
    // A pop-up: a dimmed layer over the whole parent with a centred box; returns the box. The
    // layer (the box's parent) is what is shown and hidden.
    engine::SceneObject& PopUp(const std::string& name, engine::SceneObject* parent, engine::Vec2 boxSize);

  private:
    engine::Scene& scene_;
};

// Painted pictures of the gift and market widgets.
engine::SpritePtr PaintGiftBox();
engine::SpritePtr PaintDeckCard(bool active);

}  // namespace okey::menuwidgets
