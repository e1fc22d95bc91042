#pragma once
// The economy's rules: the experience curve and the experience a game is worth, the room table,
// the three opponents generated for each game, and the gold of the hourly gift and of a rewarded
// video. All static; the room table is fixed for the life of the process. Every random draw goes
// through the shared engine::Random, in the order documented on each operation.
#include <array>
#include <cstdint>

#include "game/economy/RoomData.h"

namespace okey {

class DataContainer;
class PlayerSaveData;

class GameDynamics {
  public:
    static constexpr int XP_FOR_LOSE = 4;   // per round of a finished game, won or lost
    static constexpr int XP_FOR_WIN = 18;   // extra for winning the game
    static constexpr int XP_FOR_OKEY = 40;  // further, when the won game's last round ended with an okey

    // The rooms of the main menu, index 0 first.
    static const std::array<RoomData, 30> ROOMS;

    // Experience needed to complete level currentLevel: ceil(50 * sqrt(level)) in single
    // precision. Levels below 1 (only a damaged profile holds them) count as level 1.
    static int GetTotalXpToNextLevel(int currentLevel);

    // Experience a finished game is worth (the settlement adds it to the profile).
    static int GetGameExperience(bool won, int roundCount, bool lastRoundEndedWithOkey);
    // Adds experience to the profile and levels up at most once: when CurrentExperience reaches
    // MaxExpThisLevel, Level grows by one, the level's need is subtracted and the new level's need
    // becomes MaxExpThisLevel. Returns true on a level-up.
    static bool AddExperience(PlayerSaveData& profile, int experience);

    // Fills the three opponent records of the live DataContainer for the coming game, reading the
    // live profile's level; DataContainer::CurrentMinBet must hold the chosen room's minimum bet.
    // For each record in turn the draws are: level, gold, sex, picture, name.
    static void GenerateBot();
    // The same on explicit state.
    static void GenerateBot(DataContainer& data, const PlayerSaveData& profile);

    // An opponent level for a user of this level: uniform from level to level + 1.
    static int GenerateBotLevel(int level);
    // An opponent's gold: DataContainer::CurrentMinBet x a uniform integer 90..149, in 64 bits.
    // The level is not used.
    static std::int64_t GenerateBotGold(int level);
    // Gold of an hourly gift: 10 x a uniform integer from level + 14 to 2 level + 27.
    static std::int64_t GetGiftGoldAmount(int userLevel);
    // Gold of the next rewarded video: 10 x a uniform integer from level + 9 to 2 level + 22.
    static std::int64_t GetVideoReward(int userLevel);
};

}  // namespace okey
