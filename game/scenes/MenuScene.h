#pragma once
// Scene 1, the main menu, built as an editor would. What it made is returned for the pieces that
// other parts of the menu place into it and for tests:
//   - headerActions: the row of round action buttons at the right of the header; AddHeaderAction
//     puts a new button to the left of those already there.
//   - settingsPanelSlot: an empty area of the settings screen for one more panel (its size is
//     kSettingsPanelSlotSize, anchored in the screen's lower right).
//   - the screens and pop-ups, and the controllers wired to them.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/scenes/MenuServices.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

class AvatarScreenController;
class BetController;
class MainMenuController;
class MenuKeyboard;
class RoomController;
class SettingsController;
class SoundController;

struct MenuSceneParts {
    MainMenuController* menu = nullptr;
    RoomController* rooms = nullptr;
    BetController* bet = nullptr;
    SoundController* sound = nullptr;
    AvatarScreenController* profileScreen = nullptr;
    SettingsController* settingsScreen = nullptr;
    MenuKeyboard* keyboard = nullptr;
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* headerActions = nullptr;
    engine::SceneObject* settingsPanelSlot = nullptr;
    engine::SceneObject* betScreen = nullptr;
    engine::SceneObject* notEnoughGold = nullptr;
    engine::SceneObject* giftGoldScreen = nullptr;
    engine::SceneObject* profile = nullptr;
    engine::SceneObject* settings = nullptr;
    engine::SceneObject* exitQuestion = nullptr;
    engine::SceneObject* onlinePromo = nullptr;
    engine::Button* quickPlay = nullptr;
    engine::Button* avatarButton = nullptr;  // the header's avatar: opens the profile screen
    engine::Button* play = nullptr;
    std::vector<engine::Button*> roomButtons;
    std::vector<engine::Button*> headerButtons;  // right to left
    // The gift, the market, the services and the cloud backup placed into the menu.
    MenuServiceParts services;
};

inline constexpr engine::Vec2 kSettingsPanelSlotSize{330, 250};

// Builds the menu with everything placed into it (AddMenuServices) and returns its parts.
MenuSceneParts BuildMenu(engine::Scene& scene);
// A round button with an icon in the header's action row, left of the buttons already there.
engine::Button& AddHeaderAction(engine::Scene& scene, MenuSceneParts& parts, const std::string& name,
                                engine::SpritePtr icon, std::function<void()> onClick);

}  // namespace okey
