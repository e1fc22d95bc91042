#pragma once
// The player profile: everything the game remembers about the user between launches. One live
// record, owned by ProfileOwner and changed in place by the menus and the table. The fields, in
// this order and under these names, are also the members of the stored form (see DataConverter).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/profile/DateTime.h"
#include "game/profile/GameType.h"

namespace okey {

class PlayerSaveData {
  public:
    // A storable copy of a position (the mascot's place on the table).
    struct BFSerializeVec3QuickSolution {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;

        BFSerializeVec3QuickSolution() = default;
        BFSerializeVec3QuickSolution(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
        explicit BFSerializeVec3QuickSolution(engine::Vec3 v) : x(v.x), y(v.y), z(v.z) {}
        bool operator==(const BFSerializeVec3QuickSolution&) const = default;
    };

    // Number of tile decks in the market, one ownership flag each.
    static constexpr int MarketDeckCount = 5;
    // Where a mascot stands until the user moves it.
    static constexpr engine::Vec3 DefaultMascotPos{6.26f, -0.76f, 0.0f};

    int UltimateVersion = 3;
    std::optional<std::string> userId;
    std::optional<std::string> PlayerName = std::string("Player2804");
    std::int64_t CurrentGold = 950;
    int AvatarIndex = 0;
    std::optional<std::string> MascotID;
    int Level = 1;
    int CurrentExperience = 0;
    int MaxExpThisLevel = 50;
    int BackToBackLoses = 0;
    int CurrentDeckIndex = 0;
    std::optional<std::vector<bool>> DeckConditions;
    GameType CurrentGameType = GameType::Normal;
    int CurrentRoundCount = 3;
    bool HasSaveToCloud = false;
    bool RecoveredOldSave = false;
    int PotsBroken = 0;
    int GamePlayed = 0;
    int GameWin = 0;
    std::int64_t TotalGoldEarned = 0;
    bool Sounds = true;
    bool SendNotification = true;
    bool ShowOpponentAvatars = true;
    bool HasGift = false;
    DateTime GiftTime = DateTime::MinValue();
    std::optional<std::string> GiftSenderName;
    int GiftSenderAvatarIndex = 0;
    bool isGiftSenderMale = false;
    int GiftAmount = 0;
    bool PrivacyPolicyDecided = false;
    bool ShowPersonalizedAds = true;
    bool HasSeenAppTracking = false;
    bool GoogleAdConsent = true;
    bool HasRated = false;
    bool HasSeenOnlinePromo = false;
    std::int64_t WatchAdReward = 0;
    bool HasReceivedOneTimeReward_2_0_6 = false;
    std::optional<BFSerializeVec3QuickSolution> _serializedMascotPos =
        BFSerializeVec3QuickSolution(DefaultMascotPos);

    // The mascot's position. Reading a profile without one first stores the default position.
    engine::Vec3 MascotPos();
    void SetMascotPos(engine::Vec3 position);

    // Gives the profile its deck ownership flags before anything reads them: a profile without the
    // array gets MarketDeckCount flags, all false except the active deck's. A shorter array (an
    // empty one can be stored) is padded the same way so no deck index reads past its end.
    void CompleteDeckConditions();

    // Sane ranges of the values the game does arithmetic on. A profile edited by hand or damaged
    // may hold anything; loading keeps these within the ranges so that no game can overflow them.
    static constexpr int MinLevel = 1;
    static constexpr int MaxLevel = 10000;
    static constexpr std::int64_t MaxGold = std::int64_t{1} << 62;
    // Brings Level into MinLevel..MaxLevel, CurrentExperience to at least 0, CurrentGold and
    // TotalGoldEarned into 0..MaxGold, the game counters and the amounts waiting to be paid
    // (WatchAdReward, GiftAmount) to at least 0. Returns the names of
    // the fields it changed (empty for a sane profile).
    std::vector<std::string> ClampToSaneRanges();
    // a + b held in 0..MaxGold (an amount of gold added to or taken from another), never
    // overflowing whatever the two are.
    static constexpr std::int64_t SaneGoldSum(std::int64_t a, std::int64_t b) {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum)) sum = b > 0 ? MaxGold : 0;
        return sum < 0 ? 0 : sum > MaxGold ? MaxGold : sum;
    }
    // n times an amount of gold, held in 0..MaxGold the same way (n >= 0).
    static constexpr std::int64_t SaneGoldTimes(std::int64_t amount, int n) {
        std::int64_t product = 0;
        if (__builtin_mul_overflow(amount, std::int64_t{n}, &product)) product = amount > 0 ? MaxGold : 0;
        return product < 0 ? 0 : product > MaxGold ? MaxGold : product;
    }

    bool operator==(const PlayerSaveData&) const = default;
};

}  // namespace okey
