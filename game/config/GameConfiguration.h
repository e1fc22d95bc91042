#pragma once
// The rules asset of the game scene: motion tolerance, the two controller names, the tile counts
// and the penalty numbers. A new asset holds the values below; assets/config/GameConfiguration.json
// may override any of them.
#include <optional>
#include <string>

namespace okey {

class GameConfiguration {
  public:
    // Arrival tolerance of tile motions (world units and degrees).
    float ErrorTolerance = 0.01f;
    // Names of the user's and the computer's controller classes; the game manager creates the
    // controllers from these names through its registry of controller kinds.
    std::string PlayerControllerTypeName = "PlayerController";
    std::string AIControllerTypeName = "AIController";
    // Tiles in the stock: two copies of 4 colours x 13 numbers, and two jokers. The stock's layout
    // is fixed by that make-up, so no other count is accepted.
    int TotalTileCount = 106;
    // Tiles dealt to each seat at a round start (the starting seat gets one more).
    int distributedTileCountOnRoundStart = 21;
    // Not read by the settlement, which uses the same numbers as fixed values.
    int PenaltyForNotOpening = 202;
    // What each okey left on a rack counts in the rack's total.
    int PenaltyForHavingAnOkeyOnBoardOnRoundEnd = 101;
    // Not read (the settlement's fixed factors).
    int PenaltyFactorForOpeningDoubles = 2;
    int PenaltyFactorWhenAnotherFinishedByOpening = 2;
    int PenaltyFactorWhenAnotherFinishedByOkey = 4;
    int RewardForFinishing = -101;
    int RewardFactorForFinishingByOpening = 2;
    int RewardFactorForFinishingByOkey = 4;

    static constexpr const char* kAssetName = "GameConfiguration";
    // The defaults overridden by the fields of jsonText (empty: no file) that are well-formed.
    static GameConfiguration FromJson(const std::optional<std::string>& jsonText);
    // The shipped asset, assets/config/GameConfiguration.json.
    static GameConfiguration Load();
};

}  // namespace okey
