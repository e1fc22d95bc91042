#pragma once
// Small builders for the services' screens (advert cards, clips, dialogs, notices): panels,
// labels from the language files, and buttons, on the engine's screen UI (1280x720 canvases).
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
class Text;
class UIImage;
}  // namespace engine

namespace okey::serviceui {

inline constexpr engine::Color kInk = engine::Color::Rgb(250, 245, 230);
inline constexpr engine::Color kGold = engine::Color::Rgb(255, 206, 84);
inline constexpr engine::Color kPanel = engine::Color::Rgb(24, 52, 38);
inline constexpr engine::Color kButton = engine::Color::Rgb(236, 160, 40);
inline constexpr engine::Color kButtonDark = engine::Color::Rgb(58, 96, 74);
inline constexpr engine::Color kButtonInk = engine::Color::Rgb(50, 28, 4);

// A root object with a full-screen canvas drawn above the scene's own (sortOrder), with a dimmed
// backdrop that takes every press, so nothing below reacts while it is up.
engine::SceneObject& Overlay(engine::Scene& scene, const std::string& name, int sortOrder, float dim = 0.78f);
// A rounded panel centred at pos (canvas units from the parent's centre).
engine::UIImage& Panel(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                       engine::Vec2 pos, engine::Vec2 size, engine::Color color);
// A label; key names its text in the language files (empty: the text is set later).
engine::Text& Label(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                    engine::Vec2 pos, engine::Vec2 size, const std::string& key, float fontSize,
                    engine::Color color = kInk, bool wrap = false);
// A button with a "Text" child label; key as for Label.
engine::Button& TextButton(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                           engine::Vec2 pos, engine::Vec2 size, const std::string& key,
                           std::function<void()> onClick, engine::Color face = kButton,
                           engine::Color ink = kButtonInk);
// The localized text of a key (NORMAL casing).
std::string Text(const std::string& key);

}  // namespace okey::serviceui
