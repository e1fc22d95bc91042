#include "game/profile/PlayerSaveData.h"

#include <cstddef>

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
    flags.resize(MarketDeckCount, false);
    // The active deck counts as owned; only flags added here are touched.
    if (CurrentDeckIndex >= 0 && static_cast<std::size_t>(CurrentDeckIndex) >= had &&
        CurrentDeckIndex < MarketDeckCount)
        flags[static_cast<std::size_t>(CurrentDeckIndex)] = true;
}

}  // namespace okey
