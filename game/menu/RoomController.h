#pragma once
// The room list: on its first frame every room tile is filled from the room table, and quick play
// opens the bet screen of the best room the user can enter.
#include <vector>

#include "engine/core/Component.h"

namespace okey {

class Room;

class RoomController : public engine::Component {
  public:
    // Entry i shows GameDynamics::ROOMS[i].
    std::vector<Room*> Rooms;

    void Start() override;
    // Opens the bet screen of the last room of the table whose level the user has reached and
    // whose minimum bet the user's gold covers; does nothing when there is none. Returns the room
    // index chosen, or -1.
    int FindMaxRoomToPlay();
};

}  // namespace okey
