#include "game/profile/PlayerSaveData.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <type_traits>

namespace okey {

engine::Vec3 PlayerSaveData::MascotPos() {
    if (!_serializedMascotPos) _serializedMascotPos = BFSerializeVec3QuickSolution(DefaultMascotPos);
    return {_serializedMascotPos->x, _serializedMascotPos->y, _serializedMascotPos->z};
}

void PlayerSaveData::SetMascotPos(engine::Vec3 position) {
    _serializedMascotPos = BFSerializeVec3QuickSolution(position);
}

void PlayerSaveData::CompleteDeckConditions() {
    if (!DeckConditions) DeckConditions.emplace();
    std::vector<bool>& flags = *DeckConditions;
    const std::size_t had = flags.size();
    if (had >= static_cast<std::size_t>(MarketDeckCount)) return;
    // With two stored flags and deck 3 active, flags 2 to 4 are added and only flag 3 becomes
    // true. With deck 1 active, its stored flag stays as it was.
    flags.resize(MarketDeckCount, false);
    // The active deck counts as owned; only flags added here are touched.
    if (CurrentDeckIndex >= 0 && static_cast<std::size_t>(CurrentDeckIndex) >= had &&
        CurrentDeckIndex < MarketDeckCount)
        flags[static_cast<std::size_t>(CurrentDeckIndex)] = true;
}

std::vector<std::string> PlayerSaveData::ClampToSaneRanges() {
    std::vector<std::string> changed;
    auto clamp = [&](auto& value, auto low, auto high, const char* name) {
        using T = std::remove_reference_t<decltype(value)>;
        const T kept = std::clamp<T>(value, static_cast<T>(low), static_cast<T>(high));
        if (kept != value) changed.emplace_back(name);
        value = kept;
    };
    constexpr int kIntMax = std::numeric_limits<int>::max();
    clamp(Level, MinLevel, MaxLevel, "Level");
    clamp(CurrentExperience, 0, kIntMax, "CurrentExperience");
    clamp(CurrentGold, std::int64_t{0}, MaxGold, "CurrentGold");
    clamp(TotalGoldEarned, std::int64_t{0}, MaxGold, "TotalGoldEarned");
    clamp(GamePlayed, 0, kIntMax, "GamePlayed");
    clamp(GameWin, 0, kIntMax, "GameWin");
    clamp(PotsBroken, 0, kIntMax, "PotsBroken");
    // Amounts waiting to be paid (a watched video, the hourly gift) are added to the gold as they
    // stand: a negative one would take gold away.
    clamp(WatchAdReward, std::int64_t{0}, MaxGold, "WatchAdReward");
    clamp(GiftAmount, 0, kIntMax, "GiftAmount");
    return changed;
}

}  // namespace okey
