/*
 * Builds the rules from the member defaults and the JSON text that Load fetches. A refused field
 * keeps its own default and does not affect the others, so a result can mix file values and
 * defaults.
 */
#include "game/config/GameConfiguration.h"

#include <climits>

#include "engine/platform/Platform.h"
#include "game/config/ConfigReader.h"

namespace okey {
namespace {
// Penalties and rewards stay far from int overflow when a round adds them up.
constexpr int kScoreLimit = 1000000;
}  // namespace

GameConfiguration GameConfiguration::FromJson(const std::optional<std::string>& jsonText) {
    GameConfiguration c;
    ConfigReader r(kAssetName, jsonText);
    // The lower bound keeps the tolerance above zero: a file value of 0 is refused and 0.01 stays.
    r.Read("ErrorTolerance", c.ErrorTolerance, 1e-6f, 1.0f);
    // Only checked for being a non-empty text; whether a controller of that name exists is not
    // tested here.
    r.Read("PlayerControllerTypeName", c.PlayerControllerTypeName);
    r.Read("AIControllerTypeName", c.AIControllerTypeName);
    // Equal bounds let only 106 through. Any other count is logged and the default, also 106,
    // stays.
    r.Read("TotalTileCount", c.TotalTileCount, 106, 106);
    // Four seats of up to 26, the extra tile and the indicator still fit into 106.
    r.Read("distributedTileCountOnRoundStart", c.distributedTileCountOnRoundStart, 1, 26);
    // The range reaches below zero because a score entry can be negative, as the default
    // RewardForFinishing of -101 is.
    r.Read("PenaltyForNotOpening", c.PenaltyForNotOpening, -kScoreLimit, kScoreLimit);
    r.Read("PenaltyForHavingAnOkeyOnBoardOnRoundEnd", c.PenaltyForHavingAnOkeyOnBoardOnRoundEnd, -kScoreLimit,
           kScoreLimit);
    r.Read("PenaltyFactorForOpeningDoubles", c.PenaltyFactorForOpeningDoubles, -kScoreLimit, kScoreLimit);
    r.Read("PenaltyFactorWhenAnotherFinishedByOpening", c.PenaltyFactorWhenAnotherFinishedByOpening,
           -kScoreLimit, kScoreLimit);
    r.Read("PenaltyFactorWhenAnotherFinishedByOkey", c.PenaltyFactorWhenAnotherFinishedByOkey, -kScoreLimit,
           kScoreLimit);
    r.Read("RewardForFinishing", c.RewardForFinishing, -kScoreLimit, kScoreLimit);
    r.Read("RewardFactorForFinishingByOpening", c.RewardFactorForFinishingByOpening, -kScoreLimit,
           kScoreLimit);
    r.Read("RewardFactorForFinishingByOkey", c.RewardFactorForFinishingByOkey, -kScoreLimit, kScoreLimit);
    r.ReportUnknownFields();
    return c;
}

GameConfiguration GameConfiguration::Load() {
    return FromJson(engine::Platform::LoadTextResource(std::string("config/") + kAssetName));
}

}  // namespace okey
