#pragma once
// One room tile of the menu's room list: its minimum and maximum bet with the inline gold icon,
// and, while the user's level is below the room's, the locked panel with the level it needs.
#include <string>

#include "engine/core/Component.h"
#include "game/economy/RoomData.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace okey {

class Room : public engine::Component {
  public:
    engine::Text* MinGoldText = nullptr;
    engine::Text* MaxGoldText = nullptr;
    engine::Text* LevelRequiredText = nullptr;
    engine::SceneObject* LockedPanel = nullptr;
    engine::SceneObject* UnlockedPanel = nullptr;
    // The tile's button; it takes presses only while the room is unlocked.
    engine::Button* RoomButton = nullptr;

    // Shows the room. The texts are "<Min> <amount><sprite=0>", "<Max> <amount><sprite=0>" and,
    // for a room above the user's level, "<Level> <level>"; an unlocked room hides its locked panel.
    void PrepareRoom(const RoomData& roomData, int roomIndex, const std::string& localizedMinText,
                     const std::string& localizedMaxText, const std::string& localizedLevelText);
    // Opens the bet screen for this room (the locked panel keeps a locked room from being pressed).
    void OnRoomPressed();

    const RoomData& roomData() const { return _roomData; }
    int roomIndex() const { return _roomIndex; }
    bool unlocked() const { return unlocked_; }

  private:
    RoomData _roomData{0, 0, 0, 1};
    int _roomIndex = 0;
    bool unlocked_ = false;
};

}  // namespace okey
