// The profile record's defaults and accessors, the upgrade of older contents, and the rule that
// decides whether a cloud copy replaces the live profile.
#include <gtest/gtest.h>

#include "game/profile/DataConverter.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileStore.h"
#include "unit/profile/TestSupport.h"

namespace {

using okey::PlayerSaveData;
using okey::ProfileStore;

// Pins the values a new player starts with. They also matter for loading, because a JSON profile
// takes them for its missing keys.
TEST(PlayerSaveData, NewProfileDefaults) {
    PlayerSaveData p;
    EXPECT_EQ(p.PlayerName, "Player2804");
    EXPECT_EQ(p.CurrentGold, 950);
    EXPECT_EQ(p.Level, 1);
    EXPECT_EQ(p.CurrentExperience, 0);
    EXPECT_EQ(p.MaxExpThisLevel, 50);
    EXPECT_EQ(p.CurrentRoundCount, 3);
    EXPECT_EQ(p.CurrentGameType, okey::GameType::Normal);
    EXPECT_TRUE(p.Sounds && p.SendNotification && p.ShowOpponentAvatars);
    EXPECT_TRUE(p.ShowPersonalizedAds && p.GoogleAdConsent);
    EXPECT_EQ(p.UltimateVersion, 3);
    EXPECT_EQ(p.GiftTime, okey::DateTime::MinValue());
    // These strings start absent, which is not the same as empty: they are written as null.
    EXPECT_FALSE(p.userId || p.MascotID || p.GiftSenderName);
    EXPECT_EQ(p.MascotPos(), (engine::Vec3{6.26f, -0.76f, 0.0f}));
}

// Reading the position has a side effect. When the record is absent, MascotPos creates it with the
// default position, so a mere read can change what the next save writes.
TEST(PlayerSaveData, MascotPosCreatesTheMissingRecord) {
    PlayerSaveData p;
    p._serializedMascotPos.reset();
    EXPECT_EQ(p.MascotPos(), (engine::Vec3{6.26f, -0.76f, 0.0f}));
    ASSERT_TRUE(p._serializedMascotPos);  // now part of the profile, so it is stored
    p.SetMascotPos({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(*p._serializedMascotPos, PlayerSaveData::BFSerializeVec3QuickSolution(1.0f, 2.0f, 3.0f));
}

// GCC 12 with the sanitizers at -O1 reports the optional array inside a local profile as possibly
// uninitialised (a false positive of its inliner); the table below is plain value code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Without stored flags, or with an empty array, five flags are built and just the active deck's is
// set: index 3 gives {false, false, false, true, false}, and index 9 matches no deck and sets
// none. Stored flags win over the active deck: {false, true} with deck 0 is padded with false to
// five and flag 0 stays off. A longer array keeps its length of six.
TEST(PlayerSaveData, DeckConditionsAreCompleted) {
    struct Case {
        std::optional<std::vector<bool>> stored;
        int activeDeck;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {std::nullopt, 0, {true, false, false, false, false}},
        {std::nullopt, 3, {false, false, false, true, false}},
        {std::vector<bool>{}, 2, {false, false, true, false, false}},  // an empty stored array
        {std::vector<bool>{false, true},
         0,
         {false, true, false, false, false}},  // kept flags stay as they are
        {std::vector<bool>{true, false, false, false, false, true},
         1,
         {true, false, false, false, false, true}},
        {std::nullopt, 9, {false, false, false, false, false}},  // an active deck the market does not have
    };
    for (const Case& c : cases) {
        PlayerSaveData p;
        p.DeckConditions = c.stored;
        p.CurrentDeckIndex = c.activeDeck;
        p.CompleteDeckConditions();
        EXPECT_EQ(p.DeckConditions, c.expected);
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Versions 0 and 1 lose HasRated, versions 0 to 2 get GoogleAdConsent set, and all of them end at
// 3. From version 3 on nothing is touched, so 7 is not lowered to 3.
TEST(HandleExistingUsers, UpgradesOlderContentsToVersion3) {
    struct Case {
        int version;
        bool hasRated, consent;
        int expectedVersion;
        bool expectedRated, expectedConsent;
    };
    // Each case starts with HasRated true and consent false, the opposite of what the upgrade
    // writes, so that each step shows as a change.
    const Case cases[] = {
        {0, true, false, 3, false, true}, {1, true, false, 3, false, true}, {2, true, false, 3, true, true},
        {3, true, false, 3, true, false}, {7, true, false, 7, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        PlayerSaveData p;
        p.UltimateVersion = c.version;
        p.HasRated = c.hasRated;
        p.GoogleAdConsent = c.consent;
        ProfileStore::HandleExistingUsers(p);
        EXPECT_EQ(p.UltimateVersion, c.expectedVersion);
        EXPECT_EQ(p.HasRated, c.expectedRated);
        EXPECT_EQ(p.GoogleAdConsent, c.expectedConsent);
    }
}

// Takes the id and the three values that the table below varies; the other fields are the same on
// both sides, so the outcome depends on these four alone.
PlayerSaveData Profile(std::optional<std::string> id, int level, std::int64_t gold, int experience) {
    PlayerSaveData p;
    p.userId = std::move(id);
    p.Level = level;
    p.CurrentGold = gold;
    p.CurrentExperience = experience;
    p.PlayerName = "cloud";
    return p;
}

// Different ids mean adoption whatever the progress, and an absent id differs from a present one,
// while two absent ids count as equal. With equal ids the level decides first: 3 with 9999 gold
// loses to 4 with 100. At the same level more gold or more experience is enough, so 50 gold and 11
// experience replace 100 and 10. Full equality keeps the live profile.
TEST(LoadUser, AdoptsAnotherPlayersOrAFurtherAheadProfile) {
    struct Case {
        const char* what;
        PlayerSaveData local, cloud;
        bool adopted;
    };
    const Case cases[] = {
        {"other id, behind", Profile("a", 9, 5000, 90), Profile("b", 1, 10, 0), true},
        {"local id absent", Profile(std::nullopt, 9, 5000, 90), Profile("b", 1, 10, 0), true},
        {"cloud id absent", Profile("a", 9, 5000, 90), Profile(std::nullopt, 1, 10, 0), true},
        {"both absent, behind", Profile(std::nullopt, 9, 5000, 90), Profile(std::nullopt, 1, 10, 0), false},
        {"higher level, less gold", Profile("a", 4, 5000, 90), Profile("a", 5, 10, 0), true},
        {"same level, more gold", Profile("a", 4, 100, 90), Profile("a", 4, 101, 0), true},
        {"same level, less gold, more experience", Profile("a", 4, 100, 10), Profile("a", 4, 50, 11), true},
        {"everything equal", Profile("a", 4, 100, 10), Profile("a", 4, 100, 10), false},
        {"lower level, more of everything", Profile("a", 4, 100, 10), Profile("a", 3, 9999, 99), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // LoadUser changes the live profile in place, so it works on a copy and the case keeps the
        // original for the comparison after a refusal.
        PlayerSaveData live = c.local;
        PlayerSaveData cloud = c.cloud;
        // Old contents on purpose: version 1 with HasRated set makes the upgrade of an adopted
        // copy visible.
        cloud.UltimateVersion = 1;
        cloud.HasRated = true;
        const auto bytes = okey::DataConverter::ObjectToByteArray(cloud);
        const bool adopted = ProfileStore::LoadUser(live, bytes, std::string("signed-in"));
        EXPECT_EQ(adopted, c.adopted);
        if (c.adopted) {
            EXPECT_EQ(live.PlayerName, "cloud");
            EXPECT_EQ(live.Level, c.cloud.Level);
            EXPECT_EQ(live.userId, "signed-in");  // takes the signed-in player's id
            EXPECT_EQ(live.UltimateVersion, 3);   // and is upgraded
            EXPECT_FALSE(live.HasRated);
            // Profile leaves the deck flags absent, so their presence shows that the adopted copy
            // was completed.
            EXPECT_TRUE(live.DeckConditions);
        } else {
            // Compares the whole record, so a refused copy must not even put the signed-in id into
            // the live profile.
            EXPECT_EQ(live, c.local);
        }
    }
}

// Bad bytes give false and a log line, not an exception, and the live profile keeps its id "a"
// instead of taking "x".
TEST(LoadUser, UnreadableCloudDataLeavesTheLiveProfile) {
    profiletest::LogCapture log;
    PlayerSaveData live = Profile("a", 2, 20, 2);
    const std::vector<std::uint8_t> garbage{0, 1, 2, 3};
    EXPECT_FALSE(ProfileStore::LoadUser(live, garbage, std::string("x")));
    EXPECT_FALSE(ProfileStore::LoadUser(live, {}, std::string("x")));
    EXPECT_EQ(live, Profile("a", 2, 20, 2));
    EXPECT_TRUE(log.Contains("user loaded from bytes: EXCEPTION!: "));
}

}  // namespace
