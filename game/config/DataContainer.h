#pragma once
// The state the menu hands to the game scene and that lives for the whole process: the bet and
// room chosen, the three generated opponents, the catalogues, and a few flags of the review prompt
// and the first game. Everything here is inline so that the economy code, which fills the
// opponents, can use it without linking the game scene code.
#include <array>
#include <optional>

#include "game/config/Avatars.h"
#include "game/config/BotInfo.h"
#include "game/config/MascotContainer.h"
#include "game/config/SpriteRef.h"

namespace okey {

class DataContainer {
  public:
    DataContainer() = default;
    DataContainer(const DataContainer&) = delete;
    DataContainer& operator=(const DataContainer&) = delete;
    ~DataContainer() {
        if (_instance == this) _instance = nullptr;
    }

    // The live, scene-crossing instance (none before the first registration).
    static DataContainer* Instance() { return _instance; }

    // Registration when the object is created: the first one becomes Instance and is to survive
    // scene loads (returns true); a later duplicate returns false and its owner destroys it. Either
    // way this object's BotInfos become three fresh empty places.
    bool Register() {
        const bool becameInstance = _instance == nullptr || _instance == this;
        if (becameInstance) _instance = this;
        BotInfos = {};
        return becameInstance;
    }

    SpriteHandle PlayerAvatar{};
    int CurrentBet = 0;
    // Seats 1, 2, 3 after the user; filled by GameDynamics::GenerateBot at Play.
    std::array<std::optional<BotInfo>, 3> BotInfos;
    // The catalogues, set when the menu scene is built; not owned.
    Avatars* AvatarsSO = nullptr;
    okey::MascotContainer* MascotContainer = nullptr;
    int CurrentMinBet = 0;
    int RoomIndex = 0;
    bool RateLater = false;
    bool HasWonPreviousGame = false;
    bool HasSeenRateUsThisSession = false;
    bool HasSeenRateUsRecently = false;
    bool DisableNewGameButtonForFirstGame = false;

  private:
    static inline DataContainer* _instance = nullptr;
};

}  // namespace okey
