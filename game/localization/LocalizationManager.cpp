/*
 * Looks texts up by key in one process-wide state that holds the language, its dictionary and its
 * casing rules. Lookups and the group separator go through Ready, which loads the device's
 * language on first use, while the plain queries read State directly and load nothing. Loading
 * replaces the dictionary first and the casing rules second, and the two can fail independently.
 */
#include "game/localization/LocalizationManager.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/localization/SerializationHandler.h"
#include "game/localization/TextInfo.h"

namespace okey {
namespace {

const char* const kMissingTextKey = "missingTextString";

struct LocalizationState {
    bool chosen = false;  // the language has been chosen (first use done)
    std::string language;
    std::optional<LocalizationManager::LocalizationData> localizationData;
    TextInfo currentTextInfo = TextInfo::Invariant();
};

LocalizationState& State() {
    static LocalizationState state;
    return state;
}

// First use: Turkish devices get Turkish, every other language English.
LocalizationState& Ready() {
    LocalizationState& state = State();
    if (!state.chosen) {
        state.chosen = true;
        // Fills the same object that state refers to, so the reference returned below already
        // shows the result. A failed load is not retried, because chosen stays true.
        LocalizationManager::LoadLocalizedText(engine::Platform::IsTurkish() ? "tr-TR" : "en-US");
    }
    return state;
}

}  // namespace

// A missing "items" gives an empty dictionary, while a wrong shape throws. An entry such as "a": 5
// is skipped with a warning and the others are kept.
void from_json(const nlohmann::json& json, LocalizationManager::LocalizationData& data) {
    data.items.clear();
    if (!json.is_object()) throw std::runtime_error("a localization resource must be a JSON object");
    const auto it = json.find("items");
    if (it == json.end()) return;
    if (!it->is_object()) throw std::runtime_error("\"items\" of a localization resource must be an object");
    for (const auto& [key, value] : it->items()) {
        if (value.is_string())
            data.items.emplace(key, value.get<std::string>());
        else
            engine::Log::Warn("localization key '{}' has no text (found {}); skipped", key,
                              value.type_name());
    }
}

void to_json(nlohmann::json& json, const LocalizationManager::LocalizationData& data) {
    json = nlohmann::json{{"items", data.items}};
}

std::string LocalizationManager::LocalizationData::GetText(const std::string& key) const {
    if (const auto it = items.find(key); it != items.end()) return it->second;
    if (const auto it = items.find(kMissingTextKey); it != items.end()) return it->second;
    return key;
}

// Casing is applied to whatever the lookup gave, fallbacks included: without a dictionary, the key
// "play" asked for in UPPER shows as "PLAY".
std::string LocalizationManager::GetLocalizedText(const std::string& key, TextType textType) {
    const LocalizationState& state = Ready();
    const std::string text = state.localizationData ? state.localizationData->GetText(key) : key;
    switch (textType) {
        case TextType::UPPER:
            return state.currentTextInfo.ToUpper(text);
        case TextType::LOWER:
            return state.currentTextInfo.ToLower(text);
        case TextType::TITLE:
            return state.currentTextInfo.ToTitleCase(text);
        case TextType::NORMAL:
            break;
    }
    return text;
}

// The result speaks only of the casing rules: true can come with no dictionary, and false can
// leave the new language and dictionary beside the old casing rules.
bool LocalizationManager::LoadLocalizedText(const std::string& lang) {
    LocalizationState& state = State();
    state.chosen = true;  // an explicit load is the choice; first use must not override it
    state.language = lang;

    const std::string resource = "Localization/" + lang;
    // Dropped before the read, so a failure leaves no dictionary instead of the previous
    // language's texts under the new language name.
    state.localizationData.reset();
    // Declared in the condition, text stays in scope through the else branches, which run only
    // when it holds a value; the same goes for data in the last branch.
    if (const auto text = engine::Platform::LoadTextResource(resource); !text) {
        engine::Log::Error("localization resource {} cannot be read; texts show their keys", resource);
    } else if (auto data = SerializationHandler::DeserializeObject<LocalizationData>(*text); !data) {
        engine::Log::Error("localization resource {} cannot be parsed; texts show their keys", resource);
    } else {
        // Such a dictionary is still accepted, since GetText can fall back to the key.
        if (!data->items.count(kMissingTextKey))
            engine::Log::Warn("localization resource {} has no {}; missing keys show themselves", resource,
                              kMissingTextKey);
        state.localizationData = std::move(*data);
    }

    auto textInfo = TextInfo::Create(lang);
    if (!textInfo) {
        engine::Log::Error("Culture info fault: '{}' names no culture", lang);
        return false;
    }
    state.currentTextInfo = std::move(*textInfo);
    return true;
}

// Does not trigger the first load, so it can be empty. The reference is to the shared state and
// changes with a later load or Reset.
const std::string& LocalizationManager::CurrentLanguage() {
    return State().language;
}

bool LocalizationManager::HasDictionary() {
    return State().localizationData.has_value();
}

// The prefix test accepts any language starting with "en": "en-US" gives a comma, "tr-TR" a dot.
char LocalizationManager::GroupSeparator() {
    // Only the two shipped languages: English groups with commas, Turkish (and a culture not
    // recognised, as the menus have always shown it) with dots.
    return Ready().language.rfind("en", 0) == 0 ? ',' : '.';
}

// Also puts the casing rules back to the invariant ones, in case the next load finds no culture.
void LocalizationManager::Reset() {
    State() = LocalizationState{};
}

}  // namespace okey
