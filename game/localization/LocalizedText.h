#pragma once
// The components that fill a scene text from the language files when they are created, then
// remove themselves (the widget keeps its text; it is not refreshed later). Each names its key
// (textName) and casing (textType), or leaves the key empty and takes it from its object's name
// ("<anything>_<Key>_<Mode>", see LocalizedTextKey).
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/localization/LocalizationManager.h"

namespace okey {

// Shared behaviour of the three text components; Widget is the text display they fill.
template <typename Widget>
class LocalizedTextBase : public engine::Component {
public:
    LocalizedTextBase() = default;
    LocalizedTextBase(std::string textName, LocalizationManager::TextType textType)
        : textType(textType), textName(std::move(textName)) {}

    void Awake() override;

    LocalizationManager::TextType textType = LocalizationManager::TextType::NORMAL;
    std::string textName;
};

// For the screen UI's text widget (engine::Text).
class LocalizedTextGUI : public LocalizedTextBase<class LocalizedTextGUIWidget> {
public:
    using LocalizedTextBase::LocalizedTextBase;
};
// For the rich UI text (the same engine::Text widget here).
class LocalizedTextUI : public LocalizedTextBase<class LocalizedTextUIWidget> {
public:
    using LocalizedTextBase::LocalizedTextBase;
};
// For world-space text (engine::WorldText).
class LocalizedTextWorld : public LocalizedTextBase<class LocalizedTextWorldWidget> {
public:
    using LocalizedTextBase::LocalizedTextBase;
};

// Shows TrSprite on its object's picture widget when the device language is Turkish; otherwise the
// widget keeps the picture it was built with. Removes itself afterwards.
class LocalizedImage : public engine::Component {
public:
    LocalizedImage() = default;
    LocalizedImage(engine::SpritePtr eng, engine::SpritePtr tr) : EngSprite(std::move(eng)), TrSprite(std::move(tr)) {}
    void Awake() override;

    engine::SpritePtr EngSprite;
    engine::SpritePtr TrSprite;
};

}  // namespace okey
