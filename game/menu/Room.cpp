/*
 * Turns one row of the room table into a tile and hands that same row to the bet screen on a
 * press. PrepareRoom must run first: it stores the row and index that OnRoomPressed passes on and
 * decides the lock state.
 */
#include "game/menu/Room.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/GoldFormatter.h"
#include "game/menu/BetController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuProfile.h"

namespace okey {

void Room::PrepareRoom(const RoomData& roomData, int roomIndex, const std::string& localizedMinText,
                       const std::string& localizedMaxText, const std::string& localizedLevelText) {
    _roomData = roomData;
    _roomIndex = roomIndex;
    if (MinGoldText)
        MinGoldText->SetText(localizedMinText + " " + GoldFormatter::FormatGold(roomData.MinBet) +
                             "<sprite=0>");
    if (MaxGoldText)
        MaxGoldText->SetText(localizedMaxText + " " + GoldFormatter::FormatGold(roomData.MaxBet) +
                             "<sprite=0>");
    const PlayerSaveData* profile = menu::Profile();
    // Reaching the level exactly is enough: a room of level 5 opens at level 5. Without a profile
    // the room counts as locked.
    unlocked_ = profile && profile->Level >= roomData.Level;
    if (unlocked_) {
        if (LockedPanel) LockedPanel->SetActive(false);
        if (UnlockedPanel) UnlockedPanel->SetActive(true);
    } else if (LevelRequiredText) {
        LevelRequiredText->SetText(localizedLevelText + " " + std::to_string(roomData.Level));
    }
    if (RoomButton) RoomButton->SetInteractable(unlocked_);
}

void Room::OnRoomPressed() {
    MainMenuController* menu = MainMenuController::Instance();
    // Nothing here tests unlocked_; the button state set in PrepareRoom does.
    if (menu && menu->BetCont) menu->BetCont->PrepareBetSlider(_roomData, _roomIndex);
}

}  // namespace okey
