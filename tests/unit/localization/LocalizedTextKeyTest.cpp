// How a scene text widget finds its key and casing: its own settings, or its object's name.
#include <gtest/gtest.h>

#include "game/localization/LocalizedTextKey.h"

namespace okey {
namespace {

using TextType = LocalizationManager::TextType;

TEST(LocalizedTextKeyTest, KeyFromSettingsOrObjectName) {
    const struct {
        const char* textName;
        TextType textType;
        const char* objectName;
        const char* key;
        TextType expectedType;
    } rows[] = {
        {"", TextType::TITLE, "Label_Play_U", "Play", TextType::UPPER},  // the editor's type is reset
        {"", TextType::NORMAL, "Label_Play_L", "Play", TextType::LOWER},
        {"", TextType::NORMAL, "Label_Play_T", "Play", TextType::TITLE},
        {"", TextType::UPPER, "Label_Play_N", "Play", TextType::NORMAL},
        {"", TextType::NORMAL, "Label_Play_u", "Play", TextType::NORMAL},  // modes are case-sensitive
        {"", TextType::NORMAL, "_Play_U", "Play", TextType::UPPER},        // empty pieces count
        {"", TextType::NORMAL, "Label__U", "", TextType::UPPER},
        {"", TextType::UPPER, "Label_Play", "", TextType::NORMAL},          // two pieces
        {"", TextType::UPPER, "Label_Play_Again_U", "", TextType::NORMAL},  // four pieces
        {"", TextType::NORMAL, "Label", "", TextType::NORMAL},
        {"", TextType::NORMAL, "", "", TextType::NORMAL},
        // An explicit key ignores the name and keeps its own type; only it can hold '_'.
        {"Play_Again", TextType::UPPER, "Label_Quit_L", "Play_Again", TextType::UPPER},
    };
    for (const auto& row : rows) {
        const LocalizedTextKey resolved =
            LocalizedTextKey::Resolve(row.textName, row.textType, row.objectName);
        EXPECT_EQ(resolved.key, row.key) << row.objectName << " / " << row.textName;
        EXPECT_EQ(resolved.textType, row.expectedType) << row.objectName << " / " << row.textName;
    }
}

}  // namespace
}  // namespace okey
