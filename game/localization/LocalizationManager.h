#pragma once
// Every text the game shows is looked up here by key, in the language chosen once per process
// from the device language: Turkish devices get tr-TR, every other device en-US. The dictionaries
// are the shipped text resources Localization/tr-TR and Localization/en-US, JSON of the form
// {"items": {key: text, ...}}, each with a "missingTextString" entry shown for keys it lacks.
//
// Lookups never fail the caller: a key the dictionary lacks gives the missingTextString text, and
// when the dictionary could not be read at all (or lacks missingTextString) the key itself is shown.
// Main thread only; the state is built at first use.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>

namespace okey {

class LocalizationManager {
  public:
    // Casing in which a text is asked for, by the rules of the chosen language's culture.
    enum class TextType : int { NORMAL = 0, UPPER = 1, LOWER = 2, TITLE = 3 };

    // One language's dictionary.
    class LocalizationData {
      public:
        // The text of key (exact, case-sensitive match); else the missingTextString text; else,
        // in a dictionary without missingTextString, the key itself.
        std::string GetText(const std::string& key) const;

        std::unordered_map<std::string, std::string> items;
    };

    // The text for key in the chosen language and casing. Chooses and loads the language on the
    // first call of any operation here.
    static std::string GetLocalizedText(const std::string& key, TextType textType);

    // Loads the dictionary and casing rules of lang ("tr-TR" or "en-US"); normally run once, at
    // first use. A resource that cannot be read or parsed is logged and leaves no dictionary.
    // Returns false, after logging "Culture info fault", when lang names no culture; the casing
    // rules then stay as they were.
    static bool LoadLocalizedText(const std::string& lang);

    // The language whose dictionary was last loaded ("" before first use).
    static const std::string& CurrentLanguage();
    // True when a dictionary is loaded (false after a missing or broken resource).
    static bool HasDictionary();
    // The character that groups the thousands of a number in the chosen language: "," in English
    // (1,450), "." in Turkish (1.450). Chooses the language on first use, as the lookups do.
    static char GroupSeparator();

    // Forgets the chosen language, so the next use chooses and loads again. For tests and tools:
    // the game itself never switches language inside a run.
    static void Reset();
};

// JSON form of a dictionary: {"items": {key: text, ...}}. Reading requires "items" to be an object
// when present; entries whose text is not a string are skipped with a warning.
void from_json(const nlohmann::json& json, LocalizationManager::LocalizationData& data);
void to_json(nlohmann::json& json, const LocalizationManager::LocalizationData& data);

}  // namespace okey
