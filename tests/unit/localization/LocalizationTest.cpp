// Localized texts: culture casing under tr-TR and en-US, the language choice from the device
// language, lookups of missing keys, damaged resources, and the shipped dictionaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/platform/Platform.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/SerializationHandler.h"
#include "game/localization/TextInfo.h"

namespace okey {
namespace {

namespace fs = std::filesystem;
using TextType = LocalizationManager::TextType;

// Every key the game's code asks for; both shipped dictionaries must define all of them.
const char* const kCodeKeys[] = {
    "missingTextString",
    "Serial",
    "AI_Opened_Serial_Part_1",
    "AI_Opened_Serial_Part_2",
    "Double",
    "AI_Opened_Double_Part_1",
    "AI_Opened_Double_Part_2",
    "Penalty",
    "Insufficient_Serial_Value_Part_1",
    "Insufficient_Serial_Value_Part_2",
    "Insufficient_Double_Sets_Part_1",
    "Insufficient_Double_Sets_Part_2",
    "Opened_Double_Before",
    "Noone_Opened_Double",
    "Draw_Tile",
    "Not_Your_Turn",
    "Illegal_Drop_After_Draw_SupplierDrop",
    "Must_Open",
    "Score_Table",
    "Game_Type_1",
    "Game_Type_2",
    "Won_Game",
    "Quit",
    "Continue",
    "Play_Again",
    "Insufficient_Gold",
    "Min",
    "Max",
    "Level",
    "Gift_Time",
    "Gift_Internet",
    "Gift_Sent",
    "Sign_In",
    "Load_Cloud",
    "Save_Cloud",
    "Load_Cloud_Success",
    "Save_Cloud_Success",
    "Load_Failed",
    "Save_Failed",
    "Sign_Complete",
    "Sign_Failed",
    "Notif_Short_Title",
    "Notif_Long_Title",
    "Notif_Long",
};

// Each name is used both as a culture and as a file name: "tr-TR" leads ReadShipped to
// Localization/tr-TR.json. Adding a language here makes the key check and the message check below
// cover it as well.
const char* const kLanguages[] = {"tr-TR", "en-US"};

// Parses the file directly instead of asking LocalizationManager, so the expected texts don't
// depend on the code under test. The path comes from OKEY_SOURCE_ASSETS, so the result is the same
// whichever assets folder the fixture has set.
nlohmann::json ReadShipped(const std::string& lang) {
    std::ifstream in(fs::path(OKEY_SOURCE_ASSETS) / "Localization" / (lang + ".json"));
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function must return
    // one. After a failed open the parse below throws, which ends the test.
    EXPECT_TRUE(in) << lang;
    return nlohmann::json::parse(in);  // throws (and fails the test) on a damaged file
}

// Runs each test against a private assets folder and a fresh localization state.
class LocalizationTest : public ::testing::Test {
  protected:
    // The folder, the assets path and the language are in place before Reset, so whatever the
    // manager loads afterwards comes from this test's own folder.
    void SetUp() override {
        // The running test's name is part of the path, for example
        // okey_loc_CasingFollowsTheChosenCulture, so different tests of this fixture can run in
        // parallel processes without deleting each other's files.
        dir_ = fs::temp_directory_path() /
               ("okey_loc_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that stopped before TearDown leaves its files behind. An old tr-TR.json would
        // spoil the rows that expect no file.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Localization");
        engine::Platform::SetAssetsPath(dir_.string());
        engine::Platform::SetSystemLanguage("en-US");
        LocalizationManager::Reset();
    }
    void TearDown() override {
        // The manager and the platform settings are static and outlive the fixture. Without this,
        // the next test in the process would start with this test's dictionary and a path to a
        // deleted folder.
        LocalizationManager::Reset();
        engine::Platform::SetAssetsPath(OKEY_SOURCE_ASSETS);
        engine::Platform::SetSystemLanguage("");
        fs::remove_all(dir_);
    }
    // Replaces an earlier file of the same language. The stream is a temporary, so it is flushed
    // and closed at the end of the statement, before the manager reads the file. Binary mode keeps
    // the bytes as given on every platform.
    void WriteResource(const std::string& lang, const std::string& text) {
        std::ofstream(dir_ / "Localization" / (lang + ".json"), std::ios::binary) << text;
    }
    // Changes the path and loads nothing itself. Tests follow it with Reset or LoadLocalizedText
    // so that the texts are read from the new folder.
    void UseShippedAssets() { engine::Platform::SetAssetsPath(OKEY_SOURCE_ASSETS); }

    fs::path dir_;
};

// One input with its three expected results, each made from the input itself and not from one
// another. The comparison is on UTF-8 bytes, so this source must stay UTF-8.
struct CaseRow {
    const char* culture;
    const char* input;
    const char* upper;
    const char* lower;
    const char* title;
};

TEST(TextInfoTest, TurkishAndEnglishCasing) {
    // Title case raises a word's first letter and lowers the rest, but leaves a word that is
    // wholly upper case alone: "iSTANBUL'da" becomes "İstanbul'da" while "ÖĞÜN" and "NEW" stay. An
    // apostrophe doesn't start a new word, so "it's" gives "It's".
    const CaseRow rows[] = {
        // Turkish pairs: i <-> İ and ı <-> I.
        {"tr-TR", "istanbul ılık", "İSTANBUL ILIK", "istanbul ılık", "İstanbul Ilık"},
        {"tr-TR", "IŞIK İz", "IŞIK İZ", "ışık iz", "IŞIK İz"},
        {"tr-TR", "iyi akşamlar", "İYİ AKŞAMLAR", "iyi akşamlar", "İyi Akşamlar"},
        {"tr-TR", "çiğ ÖĞÜN şu", "ÇİĞ ÖĞÜN ŞU", "çiğ öğün şu", "Çiğ ÖĞÜN Şu"},
        {"tr-TR", "iSTANBUL'da ılık", "İSTANBUL'DA ILIK", "istanbul'da ılık", "İstanbul'da Ilık"},
        // English pairs: i <-> I; a dotless ı upper-cases to I, and I lower-cases to i.
        {"en-US", "istanbul ılık", "ISTANBUL ILIK", "istanbul ılık", "Istanbul Ilık"},
        {"en-US", "IŞIK", "IŞIK", "işik", "IŞIK"},
        {"en-US", "it's a NEW day, okey-101", "IT'S A NEW DAY, OKEY-101", "it's a new day, okey-101",
         "It's A NEW Day, Okey-101"},
    };
    for (const CaseRow& row : rows) {
        const auto info = TextInfo::Create(row.culture);
        // Create returns an empty result for a culture it refuses, and the lines below dereference
        // it, so the test has to stop here.
        ASSERT_TRUE(info) << row.culture;
        EXPECT_EQ(info->ToUpper(row.input), row.upper) << row.culture << " " << row.input;
        EXPECT_EQ(info->ToLower(row.input), row.lower) << row.culture << " " << row.input;
        EXPECT_EQ(info->ToTitleCase(row.input), row.title) << row.culture << " " << row.input;
    }
}

// The literals with \xff are split in two because a hex escape swallows the hex digits after it,
// and the c and d of "cd" are hex digits.
TEST(TextInfoTest, EdgeInputsAreKept) {
    const auto tr = TextInfo::Create("tr-TR");
    ASSERT_TRUE(tr);
    EXPECT_EQ(tr->ToUpper(""), "");
    // With no letter to raise, the text comes back byte for byte, including the leading, doubled
    // and trailing spaces.
    EXPECT_EQ(tr->ToTitleCase("  12 -- ' "), "  12 -- ' ");
    // A byte that is no UTF-8 separates words and survives untouched.
    EXPECT_EQ(tr->ToTitleCase("ab\xff"
                              "cd"),
              "Ab\xff"
              "Cd");
    // A long text (beyond the first guess of the output size) is mapped whole.
    const std::string longText(500, 'i');
    // İ takes two bytes in UTF-8 and i takes one, so 500 bytes grow to 1000. An output buffer
    // sized from the input would be too small.
    EXPECT_EQ(tr->ToUpper(longText).size(), 500 * std::string("İ").size());
}

TEST(TextInfoTest, UnknownCulturesAreRefused) {
    // Four ways to be wrong: malformed, well-formed but unknown, empty, and an underscore where
    // the hyphen belongs.
    for (const char* name : {"not a culture", "xx-XX", "", "tr_TR"})
        EXPECT_FALSE(TextInfo::Create(name)) << name;
    // A culture needs no dictionary of its own: de-DE gives casing rules here, although a de-DE
    // device gets the en-US texts in the next test.
    EXPECT_TRUE(TextInfo::Create("de-DE"));
}

TEST_F(LocalizationTest, DeviceLanguageChoosesTheDictionary) {
    UseShippedAssets();
    const nlohmann::json tr = ReadShipped("tr-TR");
    const nlohmann::json en = ReadShipped("en-US");
    // A bare "tr" without a region is enough for Turkish. Languages without a dictionary, here
    // German and French, fall back to en-US.
    const struct {
        const char* device;
        const char* expected;
    } rows[] = {
        {"tr-TR", "tr-TR"}, {"tr", "tr-TR"}, {"en-US", "en-US"}, {"de-DE", "en-US"}, {"fr-FR", "en-US"}};
    for (const auto& row : rows) {
        engine::Platform::SetSystemLanguage(row.device);
        // Reset has to follow the language change; it makes the lookup below choose afresh instead
        // of answering from the previous row's dictionary.
        LocalizationManager::Reset();
        // The dictionaries are const, and operator[] on const JSON must not be given an absent
        // key. "Quit" is in kCodeKeys, so another test in this file checks that it exists.
        const nlohmann::json& dict = std::string(row.expected) == "tr-TR" ? tr : en;
        EXPECT_EQ(LocalizationManager::GetLocalizedText("Quit", TextType::NORMAL),
                  dict["items"]["Quit"].get<std::string>())
            << row.device;
        // The text alone can't tell the dictionaries apart if both hold the same word, so the
        // language name is checked too.
        EXPECT_EQ(LocalizationManager::CurrentLanguage(), row.expected) << row.device;
    }
}

TEST_F(LocalizationTest, CasingFollowsTheChosenCulture) {
    // Both languages get the same file, so a difference between their rows comes from the
    // culture's casing and not from the texts. The word IŞIK shows it in lower case: "ışık" in
    // Turkish, "işik" in English.
    const std::string dict =
        R"({"items": {"missingTextString": "eksik metin", "City": "istanbul ılık IŞIK"}})";
    WriteResource("tr-TR", dict);
    WriteResource("en-US", dict);
    const struct {
        const char* device;
        TextType type;
        const char* key;
        const char* expected;
    } rows[] = {
        {"tr-TR", TextType::NORMAL, "City", "istanbul ılık IŞIK"},
        {"tr-TR", TextType::UPPER, "City", "İSTANBUL ILIK IŞIK"},
        {"tr-TR", TextType::LOWER, "City", "istanbul ılık ışık"},
        {"tr-TR", TextType::TITLE, "City", "İstanbul Ilık IŞIK"},
        {"en-US", TextType::UPPER, "City", "ISTANBUL ILIK IŞIK"},
        {"en-US", TextType::LOWER, "City", "istanbul ılık işik"},
        {"en-US", TextType::TITLE, "City", "Istanbul Ilık IŞIK"},
        // A missing key shows missingTextString, in the asked casing.
        {"tr-TR", TextType::UPPER, "NoSuchKey", "EKSİK METİN"},
        {"en-US", TextType::UPPER, "NoSuchKey", "EKSIK METIN"},
        {"tr-TR", TextType::TITLE, "city", "Eksik Metin"},  // keys are case-sensitive
    };
    for (const auto& row : rows) {
        engine::Platform::SetSystemLanguage(row.device);
        LocalizationManager::Reset();
        EXPECT_EQ(LocalizationManager::GetLocalizedText(row.key, row.type), row.expected)
            << row.device << " " << row.key << " " << static_cast<int>(row.type);
    }
}

// Lookups return a text whatever the file holds: the entry, else missingTextString, else the key
// itself. HasDictionary tells whether the file was accepted. An object without "items" is accepted
// as an empty dictionary, but "items" of the wrong type refuses the whole file.
TEST_F(LocalizationTest, DamagedResourcesNeverFailTheCaller) {
    const struct {
        const char* name;
        const char* content;  // nullptr: no file at all
        // "Gone" here means that the key shows itself; "?" is the row's own missingTextString.
        const char* expectedForMissingKey;
        const char* expectedForKnownKey;
        bool hasDictionary;
    } rows[] = {
        {"no file", nullptr, "Gone", "Quit", false},
        {"not JSON", "{\"items\": {\"Quit\": \"Çık\"", "Gone", "Quit", false},
        {"empty file", "", "Gone", "Quit", false},
        {"not an object", "[1, 2]", "Gone", "Quit", false},
        {"items not an object", R"({"items": "Quit"})", "Gone", "Quit", false},
        {"no items", R"({"other": 1})", "Gone", "Quit", true},
        {"no missingTextString", R"({"items": {"Quit": "Çık"}})", "Gone", "Çık", true},
        {"non-string texts skipped", R"({"items": {"missingTextString": "?", "Quit": 5, "Play": "Oyna"}})",
         "?", "?", true},
    };
    engine::Platform::SetSystemLanguage("tr-TR");
    for (const auto& row : rows) {
        // Each row starts without a file, so a row with null content doesn't read the previous
        // row's. Removing a file that isn't there is no error.
        fs::remove(dir_ / "Localization" / "tr-TR.json");
        if (row.content) WriteResource("tr-TR", row.content);
        LocalizationManager::Reset();
        EXPECT_EQ(LocalizationManager::GetLocalizedText("Gone", TextType::NORMAL), row.expectedForMissingKey)
            << row.name;
        EXPECT_EQ(LocalizationManager::GetLocalizedText("Quit", TextType::NORMAL), row.expectedForKnownKey)
            << row.name;
        EXPECT_EQ(LocalizationManager::HasDictionary(), row.hasDictionary) << row.name;
        // A key shown as itself is still cased by the Turkish rules.
        if (std::string(row.expectedForMissingKey) == "Gone") {
            // No row defines the lower-case "quit", so the key is shown. The dotted İ proves that
            // the Turkish culture was set even where no dictionary was loaded. The last row is
            // left out because its missing text would be shown instead.
            EXPECT_EQ(LocalizationManager::GetLocalizedText("quit", TextType::UPPER), "QUİT") << row.name;
        }
    }
}

TEST_F(LocalizationTest, CultureFaultKeepsTheCasingRules) {
    WriteResource("tr-TR", R"({"items": {"missingTextString": "-", "A": "ılık"}})");
    ASSERT_TRUE(LocalizationManager::LoadLocalizedText("tr-TR"));
    // This shows that the dictionary was loaded, not which culture is in use: English also raises
    // ı to I. The İ in the last check settles the culture.
    EXPECT_EQ(LocalizationManager::GetLocalizedText("A", TextType::UPPER), "ILIK");
    // The failed load keeps the culture but drops the texts. Had the old dictionary stayed, the
    // lookup below would show its missing text "-" and not the key.
    EXPECT_FALSE(LocalizationManager::LoadLocalizedText("not a culture"));
    // No dictionary of that name: keys show themselves, still cased by the Turkish rules.
    EXPECT_EQ(LocalizationManager::GetLocalizedText("istanbul", TextType::UPPER), "İSTANBUL");
}

TEST_F(LocalizationTest, ShippedDictionariesDefineEveryCodeKey) {
    for (const char* lang : kLanguages) {
        const nlohmann::json dict = ReadShipped(lang);
        ASSERT_TRUE(dict.contains("items") && dict["items"].is_object()) << lang;
        for (const char* key : kCodeKeys) {
            const auto it = dict["items"].find(key);
            // The iterator is dereferenced next, so an absent key has to end the test. The same
            // goes for the type check, since get<std::string>() throws on another type.
            ASSERT_NE(it, dict["items"].end()) << lang << " lacks " << key;
            ASSERT_TRUE(it->is_string()) << lang << " " << key;
            EXPECT_FALSE(it->get<std::string>().empty()) << lang << " " << key;
        }
    }
    // Both languages carry the same keys, scene texts included.
    const nlohmann::json tr = ReadShipped("tr-TR"), en = ReadShipped("en-US");
    // Sets make the order within the files irrelevant, and comparing them catches a key that is
    // extra in either language, even one that kCodeKeys doesn't list.
    std::set<std::string> trKeys, enKeys;
    for (const auto& [k, v] : tr["items"].items()) trKeys.insert(k);
    for (const auto& [k, v] : en["items"].items()) enKeys.insert(k);
    EXPECT_EQ(trKeys, enKeys);

    // And they load through the manager itself.
    UseShippedAssets();
    for (const char* lang : kLanguages) {
        ASSERT_TRUE(LocalizationManager::LoadLocalizedText(lang));
        EXPECT_TRUE(LocalizationManager::HasDictionary()) << lang;
        // An absent key would give the missing text on both sides, so a difference proves that
        // Won_Game was really found.
        EXPECT_NE(LocalizationManager::GetLocalizedText("Won_Game", TextType::NORMAL),
                  LocalizationManager::GetLocalizedText("missingTextString", TextType::NORMAL));
    }
}

// Messages are glued from pieces with nothing in between; the pieces must bring their own spaces.
TEST_F(LocalizationTest, ComposedMessagesReadWell) {
    UseShippedAssets();
    // The ş takes two bytes, so name.size() is 5 for four letters. That is the byte offset of the
    // first character after the name, as s.at() needs below.
    const std::string name = "Ayşe";
    for (const char* lang : kLanguages) {
        ASSERT_TRUE(LocalizationManager::LoadLocalizedText(lang));
        auto t = [](const char* key) { return LocalizationManager::GetLocalizedText(key, TextType::NORMAL); };
        // Built anew for each language, because t reads whichever dictionary is loaded at the
        // moment of the call.
        const struct {
            std::string text;
            std::string number;  // the number glued in, "" for none
            bool startsWithName;
        } messages[] = {
            {name + t("AI_Opened_Serial_Part_1") + "105" + t("AI_Opened_Serial_Part_2"), "105", true},
            {name + t("AI_Opened_Double_Part_1") + "5" + t("AI_Opened_Double_Part_2"), "5", true},
            {t("Insufficient_Serial_Value_Part_1") + "101" + t("Insufficient_Serial_Value_Part_2"), "101",
             false},
            {t("Insufficient_Double_Sets_Part_1") + "5" + t("Insufficient_Double_Sets_Part_2"), "5", false},
            {name + t("Won_Game"), "", true},
        };
        for (const auto& m : messages) {
            const std::string& s = m.text;
            // A double space appears when two neighbouring pieces both bring one.
            EXPECT_EQ(s.find("  "), std::string::npos) << lang << ": '" << s << "'";
            if (m.startsWithName) {
                EXPECT_EQ(s.at(name.size()), ' ') << lang << ": '" << s << "'";
            }
            if (m.number.empty()) continue;
            // Looking for " 105 " with its spaces checks both seams at once: the first part must
            // end with a space and the second must begin with one.
            const auto at = s.find(" " + m.number + " ");
            EXPECT_NE(at, std::string::npos) << lang << ": '" << s << "'";
        }
    }
}

struct Pair {
    std::string name;
    int count = 0;
};
// Throws when a field is absent or has the wrong type, which is how the failure cases below arise.
// nlohmann finds this function and to_json by argument-dependent lookup, so both must stay in
// Pair's namespace.
void from_json(const nlohmann::json& j, Pair& p) {
    j.at("name").get_to(p.name);
    j.at("count").get_to(p.count);
}
void to_json(nlohmann::json& j, const Pair& p) {
    j = nlohmann::json{{"name", p.name}, {"count", p.count}};
}

TEST(SerializationHandlerTest, PipelineAndFailures) {
    // Stands in for a text transform such as a cipher. Reversing the bytes twice restores them, so
    // the same function serves for reading and writing, and it also puts a split-up Ç back
    // together.
    const auto reversed = [](const std::string& s) { return std::string(s.rbegin(), s.rend()); };
    // The transform must run before the parser, since the reversed text starts with "}" and is no
    // JSON.
    const auto read =
        SerializationHandler::DeserializeObject<Pair>(reversed(R"({"name":"Çift","count":2})"), reversed);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "Çift");
    EXPECT_EQ(read->count, 2);

    EXPECT_FALSE(
        SerializationHandler::DeserializeObject<Pair>("{\"name\": 3}"));  // wrong type, missing field
    EXPECT_FALSE(SerializationHandler::DeserializeObject<Pair>("not json"));
    // An exception from the transform, and not just one from the parser, has to end as an empty
    // result instead of leaving the call.
    const auto throwing = [](const std::string&) -> std::string { throw std::runtime_error("bad key"); };
    EXPECT_FALSE(SerializationHandler::DeserializeObject<Pair>("{}", throwing));

    // On writing, the transform runs after the JSON text is made, so reading it back with the same
    // function gives the count 101 again.
    const auto text = SerializationHandler::SerializeObject(Pair{"Seri", 101}, reversed);
    ASSERT_TRUE(text);
    EXPECT_EQ(SerializationHandler::DeserializeObject<Pair>(*text, reversed)->count, 101);
    // nlohmann refuses by default to write a string that isn't valid UTF-8, so the byte \xff makes
    // serializing fail.
    EXPECT_FALSE(SerializationHandler::SerializeObject(Pair{"bad \xff utf-8", 1}));
}

}  // namespace
}  // namespace okey
