#include "game/localization/LocalizedTextKey.h"

#include <vector>

namespace okey {

LocalizedTextKey LocalizedTextKey::Resolve(const std::string& textName,
                                           LocalizationManager::TextType textType,
                                           const std::string& objectName) {
    using TextType = LocalizationManager::TextType;
    if (!textName.empty()) return {textName, textType};

    // Split at every '_'; empty pieces count, so "a__U" is three pieces with an empty key.
    std::vector<std::string> pieces(1);
    for (const char c : objectName) {
        if (c == '_')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    LocalizedTextKey result;  // NORMAL, empty key: shows the missingTextString text
    if (pieces.size() != 3) return result;
    result.key = pieces[1];
    if (pieces[2] == "U")
        result.textType = TextType::UPPER;
    else if (pieces[2] == "L")
        result.textType = TextType::LOWER;
    else if (pieces[2] == "T")
        result.textType = TextType::TITLE;
    return result;
}

std::string LocalizedTextKey::Text() const {
    return LocalizationManager::GetLocalizedText(key, textType);
}

}  // namespace okey
