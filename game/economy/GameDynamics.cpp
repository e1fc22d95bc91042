#include "game/economy/GameDynamics.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "game/config/DataContainer.h"
#include "game/economy/Constants.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileOwner.h"

namespace okey {
namespace {

// A uniform integer from low to high, both included. The bounds are formed in 64 bits and kept
// within int so that no level, however large, overflows the engine call's exclusive upper bound.
int UniformInclusive(std::int64_t low, std::int64_t high, bool chance = false) {
    low = std::clamp<std::int64_t>(low, INT_MIN, INT_MAX - 1);
    high = std::clamp<std::int64_t>(high, low, INT_MAX - 1);
    return chance ? engine::ChanceRandom::Range(static_cast<int>(low), static_cast<int>(high + 1))
                  : engine::Random::Range(static_cast<int>(low), static_cast<int>(high + 1));
}
// The same for gold handed out outside the game (gifts, video rewards), from the chance generator.
int ChanceInclusive(std::int64_t low, std::int64_t high) {
    return UniformInclusive(low, high, true);
}

// Opponent gold for a room of this minimum bet, multiplied in 64 bits (room 29 would overflow int).
std::int64_t BotGold(std::int64_t minBet) {
    return minBet * UniformInclusive(90, 149);
}

int SaturateToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

template <size_t N>
std::string PickName(const std::array<std::string_view, N>& names) {
    return std::string(names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(N)))]);
}

}  // namespace

const std::array<RoomData, 30> GameDynamics::ROOMS = {{
    {1, 10, 50, 10},
    {2, 30, 100, 10},
    {3, 50, 200, 10},
    {4, 50, 300, 50},
    {5, 100, 500, 50},
    {7, 100, 800, 100},
    {9, 200, 1000, 100},
    {11, 300, 2000, 100},
    {13, 500, 3000, 500},
    {15, 1000, 5000, 500},
    {17, 2000, 10000, 1000},
    {20, 5000, 20000, 1000},
    {25, 10000, 30000, 1000},
    {30, 20000, 40000, 2000},
    {35, 30000, 50000, 2000},
    {40, 40000, 60000, 5000},
    {45, 50000, 75000, 5000},
    {50, 100000, 200000, 10000},
    {60, 200000, 300000, 10000},
    {70, 300000, 400000, 10000},
    {80, 400000, 500000, 10000},
    {90, 500000, 800000, 50000},
    {100, 500000, 1000000, 50000},
    {101, 500000, 2000000, 100000},
    {110, 1000000, 5000000, 500000},
    {120, 1000000, 10000000, 1000000},
    {130, 1000000, 50000000, 5000000},
    {140, 10000000, 100000000, 10000000},
    {150, 100000000, 500000000, 100000000},
    {160, 500000000, 1000000000, 100000000},
}};

int GameDynamics::GetTotalXpToNextLevel(int currentLevel) {
    // Single precision on purpose: the level's need is ceil of the float product, as the profiles
    // of the earlier game hold it (level 2 needs 71, not a double-rounded value).
    const float root = std::sqrt(static_cast<float>(std::max(currentLevel, 1)));
    const float need = root * 50.0f;
    return static_cast<int>(std::ceil(need));
}

int GameDynamics::GetGameExperience(bool won, int roundCount, bool lastRoundEndedWithOkey) {
    std::int64_t experience = std::int64_t{XP_FOR_LOSE} * roundCount;
    if (won) {
        experience += XP_FOR_WIN;
        if (lastRoundEndedWithOkey) experience += XP_FOR_OKEY;
    }
    return SaturateToInt(experience);
}

bool GameDynamics::AddExperience(PlayerSaveData& profile, int experience) {
    // In 64 bits and saturated back into int, so that no stored value overflows the sums.
    const std::int64_t total = std::int64_t{profile.CurrentExperience} + experience;
    if (total < profile.MaxExpThisLevel) {
        profile.CurrentExperience = SaturateToInt(total);
        return false;
    }
    profile.Level = SaturateToInt(std::int64_t{profile.Level} + 1);
    profile.CurrentExperience = SaturateToInt(total - profile.MaxExpThisLevel);
    profile.MaxExpThisLevel = GetTotalXpToNextLevel(profile.Level);
    return true;
}

void GameDynamics::GenerateBot() {
    DataContainer* data = DataContainer::Instance();
    ProfileOwner* store = ProfileOwner::Inst();
    if (!data || !store) {
        engine::Log::Error("cannot generate opponents: no {}", data ? "profile" : "DataContainer");
        return;
    }
    GenerateBot(*data, store->PlayerData());
}

void GameDynamics::GenerateBot(DataContainer& data, const PlayerSaveData& profile) {
    for (std::optional<BotInfo>& slot : data.BotInfos) {
        if (!slot) slot.emplace();
        BotInfo& bot = *slot;
        bot.BotLevel = GenerateBotLevel(profile.Level);
        bot.BotTotalGold = BotGold(data.CurrentMinBet);  // GenerateBotGold on this container
        const bool isFemale = engine::Random::Range(0, 2) == 1;
        bot.BotSex = isFemale ? BotInfo::Sex::Female : BotInfo::Sex::Male;
        if (data.AvatarsSO) {
            bot.BotAvatar = data.AvatarsSO->GetBotAvatar(isFemale);
        } else {
            engine::Log::Error("no avatar catalogue; opponent shown without a picture");
            bot.BotAvatar = SpriteHandle{};
        }
        // The device language, not the language of the texts, picks the Turkish name lists.
        if (engine::Platform::IsTurkish())
            bot.BotName =
                isFemale ? PickName(Constants::BOT_NAMES_FEMALE_TR) : PickName(Constants::BOT_NAMES_MALE_TR);
        else
            bot.BotName =
                isFemale ? PickName(Constants::BOT_NAMES_FEMALE) : PickName(Constants::BOT_NAMES_MALE);
    }
}

int GameDynamics::GenerateBotLevel(int level) {
    return UniformInclusive(level, std::int64_t{level} + 1);
}

std::int64_t GameDynamics::GenerateBotGold(int /*level*/) {
    const DataContainer* data = DataContainer::Instance();
    if (!data) engine::Log::Error("no DataContainer; opponent gold drawn for a minimum bet of 0");
    return BotGold(data ? data->CurrentMinBet : 0);
}

std::int64_t GameDynamics::GetGiftGoldAmount(int userLevel) {
    return 10 * static_cast<std::int64_t>(
                    ChanceInclusive(std::int64_t{userLevel} + 14, 2 * std::int64_t{userLevel} + 27));
}

std::int64_t GameDynamics::GetVideoReward(int userLevel) {
    return 10 * static_cast<std::int64_t>(
                    ChanceInclusive(std::int64_t{userLevel} + 9, 2 * std::int64_t{userLevel} + 22));
}

}  // namespace okey
