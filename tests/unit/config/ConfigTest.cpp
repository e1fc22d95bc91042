// The configuration assets (defaults, shipped files, per-field fallback on damaged files), the
// avatar and mascot catalogues, and the menu-to-game DataContainer.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "game/config/AIConfiguration.h"
#include "game/config/Avatars.h"
#include "game/config/BoardConfiguration.h"
#include "game/config/DataContainer.h"
#include "game/config/GameConfiguration.h"
#include "game/config/MascotContainer.h"
#include "game/config/TableConfiguration.h"
#include "game/config/TileConfiguration.h"

namespace okey {
namespace {

// Both components are compared on their own and a miss does not stop the test. The margin is tight
// for floats: near 8.6 two neighbouring values lie about 0.00000095 apart, so the board width may
// be off by one step at most.
void ExpectNear(engine::Vec2 v, float x, float y, const std::string& what) {
    EXPECT_NEAR(v.x, x, 1e-6) << what;
    EXPECT_NEAR(v.y, y, 1e-6) << what;
}

// Alpha is compared like the other channels, so a colour that was read without its fourth number
// shows here as well.
void ExpectNear(const engine::Color& a, const engine::Color& b, const std::string& what) {
    EXPECT_NEAR(a.r, b.r, 1e-5) << what;
    EXPECT_NEAR(a.g, b.g, 1e-5) << what;
    EXPECT_NEAR(a.b, b.b, 1e-5) << what;
    EXPECT_NEAR(a.a, b.a, 1e-5) << what;
}

// The values a new asset starts with; checked against both the built-in defaults and the shipped
// files, so neither can drift from them.
void ExpectRuleDefaults(const GameConfiguration& c, const std::string& what) {
    // These checks are non-fatal, so one run lists each field that has drifted, with the source
    // named by the text in what.
    EXPECT_FLOAT_EQ(c.ErrorTolerance, 0.01f) << what;
    EXPECT_EQ(c.PlayerControllerTypeName, "PlayerController") << what;
    EXPECT_EQ(c.AIControllerTypeName, "AIController") << what;
    EXPECT_EQ(c.TotalTileCount, 106) << what;
    EXPECT_EQ(c.distributedTileCountOnRoundStart, 21) << what;
    EXPECT_EQ(c.PenaltyForNotOpening, 202) << what;
    EXPECT_EQ(c.PenaltyForHavingAnOkeyOnBoardOnRoundEnd, 101) << what;
    EXPECT_EQ(c.PenaltyFactorForOpeningDoubles, 2) << what;
    EXPECT_EQ(c.PenaltyFactorWhenAnotherFinishedByOpening, 2) << what;
    EXPECT_EQ(c.PenaltyFactorWhenAnotherFinishedByOkey, 4) << what;
    // The reward is stored with its sign, below zero, while the penalties above are positive
    // numbers.
    EXPECT_EQ(c.RewardForFinishing, -101) << what;
    EXPECT_EQ(c.RewardFactorForFinishingByOpening, 2) << what;
    EXPECT_EQ(c.RewardFactorForFinishingByOkey, 4) << what;
}

// Takes the three assets together, so that built-in, shipped and damaged sources all go through
// the same list. A new default value belongs here, in the constructor of its asset and in the
// shipped file.
void ExpectOtherDefaults(const TileConfiguration& tile, const BoardConfiguration& board,
                         const AIConfiguration& ai, const std::string& what) {
    ExpectNear(tile.Scale, 0.5f, 0.8f, what + " tile scale");
    // Theme colours are compared with a freshly built theme instead of written-out numbers, so
    // changing a default colour in code calls for the same change in the shipped tile file, but
    // none here.
    const TileConfiguration::TileTheme theme;
    ExpectNear(tile.Theme.BodyColor, theme.BodyColor, what + " body");
    ExpectNear(tile.Theme.JokerColor, theme.JokerColor, what + " joker");
    ExpectNear(tile.Theme.Black, theme.Black, what + " black");
    ExpectNear(tile.Theme.Blue, theme.Blue, what + " blue");
    ExpectNear(tile.Theme.Red, theme.Red, what + " red");
    ExpectNear(tile.Theme.Yellow, theme.Yellow, what + " yellow");
    ExpectNear(board.Scale, 8.6f, 2.0f, what + " board scale");
    EXPECT_EQ(board.MaxSlotsInRow, 17) << what;
    EXPECT_FLOAT_EQ(board.SlotPadding, 0.15f) << what;
    EXPECT_FLOAT_EQ(board.BottomOffset, 0.15f) << what;
    ExpectNear(board.Tint, engine::Color::White(), what + " tint");
    EXPECT_FLOAT_EQ(ai.PickUpTileDuration, 0.4f) << what;
    EXPECT_FLOAT_EQ(ai.DropTileDuration, 0.7f) << what;
    EXPECT_FLOAT_EQ(ai.WaitBetweenAITurns, 0.3f) << what;
    EXPECT_FLOAT_EQ(ai.timeBetweenPutsOnTable, 0.8f) << what;
    EXPECT_FLOAT_EQ(ai.AdditiveDurationFuzziness, 0.2f) << what;
}

TEST(ConfigurationTest, DefaultsAndShippedAssetsHoldTheListedValues) {
    ExpectRuleDefaults(GameConfiguration{}, "built-in");
    ExpectOtherDefaults(TileConfiguration{}, BoardConfiguration{}, AIConfiguration{}, "built-in");
    // The path has to be set before the Load calls below, which find their files through it. The
    // built-in checks above need no files and run first.
    engine::Platform::SetAssetsPath(OKEY_SOURCE_ASSETS);
    ExpectRuleDefaults(GameConfiguration::Load(), "shipped");
    ExpectOtherDefaults(TileConfiguration::Load(), BoardConfiguration::Load(), AIConfiguration::Load(),
                        "shipped");
    // The shipped table file names no cloth that resolves to a picture, so the handle must read as
    // "no sprite" after loading.
    EXPECT_FALSE(HasSprite(TableConfiguration::Load().BackgroundCloth));
}

// Five ways for a whole file to be useless: absent, empty, cut off in the middle, and two texts
// that are valid JSON but not an object. In each case every listed field has to keep its default.
TEST(ConfigurationTest, UnreadableFilesGiveTheDefaults) {
    for (const std::optional<std::string>& text :
         {std::optional<std::string>{}, std::optional<std::string>{""},
          std::optional<std::string>{"{\"ErrorTolerance\": "}, std::optional<std::string>{"[0.5, 0.8]"},
          std::optional<std::string>{"\"text\""}}) {
        // The optional is read only when it holds a text; the absent file gets a label of its own
        // for the messages.
        const std::string what = text ? "'" + *text + "'" : "no file";
        ExpectRuleDefaults(GameConfiguration::FromJson(text), what);
        ExpectOtherDefaults(TileConfiguration::FromJson(text), BoardConfiguration::FromJson(text),
                            AIConfiguration::FromJson(text), what);
        TableConfiguration::FromJson(text);  // must not throw either
    }
}

TEST(ConfigurationTest, EachFieldFallsBackOnItsOwn) {
    // One object mixes good and bad fields, so a reader that gave up at the first bad one would
    // lose the later good ones, such as the factor 8. The unknown key at the end must be passed
    // over without harm.
    const GameConfiguration rules = GameConfiguration::FromJson(R"({
        "ErrorTolerance": 0.05,
        "PlayerControllerTypeName": 5,
        "AIControllerTypeName": "ScriptedAI",
        "TotalTileCount": 100,
        "distributedTileCountOnRoundStart": 14,
        "PenaltyForNotOpening": 1.5,
        "PenaltyForHavingAnOkeyOnBoardOnRoundEnd": 99999999999,
        "RewardForFinishing": 18446744073709551615,
        "RewardFactorForFinishingByOkey": 8,
        "Misspelt": 1
    })");
    EXPECT_FLOAT_EQ(rules.ErrorTolerance, 0.05f);
    EXPECT_EQ(rules.PlayerControllerTypeName, "PlayerController");  // wrong type
    EXPECT_EQ(rules.AIControllerTypeName, "ScriptedAI");
    EXPECT_EQ(rules.TotalTileCount, 106);  // the stock is always 106 tiles
    EXPECT_EQ(rules.distributedTileCountOnRoundStart, 14);
    EXPECT_EQ(rules.PenaltyForNotOpening, 202);                     // not a whole number
    // 99999999999 fits 64 bits but not an int; cutting it down to 32 bits would give the plausible
    // looking 1215752191, so the range has to be checked before narrowing.
    EXPECT_EQ(rules.PenaltyForHavingAnOkeyOnBoardOnRoundEnd, 101);  // out of range
    // The number is the largest unsigned 64-bit value. Read as signed it would wrap to -1 and then
    // pass a plain int range check.
    EXPECT_EQ(rules.RewardForFinishing, -101);                      // beyond 64 bits signed
    EXPECT_EQ(rules.RewardFactorForFinishingByOkey, 8);
    EXPECT_EQ(rules.RewardFactorForFinishingByOpening, 2);  // absent

    // A scale is taken as a pair or not at all. In [0.6, -1] the first number is fine, yet the
    // expected x is the default 0.5, because the second is refused. 1e39 is valid JSON but above
    // the largest float, about 3.4e38.
    const struct {
        const char* json;
        float expectedX;
    } scales[] = {{R"({"Scale": [0.6, 0.9]})", 0.6f}, {R"({"Scale": [0.6]})", 0.5f},
                  {R"({"Scale": "big"})", 0.5f},      {R"({"Scale": [0.6, -1]})", 0.5f},
                  {R"({"Scale": [1e39, 1]})", 0.5f},  {R"({"Scale": [0.6, "x"]})", 0.5f}};
    // Looking at x alone is enough: a reader that kept half of a bad pair would leave 0.6 there
    // instead of 0.5.
    for (const auto& row : scales)
        EXPECT_FLOAT_EQ(TileConfiguration::FromJson(row.json).Scale.x, row.expectedX) << row.json;

    // Inside the nested theme each colour again falls back alone: red is replaced, while its three
    // neighbours are refused for a channel above 1, a missing fourth number and a null.
    const TileConfiguration tile = TileConfiguration::FromJson(
        R"({"Theme": {"Red": [1, 0, 0, 1], "Blue": [2, 0, 0, 1], "Black": [0, 0, 0], "Yellow": null}})");
    ExpectNear(tile.Theme.Red, {1, 0, 0, 1}, "red");
    ExpectNear(tile.Theme.Blue, TileConfiguration::TileTheme{}.Blue, "blue out of range");
    ExpectNear(tile.Theme.Black, TileConfiguration::TileTheme{}.Black, "black too short");
    ExpectNear(tile.Theme.Yellow, TileConfiguration::TileTheme{}.Yellow, "yellow null");
    // A theme of the wrong type costs only the theme; the scale beside it is still read.
    ExpectNear(TileConfiguration::FromJson(R"({"Theme": 3, "Scale": [1, 2]})").Scale, 1, 2,
               "bad theme, good scale");

    const BoardConfiguration board = BoardConfiguration::FromJson(
        R"({"MaxSlotsInRow": 4, "SlotPadding": 0.2, "Tint": [0.5, 0.5, 0.5, 1]})");
    // The limit is refused although it is a positive whole number: 2 rows of 4 give 8 places,
    // against 21 tiles dealt by default. The padding and tint next to it are still taken.
    EXPECT_EQ(board.MaxSlotsInRow, 17);  // two rows of 4 cannot hold a hand
    EXPECT_FLOAT_EQ(board.SlotPadding, 0.2f);
    ExpectNear(board.Tint, {0.5f, 0.5f, 0.5f, 1}, "tint");

    const AIConfiguration ai =
        AIConfiguration::FromJson(R"({"PickUpTileDuration": -1, "DropTileDuration": 0})");
    // Zero is the boundary: a duration of 0 is accepted and kept, and only the negative one
    // returns to its default.
    EXPECT_FLOAT_EQ(ai.PickUpTileDuration, 0.4f);
    EXPECT_FLOAT_EQ(ai.DropTileDuration, 0.0f);
}

TEST(TileThemeTest, SpriteAndColourLookups) {
    TileConfiguration::TileTheme theme;
    theme.BlankSprite = 99;
    // The handles spell out what they stand for, hundreds for the colour and the rest for the
    // number. Number n sits at index n - 1, so black 1 is the first entry, 101, and blue 13 the
    // last, 213.
    for (int n = 1; n <= 13; ++n) {
        theme.BlackSprites.push_back(100 + n);
        theme.BlueSprites.push_back(200 + n);
        theme.RedSprites.push_back(300 + n);
    }
    theme.YellowSprites = {401, 402};  // a short list
    EXPECT_EQ(theme.GetSprite(1, TileEColor::Black), 101);
    EXPECT_EQ(theme.GetSprite(13, TileEColor::Blue), 213);
    EXPECT_EQ(theme.GetSprite(7, TileEColor::Red), 307);
    EXPECT_EQ(theme.GetSprite(2, TileEColor::Yellow), 402);
    // Yellow 3 would be index 2 in a list of two, one past its end, so the blank sprite is
    // returned.
    EXPECT_EQ(theme.GetSprite(3, TileEColor::Yellow), 99);  // no picture for it
    // 0 and 14 are the nearest numbers outside 1 to 13; as indexes they would be -1 and 13, both
    // outside the list.
    EXPECT_EQ(theme.GetSprite(0, TileEColor::Black), 99);
    EXPECT_EQ(theme.GetSprite(14, TileEColor::Black), 99);
    EXPECT_EQ(theme.GetSprite(5, static_cast<TileEColor>(7)), 99);

    EXPECT_EQ(theme.GetColor(TileEColor::Red), theme.Red);
    EXPECT_EQ(theme.GetColor(TileEColor::Yellow), theme.Yellow);
    // A colour value outside the enum gives opaque cyan, which differs from the theme colours,
    // instead of undefined memory.
    EXPECT_EQ(theme.GetColor(static_cast<TileEColor>(-1)), (engine::Color{0, 1, 1, 1}));
}

TEST(AvatarsTest, LookupsAndUniformBotPictures) {
    Avatars avatars;
    avatars.UserAvatars = {1, 2, 3};
    // The two ranges do not overlap, males ending at 12 and females starting at 20, so a picture
    // drawn from the wrong list is recognised by its number.
    avatars.BotMaleAvatars = {10, 11, 12};
    avatars.BotFemaleAvatars = {20, 21, 22, 23};
    EXPECT_EQ(avatars.GetUserAvatarCount(), 3);
    EXPECT_EQ(avatars.GetUserAvatar(2), 3);
    EXPECT_EQ(avatars.GetUserAvatar(3), 1);  // a damaged index shows the first avatar
    EXPECT_EQ(avatars.GetUserAvatar(-1), 1);
    EXPECT_EQ(avatars.GetBotAvatarCount(true), 4);

    // The fixed seed makes the draws repeat from run to run, so the margins below cannot fail by
    // chance. For 4000 draws the expected counts are 4000 / 4 = 1000 and 4000 / 3 = 1333, and 150
    // is about five standard deviations.
    engine::Random::Seed(7);
    std::map<SpriteHandle, int> female, male;
    for (int i = 0; i < 4000; ++i) {
        ++female[avatars.GetBotAvatar(true)];
        ++male[avatars.GetBotAvatar(false)];
    }
    EXPECT_EQ(female.size(), 4u);
    EXPECT_EQ(male.size(), 3u);
    for (const auto& [sprite, count] : female) {
        EXPECT_GE(sprite, 20);
        EXPECT_NEAR(count, 1000, 150) << sprite;
    }
    for (const auto& [sprite, count] : male) {
        EXPECT_LE(sprite, 12);
        EXPECT_NEAR(count, 1333, 150) << sprite;
    }

    // With empty lists there is no first avatar to fall back on and nothing to draw from; both
    // lookups must return an empty handle without indexing.
    const Avatars empty;
    EXPECT_FALSE(HasSprite(empty.GetBotAvatar(true)));
    EXPECT_FALSE(HasSprite(empty.GetUserAvatar(0)));
}

TEST(MascotContainerTest, CatalogueAndLookups) {
    // The callback replaces sprite loading with a number made from the id: "bunny" gives 5 * 10 +
    // 98 = 148. It would give "empty" a handle too, so the missing picture at position 0 shows
    // that no such handle is kept there.
    const MascotContainer mascots = MascotContainer::CreateDefault([](const std::string& id) {
        return static_cast<SpriteHandle>(id.size() * 10 + static_cast<unsigned char>(id[0]));
    });
    // Fatal on a mismatch, since fixed positions are read below. The count includes the "empty"
    // entry, which leaves positions 1 to 21 for mascots.
    ASSERT_EQ(mascots.MascotCount(), 22);
    EXPECT_EQ(mascots[0].ID, "empty");
    EXPECT_FALSE(HasSprite(mascots[0].Sprite));
    std::set<std::string> ids;
    for (int i = 0; i < mascots.MascotCount(); ++i) {
        ids.insert(mascots[i].ID);
        if (i > 0) {
            EXPECT_TRUE(HasSprite(mascots[i].Sprite)) << mascots[i].ID;
        }
    }
    // As many different ids as entries means no id occurs twice, so a lookup by name has a single
    // answer.
    EXPECT_EQ(ids.size(), 22u);
    // The earlier game's names resolve: the first and last of its list, and one in between.
    EXPECT_EQ(mascots.GetIndex("bunny"), 1);
    EXPECT_EQ(mascots.GetIndex("clover"), 21);
    EXPECT_EQ(mascots["bluebead"].ID, "bluebead");
    EXPECT_TRUE(HasSprite(mascots["bluebead"].Sprite));

    // Unknown ids: an "empty" entry without a picture, position 0; comparison is exact.
    for (const char* id : {"unicorn", "Bunny", ""}) {
        EXPECT_EQ(mascots[std::string(id)].ID, "empty") << id;
        EXPECT_FALSE(HasSprite(mascots[std::string(id)].Sprite)) << id;
        EXPECT_EQ(mascots.GetIndex(id), 0) << id;
    }
    EXPECT_EQ(mascots.MascotCount(), 22);  // the lookups added nothing
    // 22 is one past the last position and -1 one before the first; both give the "empty" entry,
    // so a bad stored index can still be shown.
    EXPECT_EQ(mascots[22].ID, "empty");
    EXPECT_EQ(mascots[-1].ID, "empty");
}

TEST(DataContainerTest, FirstRegistrationSurvivesDuplicates) {
    // Registration is process-wide, so this test needs a start with no live container left by
    // another one. The inner blocks below exist to run destructors at chosen moments.
    ASSERT_EQ(DataContainer::Instance(), nullptr);
    {
        DataContainer first;
        EXPECT_TRUE(first.Register());
        EXPECT_EQ(DataContainer::Instance(), &first);
        first.HasWonPreviousGame = true;
        first.CurrentBet = 50;
        // Fills one place so that the second registration further down has something to clear.
        first.BotInfos[1].emplace().BotName = "Can";
        {
            // A later visit to the menu scene: the duplicate steps aside, the live state stays.
            DataContainer duplicate;
            // The refusal is reported by the return value. The duplicate is then destroyed at the
            // end of its block, and its destructor must not clear a registration it never held.
            EXPECT_FALSE(duplicate.Register());
            EXPECT_EQ(DataContainer::Instance(), &first);
        }
        EXPECT_EQ(DataContainer::Instance(), &first);
        EXPECT_TRUE(DataContainer::Instance()->HasWonPreviousGame);
        // Registration always leaves three fresh empty places.
        EXPECT_TRUE(first.Register());
        for (const auto& bot : first.BotInfos) EXPECT_FALSE(bot.has_value());
        // Registering again empties the opponents only; the bet chosen earlier survives.
        EXPECT_EQ(first.CurrentBet, 50);
    }
    // Destroying the registered container withdraws the pointer, so nobody can reach it after its
    // lifetime.
    EXPECT_EQ(DataContainer::Instance(), nullptr);
}

}  // namespace
}  // namespace okey
