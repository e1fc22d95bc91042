// The JSON form of the profile used by the tool, and the build settings reader.
#include <gtest/gtest.h>

#include <cmath>

#include "game/profile/BuildSettings.h"
#include "game/profile/DataConverter.h"
#include "game/profile/ProfileError.h"
#include "game/profile/ProfileJson.h"
#include "unit/profile/OracleText.h"
#include "unit/profile/TestSupport.h"

namespace {

using namespace profiletest;
using json = nlohmann::ordered_json;
using okey::PlayerSaveData;
using okey::ProfileJson;

// Goes through printed text and the parser rather than just the JSON object, so a number that
// loses digits when printed would show up here.
TEST(ProfileJson, FixturesSurviveJsonTextExactly) {
    for (const char* name : {"default", "rich", "local"}) {
        SCOPED_TRACE(name);
        const auto p = okey::DataConverter::ByteArrayToObject<PlayerSaveData>(
            ReadBytes(FixturePath(std::string(name) + ".bin")));
        const json doc = ProfileJson::ToJson(p);
        // A field that ToJson left out would come back as its default, and the line comparison
        // would miss it wherever the fixture holds that default. The count of keys catches this,
        // and has to change when a field is added.
        EXPECT_EQ(doc.size(), 38u);
        const PlayerSaveData back = ProfileJson::FromJson(json::parse(doc.dump()));
        EXPECT_EQ(OracleLines(back), OracleLines(p));  // floats compared by their bits
    }
}

TEST(ProfileJson, Shape) {
    PlayerSaveData p;
    p.GiftTime = {638347698000000000, okey::DateTime::DateTimeKind::Local};
    p.CurrentGameType = okey::GameType::Folding;
    const json doc = ProfileJson::ToJson(p);
    // ordered_json keeps the order of insertion, so this fixes which field is written first.
    EXPECT_EQ(doc.begin().key(), "UltimateVersion");
    EXPECT_EQ(doc["CurrentGameType"], "Folding");
    EXPECT_EQ(doc["GiftTime"], json::parse(R"({"ticks":638347698000000000,"kind":"Local"})"));
    // Compares the text itself: a float simply widened to double would print as 6.260000228881836
    // instead of 6.26.
    EXPECT_EQ(doc["_serializedMascotPos"].dump(), R"({"x":6.26,"y":-0.76,"z":0.0})");
    EXPECT_TRUE(doc["userId"].is_null());
    EXPECT_TRUE(doc["DeckConditions"].is_null());
    // A game type without a name is written as its number, so the value is not lost; the next test
    // reads such a number back.
    p.CurrentGameType = static_cast<okey::GameType>(5);
    EXPECT_EQ(ProfileJson::ToJson(p)["CurrentGameType"], 5);
}

// An absent key and an explicit null differ: Sounds is left out and keeps its default of true,
// while the null clears PlayerName instead of leaving the default name.
TEST(ProfileJson, MissingKeysTakeDefaultsAndFloatsAreExact) {
    const PlayerSaveData p = ProfileJson::FromJson(json::parse(
        R"({"Level":7,"PlayerName":null,"_serializedMascotPos":{"x":6.26,"y":"NaN","z":1e-7},"CurrentGameType":9})"));
    PlayerSaveData expected;
    expected.Level = 7;
    expected.PlayerName.reset();
    expected.CurrentGameType = static_cast<okey::GameType>(9);
    EXPECT_EQ(p.PlayerName, expected.PlayerName);
    EXPECT_EQ(p.Level, 7);
    EXPECT_EQ(p.Sounds, true);
    ASSERT_TRUE(p._serializedMascotPos);
    EXPECT_EQ(p._serializedMascotPos->x, 6.26f);
    // JSON has no number for NaN, so it travels as a string. It needs isnan because a NaN never
    // compares equal to itself.
    EXPECT_TRUE(std::isnan(p._serializedMascotPos->y));
    EXPECT_EQ(p._serializedMascotPos->z, 1e-7f);
    EXPECT_EQ(p.CurrentGameType, expected.CurrentGameType);
}

TEST(ProfileJson, RefusesWrongShapes) {
    // Nothing here is rounded, converted or ignored: a misspelt key is an error, 2147483648 is one
    // more than an int holds, and 1e300 fits a double but not a float.
    for (const char* text : {
             R"([])",
             R"({"Levle":1})",
             R"({"Level":"1"})",
             R"({"Level":2147483648})",
             R"({"CurrentGold":1.5})",
             R"({"Sounds":1})",
             R"({"PlayerName":5})",
             R"({"DeckConditions":[true,1]})",
             R"({"CurrentGameType":"Fold"})",
             R"({"GiftTime":{"ticks":-1}})",
             R"({"GiftTime":{"ticks":1,"kind":"utc"}})",
             R"({"GiftTime":5})",
             R"({"_serializedMascotPos":{"x":1,"w":2}})",
             R"({"_serializedMascotPos":{"x":1e300}})",
         }) {
        EXPECT_THROW(ProfileJson::FromJson(json::parse(text)), okey::ProfileError) << text;
    }
}

TEST(BuildSettings, UserFileOverridesShippedFileKeyByKey) {
    TempDir dir;
    WriteText(dir / "shipped.json", R"({"legacyKey":"aa","legacyFilesFolder":"legacy/files","n":5})");
    WriteText(dir / "user.json", R"({"legacyKey":"bb"})");
    LogCapture log;
    // The user file has no legacyFilesFolder, so that value still comes from the shipped file; a
    // user file adds to the shipped settings and does not replace them as a whole.
    const auto s = okey::BuildSettings::Load(dir / "shipped.json", dir / "user.json");
    EXPECT_EQ(s.Get("legacyKey"), "bb");
    EXPECT_EQ(s.Get("legacyFilesFolder"), "legacy/files");
    EXPECT_FALSE(s.Get("n"));  // not a string
    EXPECT_TRUE(log.Contains("'n'"));
    EXPECT_EQ(s.Get("absent", "fallback"), "fallback");
}

TEST(BuildSettings, BrokenOrMissingFilesAreSkipped) {
    TempDir dir;
    WriteText(dir / "shipped.json", R"({"legacyKey":"aa"})");
    // The text breaks off after a complete pair, yet "bb" must not be taken: a file that does not
    // parse counts for nothing, and the shipped "aa" stays.
    WriteText(dir / "user.json", R"({"legacyKey": "bb",)");
    LogCapture log;
    const auto s = okey::BuildSettings::Load(dir / "shipped.json", dir / "user.json");
    EXPECT_EQ(s.Get("legacyKey"), "aa");
    EXPECT_TRUE(log.Contains("is not a JSON object"));
    // With both files missing, Load still returns settings, and a key asked for without a fallback
    // gives an empty optional.
    EXPECT_FALSE(okey::BuildSettings::Load(dir / "none.json", dir / "none2.json").Get("legacyKey"));
}

TEST(BuildSettings, ShippedSettingsHoldAUsableLegacyKey) {
    const auto s = okey::BuildSettings::Load(std::string(OKEY_TESTS_DIR) + "/../assets/settings.json", "");
    // Has to be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(s.Get("legacyKey"));
    EXPECT_EQ(s.Get("legacyKey")->size(), 32u);
    EXPECT_EQ(s.Get("legacyFilesFolder"), "legacy/files");
}

}  // namespace
