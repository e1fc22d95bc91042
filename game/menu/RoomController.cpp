/*
 * Joins the room table to the tiles and to the bet screen by one shared index. Start fills the
 * tiles once, while FindMaxRoomToPlay reads the table directly and needs no tile.
 */
#include "game/menu/RoomController.h"

#include <algorithm>

#include "game/economy/GameDynamics.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/BetController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuProfile.h"
#include "game/menu/Room.h"

namespace okey {

void RoomController::Start() {
    using TT = LocalizationManager::TextType;
    const std::string minText = LocalizationManager::GetLocalizedText("Min", TT::NORMAL);
    const std::string maxText = LocalizationManager::GetLocalizedText("Max", TT::NORMAL);
    const std::string levelText = LocalizationManager::GetLocalizedText("Level", TT::NORMAL);
    // The shorter list sets the count, so surplus tiles or surplus table rows are left alone.
    const size_t n = std::min(Rooms.size(), GameDynamics::ROOMS.size());
    for (size_t i = 0; i < n; ++i)
        if (Rooms[i])
            Rooms[i]->PrepareRoom(GameDynamics::ROOMS[i], static_cast<int>(i), minText, maxText, levelText);
}

int RoomController::FindMaxRoomToPlay() {
    const PlayerSaveData* profile = menu::Profile();
    MainMenuController* menuController = MainMenuController::Instance();
    if (!profile || !menuController || !menuController->BetCont) return -1;
    // Walks from the end, so the first match is the highest index. If room 2 fails on level and
    // room 1 on gold, room 0 is opened.
    for (int i = static_cast<int>(GameDynamics::ROOMS.size()) - 1; i >= 0; --i) {
        const RoomData& room = GameDynamics::ROOMS[static_cast<size_t>(i)];
        if (room.Level <= profile->Level && room.MinBet <= profile->CurrentGold) {
            menuController->BetCont->PrepareBetSlider(room, i);
            return i;
        }
    }
    return -1;
}

}  // namespace okey
