// The economy: experience curve and level-ups, the room table, opponent generation (levels, gold,
// sex/picture/name agreement, the order of draws, the Turkish name lists), gift and video amounts,
// and the name lists themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "game/config/DataContainer.h"
#include "game/economy/Constants.h"
#include "game/economy/GameDynamics.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileOwner.h"

namespace okey {
namespace {

// Compares text by content and exactly, so a name must match including its case and its Turkish
// letters.
template <size_t N>
bool Contains(const std::array<std::string_view, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The rows agree with 50 times the square root of the level, rounded up: level 6 gives 122.47 and
// so 123, level 9 exactly 150. Levels below 1 count as level 1.
TEST(ExperienceTest, CurveInSinglePrecision) {
    const std::pair<int, int> rows[] = {{1, 50},
                                        {2, 71},
                                        {3, 87},
                                        {4, 100},
                                        {5, 112},
                                        {6, 123},
                                        {7, 133},
                                        {8, 142},
                                        {9, 150},
                                        {10, 159},
                                        {20, 224},
                                        {50, 354},
                                        {100, 500},
                                        {160, 633},
                                        {0, 50},
                                        {-3, 50},
                                        // The first level where double precision would give one more.
                                        {17498, 6614}};
    // In the last row the exact value is about 6614.0003. Single precision loses that small
    // excess, so rounding up stays at 6614, where double precision would reach 6615. Changing the
    // type of the calculation therefore changes the curve.
    for (const auto& [level, need] : rows)
        EXPECT_EQ(GameDynamics::GetTotalXpToNextLevel(level), need) << level;
    // Far levels stay defined and grow.
    EXPECT_GT(GameDynamics::GetTotalXpToNextLevel(INT_MAX), GameDynamics::GetTotalXpToNextLevel(1000000));
}

// The awards fit 4 points per round, 18 more for a win and another 40 when the won game ended with
// an okey: 3 rounds won that way give 12 + 18 + 40 = 70. In the first row 125 + 70 = 195 covers
// the need of 133, leaving 62 at level 8.
TEST(ExperienceTest, GameAwardsAndSingleLevelUp) {
    const struct {
        int level, experience, need;
        bool won;
        int rounds;
        bool okey;
        int gained, newLevel, newExperience, newNeed;
    } rows[] = {
        {7, 125, 133, true, 3, true, 70, 8, 62, 142},
        {1, 45, 50, true, 11, true, 102, 2, 97, 71},  // only one level per game
        {2, 97, 71, false, 1, false, 4, 3, 30, 87},   // ... the next game brings the next
        {5, 10, 112, false, 1, false, 4, 5, 14, 112},
        {5, 10, 112, false, 11, true, 44, 5, 54, 112},  // an okey finish counts only in a won game
        {5, 10, 112, true, 5, false, 38, 5, 48, 112},
        {3, 86, 87, false, 1, false, 4, 4, 3, 100},
    };
    // Each row starts from a fresh profile. In the second row 45 + 102 - 50 leaves 97, already
    // above the next need of 71, and the level still rises by one only; the third row carries on
    // from exactly that state.
    for (const auto& row : rows) {
        PlayerSaveData profile;
        profile.Level = row.level;
        profile.CurrentExperience = row.experience;
        profile.MaxExpThisLevel = row.need;
        const int gained = GameDynamics::GetGameExperience(row.won, row.rounds, row.okey);
        EXPECT_EQ(gained, row.gained) << row.level << "/" << row.experience;
        // The return value tells whether a level was gained, which is compared with the change the
        // row expects.
        EXPECT_EQ(GameDynamics::AddExperience(profile, gained), row.newLevel != row.level);
        EXPECT_EQ(profile.Level, row.newLevel) << row.level << "/" << row.experience;
        EXPECT_EQ(profile.CurrentExperience, row.newExperience) << row.level << "/" << row.experience;
        EXPECT_EQ(profile.MaxExpThisLevel, row.newNeed) << row.level << "/" << row.experience;
    }
}

TEST(RoomTableTest, ShapeOfTheTable) {
    const auto& rooms = GameDynamics::ROOMS;
    // Fatal on a mismatch, because positions up to 29 are read directly below.
    ASSERT_EQ(rooms.size(), 30u);
    // The four numbers are level, minimum bet, maximum bet and step: the first room runs from 10
    // to 50 in tens.
    EXPECT_EQ(rooms[0], RoomData(1, 10, 50, 10));
    EXPECT_EQ(rooms[23], RoomData(101, 500000, 2000000, 100000));
    EXPECT_EQ(rooms[29], RoomData(160, 500000000, 1000000000, 100000000));
    for (size_t i = 0; i < rooms.size(); ++i) {
        if (i > 0) {
            // Levels must rise strictly, so no two rooms share one, whereas neighbouring rooms may
            // have the same minimum bet.
            EXPECT_GT(rooms[i].Level, rooms[i - 1].Level) << i;
            EXPECT_GE(rooms[i].MinBet, rooms[i - 1].MinBet) << i;
        }
        EXPECT_LT(rooms[i].MinBet, rooms[i].MaxBet) << i;
        EXPECT_EQ(rooms[i].MaxBet % rooms[i].IncreaseAmount, 0) << i;
        // Every room but 26 starts on a whole step; room 26's minimum is a fifth of its step.
        EXPECT_EQ(rooms[i].MinBet % rooms[i].IncreaseAmount == 0, i != 26) << i;
    }
    EXPECT_EQ(rooms[26].IncreaseAmount, 5 * rooms[26].MinBet);
}

// Gives each test a registered container with a small avatar catalogue, a known room and a fixed
// seed. The catalogue is declared before the container that points to it, so it is destroyed after
// it.
class OpponentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Fails at once if another container is still registered, since the generator would then
        // read that one's room and not the values set here.
        ASSERT_TRUE(data_.Register());
        // Male pictures end at 3 and female ones begin at 11, so a picture's number alone tells
        // its sex.
        avatars_.BotMaleAvatars = {1, 2, 3};
        avatars_.BotFemaleAvatars = {11, 12, 13, 14};
        data_.AvatarsSO = &avatars_;
        data_.CurrentMinBet = 10;
        // Names depend on the device language, so it is pinned here to keep the machine running
        // the tests from choosing the list.
        engine::Platform::SetSystemLanguage("en-US");
        engine::Random::Seed(2024);
    }
    void TearDown() override { engine::Platform::SetSystemLanguage(""); }

    Avatars avatars_;
    DataContainer data_;
    PlayerSaveData profile_;
};

// Opponents have the user's level or one more, never less. 160 is the level of the last room, and
// 161 must still appear there, so the level is not capped by the room table. With 200 draws both
// values are practically certain to turn up.
TEST_F(OpponentTest, LevelsAroundTheUser) {
    for (const int level : {1, 160}) {
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) seen.insert(GameDynamics::GenerateBotLevel(level));
        EXPECT_EQ(seen, (std::set<int>{level, level + 1})) << level;
    }
}

TEST_F(OpponentTest, GoldIsMinimumBetTimes90To149In64Bits) {
    // The smallest and the largest minimum bet in the room table.
    for (const int minBet : {10, 500000000}) {
        data_.CurrentMinBet = minBet;
        // The starting values lie outside the possible results, so the first draw replaces both.
        std::int64_t low = INT64_MAX, high = 0;
        for (int i = 0; i < 2000; ++i) {
            const std::int64_t gold = GameDynamics::GenerateBotGold(1);
            ASSERT_EQ(gold % minBet, 0);
            low = std::min(low, gold);
            high = std::max(high, gold);
        }
        // There are 60 possible factors, from 90 to 149, and 2000 draws, so both ends are expected
        // to be hit exactly. The products are formed in 64 bits here too; 90 * 500000000 would
        // overflow an int.
        EXPECT_EQ(low, 90LL * minBet) << minBet;
        EXPECT_EQ(high, 149LL * minBet) << minBet;
    }
    // Relies on the container still holding the last bet of the loop, 500000000: even the lowest
    // gold is then 45000000000.
    EXPECT_GT(GameDynamics::GenerateBotGold(1), INT_MAX);  // room 29 is beyond 32 bits
}

// Fixes the sequence of random draws, not only their results. An extra, missing or swapped draw in
// the generator shifts the values that follow and breaks the comparison, and with it any game
// replayed from a seed.
TEST_F(OpponentTest, RecordsAreFilledInTheDocumentedDrawOrder) {
    profile_.Level = 12;
    // A record left from an earlier game sits in the middle place and has to be replaced, not
    // kept.
    data_.BotInfos[1].emplace().BotName = "old";
    engine::Random::Seed(99);
    GameDynamics::GenerateBot(data_, profile_);

    // Replay the same seed by hand: level, gold, sex, picture, name for each record in turn.
    engine::Random::Seed(99);
    for (const auto& slot : data_.BotInfos) {
        ASSERT_TRUE(slot.has_value());
        // The upper bound of Range is exclusive: 12 and 14 give level 12 or 13, and 90 and 150
        // give the factors 90 to 149.
        const int level = engine::Random::Range(12, 14);
        const std::int64_t gold = 10LL * engine::Random::Range(90, 150);
        const bool female = engine::Random::Range(0, 2) == 1;
        // Only the chosen branch draws, so each record uses one number for its picture, whichever
        // the sex. The bounds are the list sizes set up by the fixture.
        const SpriteHandle picture = female ? avatars_.BotFemaleAvatars[engine::Random::Range(0, 4)]
                                            : avatars_.BotMaleAvatars[engine::Random::Range(0, 3)];
        // 303 and 302 are the sizes of the general name lists. When a list grows, these bounds
        // must follow, or the replay picks different names.
        const std::string name = female
                                     ? std::string(Constants::BOT_NAMES_FEMALE[engine::Random::Range(0, 303)])
                                     : std::string(Constants::BOT_NAMES_MALE[engine::Random::Range(0, 302)]);
        EXPECT_EQ(slot->BotLevel, level);
        EXPECT_EQ(slot->BotTotalGold, gold);
        EXPECT_EQ(slot->BotSex, female ? BotInfo::Sex::Female : BotInfo::Sex::Male);
        EXPECT_EQ(slot->BotAvatar, picture);
        EXPECT_EQ(slot->BotName, name);
    }
}

TEST_F(OpponentTest, DeviceLanguagePicksTheNameListsAndSexAgrees) {
    const struct {
        const char* language;
        bool turkish;
    } rows[] = {{"tr-TR", true}, {"en-US", false}, {"de-DE", false}};
    for (const auto& row : rows) {
        engine::Platform::SetSystemLanguage(row.language);
        std::set<BotInfo::Sex> sexes;
        // 100 games with three opponents each give 300 records per language, enough for both sexes
        // and for a name from the wrong list to show up.
        for (int game = 0; game < 100; ++game) {
            GameDynamics::GenerateBot(data_, profile_);
            for (const auto& slot : data_.BotInfos) {
                ASSERT_TRUE(slot.has_value());
                const bool female = slot->BotSex == BotInfo::Sex::Female;
                sexes.insert(slot->BotSex);
                // Picture and sex must agree in both directions: a female has a picture from 11
                // up, a male one below that.
                EXPECT_EQ(female, slot->BotAvatar >= 11) << slot->BotName;
                if (row.turkish) {
                    // This is a test of membership only. A name such as "Ayşe" stands in both
                    // female lists, so a single match does not tell which list was used; the
                    // number of draws does.
                    EXPECT_TRUE(female ? Contains(Constants::BOT_NAMES_FEMALE_TR, slot->BotName)
                                       : Contains(Constants::BOT_NAMES_MALE_TR, slot->BotName))
                        << row.language << " " << slot->BotName;
                } else {
                    EXPECT_TRUE(female ? Contains(Constants::BOT_NAMES_FEMALE, slot->BotName)
                                       : Contains(Constants::BOT_NAMES_MALE, slot->BotName))
                        << row.language << " " << slot->BotName;
                }
            }
        }
        // Without this check the agreement tests above would also pass if all opponents had the
        // same sex.
        EXPECT_EQ(sexes.size(), 2u) << row.language;
    }
}

TEST_F(OpponentTest, MissingCatalogueLeavesOpponentsWithoutPictures) {
    // The container may be without a catalogue. Opponents are still generated in full, with a
    // name, and only the picture stays an empty handle.
    data_.AvatarsSO = nullptr;
    GameDynamics::GenerateBot(data_, profile_);
    for (const auto& slot : data_.BotInfos) {
        ASSERT_TRUE(slot.has_value());
        EXPECT_FALSE(HasSprite(slot->BotAvatar));
        EXPECT_FALSE(slot->BotName.empty());
    }
}

// The menu's Play calls GenerateBot() with no arguments: it reads the live profile's level and the
// live DataContainer's room.
TEST(LiveOpponentTest, GenerateBotReadsTheLiveProfileAndContainer) {
    namespace fs = std::filesystem;
    // A folder of its own, emptied before use, keeps a profile left by an interrupted run from
    // influencing this one.
    const fs::path dir = fs::temp_directory_path() / "okey_economy_live";
    fs::remove_all(dir);
    engine::Platform::SetPersistentDataPath(dir.string());
    engine::Engine& engine = engine::Engine::Get();
    // The engine is shared by the whole process, so it is shut down first to start without objects
    // from earlier tests. The scene has to be registered before it can be loaded, and loaded
    // before the profile owner can be created in it.
    engine.Shutdown();
    engine.RegisterScene(1, "menu", [](engine::Scene&) {});
    engine.LoadScene(1);

    DataContainer data;
    ASSERT_TRUE(data.Register());
    // The bet is set before either call, so the first call finds a valid container and lacks only
    // the profile.
    data.CurrentMinBet = 100;
    GameDynamics::GenerateBot();  // no profile yet: logged, nothing filled
    for (const auto& slot : data.BotInfos) EXPECT_FALSE(slot.has_value());

    ProfileOwner& store = engine.ActiveScene()->Create("Ultimate").AddComponent<ProfileOwner>();
    // The component must have become the live instance by the time it is added, since the
    // generator called below gets no profile passed to it.
    ASSERT_EQ(ProfileOwner::Inst(), &store);
    store.PlayerData().Level = 40;
    GameDynamics::GenerateBot();
    for (const auto& slot : data.BotInfos) {
        ASSERT_TRUE(slot.has_value());
        EXPECT_TRUE(slot->BotLevel == 40 || slot->BotLevel == 41) << slot->BotLevel;
        // The room's 100 times 90 and times 149 are the limits, which shows that the live
        // container's bet was read.
        EXPECT_GE(slot->BotTotalGold, 9000);
        EXPECT_LE(slot->BotTotalGold, 14900);
    }
    // The engine, and with it the scene's profile owner, goes down before the data folder is
    // removed.
    engine.Shutdown();
    fs::remove_all(dir);
}

TEST(GoldAmountTest, GiftAndVideoRanges) {
    engine::Random::Seed(5);
    const struct {
        // Holding the function as a pointer lets both amounts share one loop; they differ in their
        // limits, the gift lying 50 above the video reward at the levels tested.
        std::int64_t (*draw)(int);
        int level;
        std::int64_t low, high;
        const char* what;
    } rows[] = {
        {GameDynamics::GetGiftGoldAmount, 1, 150, 290, "gift 1"},
        {GameDynamics::GetGiftGoldAmount, 10, 240, 470, "gift 10"},
        {GameDynamics::GetVideoReward, 1, 100, 240, "video 1"},
        {GameDynamics::GetVideoReward, 10, 190, 420, "video 10"},
    };
    for (const auto& row : rows) {
        std::set<std::int64_t> seen;
        // The count is taken before the draws so that it can be compared afterwards.
        const uint64_t gameDraws = engine::Random::DrawCount();
        for (int i = 0; i < 3000; ++i) {
            const std::int64_t amount = row.draw(row.level);
            ASSERT_EQ(amount % 10, 0) << row.what;
            ASSERT_GE(amount, row.low) << row.what;
            ASSERT_LE(amount, row.high) << row.what;
            seen.insert(amount);
        }
        // Each multiple of ten between the limits must occur: for the gift at level 1 that is (290
        // - 150) / 10 + 1 = 15 different amounts. At level 10 the range is wider, with 24.
        EXPECT_EQ(static_cast<std::int64_t>(seen.size()), (row.high - row.low) / 10 + 1) << row.what;
        // Gold handed out outside the game draws from the chance generator, not the deals' one.
        EXPECT_EQ(engine::Random::DrawCount(), gameDraws) << row.what;
    }
    // A huge level neither overflows nor goes negative.
    EXPECT_GT(GameDynamics::GetGiftGoldAmount(INT_MAX), 0);
    EXPECT_GT(GameDynamics::GetVideoReward(INT_MAX), 0);
}

// Checks one list for its opening entries in order, then for empty names, names with a space and
// repeats. The expected opening must not be longer than the list, since it is indexed without a
// bound check.
template <size_t N>
void ExpectNameList(const std::array<std::string_view, N>& names, std::initializer_list<const char*> first,
                    const char* what) {
    size_t i = 0;
    for (const char* name : first) EXPECT_EQ(names[i++], name) << what;
    std::set<std::string_view> unique;
    for (const std::string_view name : names) {
        EXPECT_FALSE(name.empty()) << what;
        EXPECT_EQ(name.find(' '), std::string_view::npos) << what << " '" << name << "'";
        // Inserting into the set reports false when the name is already there, so the message
        // names the repeated entry.
        EXPECT_TRUE(unique.insert(name).second) << what << " repeats " << name;
    }
}

TEST(NameListTest, CountsFirstEntriesAndNoRepeats) {
    // The sizes of the two general lists are also the bounds used by the replay of the draw order
    // above, so both places change together.
    EXPECT_EQ(Constants::BOT_NAMES_MALE.size(), 302u);
    EXPECT_EQ(Constants::BOT_NAMES_FEMALE.size(), 303u);
    EXPECT_EQ(Constants::BOT_NAMES_MALE_TR.size(), 125u);
    EXPECT_EQ(Constants::BOT_NAMES_FEMALE_TR.size(), 100u);
    ExpectNameList(Constants::BOT_NAMES_MALE, {"Ahmet", "Antonio", "Andy", "Alfred"}, "male");
    ExpectNameList(Constants::BOT_NAMES_FEMALE, {"Anna", "Ayşe", "April", "Aadya"}, "female");
    ExpectNameList(Constants::BOT_NAMES_MALE_TR, {"Can", "Murat", "Kamil", "Dursun"}, "male TR");
    ExpectNameList(Constants::BOT_NAMES_FEMALE_TR, {"Ahu", "Arzu", "Aslı", "Ayşe"}, "female TR");
}

}  // namespace
}  // namespace okey

namespace {

// Experience sums are done so that no stored value, however large, overflows them (the
// sanitizer build aborts on a signed overflow).
TEST(ExperienceTest, LargestStoredValuesDoNotOverflow) {
    // The need is set to the lowest int on purpose: INT_MAX + 12 - INT_MIN is 4294967307, far
    // beyond an int. The result is held at INT_MAX, and so is the level, although the call still
    // reports a level-up.
    okey::PlayerSaveData profile;
    profile.Level = INT_MAX;
    profile.CurrentExperience = INT_MAX;
    profile.MaxExpThisLevel = INT_MIN;
    EXPECT_TRUE(okey::GameDynamics::AddExperience(profile, 12));
    EXPECT_EQ(profile.Level, INT_MAX);
    EXPECT_EQ(profile.CurrentExperience, INT_MAX);

    // The second case has an exact answer: the sum reaches 4294967293 and taking off INT_MAX
    // leaves INT_MAX - 1. Limiting the sum before the subtraction would give 0, so the limit may
    // be applied only at the end.
    profile.CurrentExperience = INT_MAX - 1;
    profile.MaxExpThisLevel = INT_MAX;
    EXPECT_TRUE(okey::GameDynamics::AddExperience(profile, INT_MAX));
    EXPECT_EQ(profile.CurrentExperience, INT_MAX - 1);
    // The award itself is limited as well, because 4 points for each of INT_MAX rounds do not fit
    // an int.
    EXPECT_EQ(okey::GameDynamics::GetGameExperience(true, INT_MAX, true), INT_MAX);
}

}  // namespace
