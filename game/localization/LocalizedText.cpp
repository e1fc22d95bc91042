/*
 * Localizes widgets once as they awake: text components look up their text and write it to the
 * widget beside them, and image components swap in a Turkish sprite. Each then destroys itself, so
 * a language loaded later does not reach widgets already set.
 */
#include "game/localization/LocalizedText.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/localization/LocalizedTextKey.h"

namespace okey {
namespace {

// Left undefined, so a widget tag without a specialization below fails to compile.
template <typename W>
struct WidgetOf;
template <>
struct WidgetOf<LocalizedTextGUIWidget> {
    using type = engine::Text;
};
template <>
struct WidgetOf<LocalizedTextUIWidget> {
    using type = engine::Text;
};
template <>
struct WidgetOf<LocalizedTextWorldWidget> {
    using type = engine::WorldText;
};

}  // namespace

template <typename Widget>
void LocalizedTextBase<Widget>::Awake() {
    using W = typename WidgetOf<Widget>::type;
    const LocalizedTextKey resolved = LocalizedTextKey::Resolve(textName, textType, gameObject()->name());
    if (auto* widget = gameObject()->template GetComponent<W>()) {
        // No key (a name that does not split into three pieces) shows the missing-text string, so
        // an unlocalized widget is visible as such instead of keeping its placeholder.
        if (resolved.key.empty())
            engine::Log::Warn("localized text on '{}' has no key", gameObject()->name());
        widget->SetText(resolved.Text());
    } else {
        engine::Log::Warn("localized text on '{}' finds no text widget", gameObject()->name());
    }
    // Runs whether or not a widget was found, and last, because the steps above still use the
    // component.
    DestroySelf();
}

// The template's Awake is defined in this source file, so each widget tag must be instantiated
// here for other files to link against it.
template class LocalizedTextBase<LocalizedTextGUIWidget>;
template class LocalizedTextBase<LocalizedTextUIWidget>;
template class LocalizedTextBase<LocalizedTextWorldWidget>;

void LocalizedImage::Awake() {
    // On other devices the image keeps the sprite it already has.
    if (engine::Platform::IsTurkish()) {
        if (auto* image = gameObject()->GetComponent<engine::UIImage>()) image->SetSprite(TrSprite);
    }
    DestroySelf();
}

}  // namespace okey
