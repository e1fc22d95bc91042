#pragma once
// Pieces shared by the table fixtures of the controller tests: tile faces to place by hand, and a
// game manager that records turn ends instead of handing the turn on, so one controller's turn can
// be watched alone.
#include <cstdint>
#include <vector>

#include "engine/core/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/model/Tile.h"

namespace okey::tabletest {

// A tile face; okey = true asks for the round's okey (the indicator's colour, one number up).
struct Face {
    Tile::EColor color = Tile::EColor::Black;
    int number = 1;
    bool okey = false;
};
inline Face K(int n) {
    return {Tile::EColor::Black, n};
}
inline Face B(int n) {
    return {Tile::EColor::Blue, n};
}
inline Face R(int n) {
    return {Tile::EColor::Red, n};
}
inline Face Y(int n) {
    return {Tile::EColor::Yellow, n};
}
inline Face Okey() {
    return {Tile::EColor::Black, 0, true};
}

struct TurnEnd {
    PlayerControllerBase* controller = nullptr;
    bool finished = false;
    GameManager::RoundFinishType type = GameManager::RoundFinishType::Regular;
    int64_t frame = 0;
};

// Records turn ends; the turn is not handed on.
class RecordingGameManager : public GameManager {
  public:
    std::vector<TurnEnd> turnEnds;

  protected:
    void EndTurnInternal(PlayerControllerBase* controller, bool finished, RoundFinishType type) override {
        turnEnds.push_back({controller, finished, type, engine::Time::frameCount()});
    }
};

}  // namespace okey::tabletest
