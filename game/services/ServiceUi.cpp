/*
 * Builds the common pieces of the service screens as scene objects with a RectTransform and the
 * matching component. Panel is the base for TextButton, which adds the click handling and a
 * stretched child label. Text given by key is attached through a LocalizedTextGUI component, while
 * the Text function fetches a localized string directly. The returned references point to
 * components or objects made in the given scene, so callers can adjust them further.
 */
#include "game/services/ServiceUi.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/LocalizedText.h"

namespace okey::serviceui {

using engine::RectTransform;

engine::SceneObject& Overlay(engine::Scene& scene, const std::string& name, int sortOrder, float dim) {
    engine::SceneObject& root = scene.Create(name);
    root.AddComponent<engine::Canvas>(sortOrder, engine::Canvas::ScaleMode::Fit, engine::Vec2{1280, 720});
    // Anchors from 0,0 to 1,1 with no extra size make the backdrop cover the whole canvas whatever
    // its shape.
    RectTransform& back = RectTransform::Create(scene, "Backdrop", &root, {0, 0}, {1, 1}, {}, {0, 0});
    back.gameObject()->AddComponent<engine::UIImage>(nullptr, engine::Color{0, 0, 0, dim});
    return root;
}

engine::UIImage& Panel(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                       engine::Vec2 pos, engine::Vec2 size, engine::Color color) {
    RectTransform& r = RectTransform::Create(scene, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto& image = r.gameObject()->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(), color);
    // Slicing by the sprite's own corner radius keeps the corners round when the panel is
    // stretched to another size.
    image.SetSliced(engine::UIImage::kRoundedRectRadius);
    return image;
}

engine::Text& Label(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                    engine::Vec2 pos, engine::Vec2 size, const std::string& key, float fontSize,
                    engine::Color color, bool wrap) {
    RectTransform& r = RectTransform::Create(scene, name, &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto& t = r.gameObject()->AddComponent<engine::Text>("", fontSize, color);
    t.SetWordWrap(wrap);
    // Long translations may shrink to 60 percent of the wanted size: a 36 point title can go down
    // to 21.6.
    t.SetBestFit(true, fontSize * 0.6f);
    if (!key.empty())
        r.gameObject()->AddComponent<LocalizedTextGUI>(key, LocalizationManager::TextType::NORMAL);
    return t;
}

engine::Button& TextButton(engine::Scene& scene, engine::SceneObject& parent, const std::string& name,
                           engine::Vec2 pos, engine::Vec2 size, const std::string& key,
                           std::function<void()> onClick, engine::Color face, engine::Color ink) {
    engine::UIImage& image = Panel(scene, parent, name, pos, size, face);
    engine::SceneObject* o = image.gameObject();
    auto& b = o->AddComponent<engine::Button>();
    b.onClick().AddListener(std::move(onClick));
    // The label follows the button's size but stays 12 units narrower and 6 lower, so a 240 by 64
    // button leaves 228 by 58 for text.
    RectTransform& lr = RectTransform::Create(scene, "Text", o, {0, 0}, {1, 1}, {}, {-12, -6});
    auto& label = lr.gameObject()->AddComponent<engine::Text>("", size.y * 0.45f, ink);
    label.SetBold(true);
    label.SetWordWrap(false);
    // Text size follows the button height: at 64 high it starts at 28.8 and may shrink to 16.
    label.SetBestFit(true, size.y * 0.25f);
    if (!key.empty())
        lr.gameObject()->AddComponent<LocalizedTextGUI>(key, LocalizationManager::TextType::NORMAL);
    return b;
}

std::string Text(const std::string& key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

}  // namespace okey::serviceui
