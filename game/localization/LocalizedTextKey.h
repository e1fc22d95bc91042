#pragma once
// Which key and casing a localized scene text shows. A text widget either names its key (and
// casing) itself, or leaves the key empty and is named "<anything>_<Key>_<Mode>" in the scene,
// with Mode "U" upper, "L" lower, "T" title, anything else as written. Keys that contain '_' can
// only be given explicitly.
#include <string>

#include "game/localization/LocalizationManager.h"

namespace okey {

class LocalizedTextKey {
  public:
    std::string key;  // empty when the object's name does not split into exactly three pieces
    LocalizationManager::TextType textType = LocalizationManager::TextType::NORMAL;

    // textName/textType: the widget's own settings; objectName: its scene object's name.
    static LocalizedTextKey Resolve(const std::string& textName, LocalizationManager::TextType textType,
                                    const std::string& objectName);
    // The text the widget shows: LocalizationManager::GetLocalizedText(key, textType).
    std::string Text() const;
};

}  // namespace okey
