#pragma once
// The settings screen: game type and number of rounds (arrows that wrap around), the switches for
// sounds, opponents' pictures and reminders, the mascot chooser with its "off" state, and the
// privacy-policy link, and the computer players' difficulty (in the game settings file, not the
// profile). Opening the screen only shows the stored values; a stored round count or
// game type outside the lists is shown as the first entry and left as it is until changed.
// A switch shows what the player gets: sounds show off without a sound device, reminders off
// where this system cannot schedule them (a press that fails to schedule turns them off again),
// each with a note saying why.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class SceneObject;
class Text;
class UIImage;
}  // namespace engine

namespace okey {

class SettingsController : public engine::Component {
  public:
    // [0] sounds, [1] opponents' pictures, [2] reminders
    std::array<engine::UIImage*, 3> ToggleImages{};
    engine::SpritePtr EnabledToggleImage, DisabledToggleImage, EnabledSoundImage, DisabledSoundImage;
    engine::Text* GameTypeText = nullptr;
    engine::Text* RoundCountText = nullptr;
    // The computer players' difficulty (Normal, Hard), kept in the game settings file.
    engine::Text* DifficultyText = nullptr;
    // Small notes beside the switches and under the policy link, empty unless there is something
    // to say: no sound device, no reminders on this system, the policy's address once the link was
    // pressed (for a desktop without a browser). Optional.
    engine::Text* SoundNote = nullptr;
    engine::Text* NotificationNote = nullptr;
    engine::Text* PolicyAddressText = nullptr;
    engine::UIImage* _mascotPreviewer = nullptr;
    engine::SceneObject* _mascotPreviewer_Off = nullptr;

    static constexpr std::array<int, 5> RoundCounts = {1, 3, 5, 7, 11};

    void Start() override;

    void OnSoundPressed(bool isInitial);
    void OnNotificationPressed(bool isInitial);
    void OnOpponenetAvatarPressed(bool isInitial);
    void OnGameTypePressed(bool increase);
    void OnRoundCountPressed(bool increase);
    // Normal <-> Hard; written to gameSettings.json at once.
    void OnDifficultyPressed(bool increase);
    void UpdateMascotIndex(int delta);
    void InitMascotSetting();
    void UpdateMascotPreview(const engine::SpritePtr& sprite);
    void OnPolicyWebsite();

    int mascotIndex() const { return _mascotIndex; }

  private:
    void ShowSwitch(size_t index, bool on, bool soundStyle);
    static void ShowNote(engine::Text* note, const char* key, bool shown);

    std::vector<std::string> _gameTypeNames;
    int _currentRoundIndex = 0;
    int _currentTypeIndex = 0;
    int _mascotIndex = 0;
    std::vector<std::string> _difficultyNames;
    int _difficultyIndex = 0;
};

}  // namespace okey
