#pragma once
// The bet screen of a chosen room: a slider from the room's minimum bet up to the smaller of its
// maximum and the user's gold, in whole steps of the room, and the bet it stands for. It opens at
// the room's minimum, so that no more gold is staked than the player chose; the knob sits on the
// step the screen shows. A room whose minimum the user's gold does not cover shows the
// not-enough-gold pop-up instead.
#include <string>

#include "engine/core/Component.h"
#include "game/economy/RoomData.h"

namespace engine {
class SceneObject;
class Slider;
class Text;
}  // namespace engine

namespace okey {

class BetController : public engine::Component {
  public:
    engine::SceneObject* BetScreen = nullptr;
    engine::SceneObject* NotEnoughGoldPopup = nullptr;
    engine::Slider* BetSlider = nullptr;
    engine::Text* CurrentBet = nullptr;
    // The range under the slider ("<sprite=0>min" and "<sprite=0>max"); optional.
    engine::Text* MinBetText = nullptr;
    engine::Text* MaxBetText = nullptr;
    // What will be played: "<Rounds>: <count> · <game type> · <Difficulty>: <difficulty>" from the
    // settings; optional.
    engine::Text* GameSummaryText = nullptr;

    // How long the screen shows before Enter plays a bet the player has not touched.
    static constexpr double kEnterSettleSeconds = 0.5;

    // Remembers the room; with too little gold shows NotEnoughGoldPopup, otherwise sets the slider
    // to the bottom of its range, shows the bet screen and writes the room's minimum bet and index
    // into DataContainer.
    void PrepareBetSlider(const RoomData& roomData, int roomIndex);
    // The bet of the slider's value, rounded down to a whole step of the room (never below the
    // room's minimum bet), shown as "<sprite=0><amount>"; the knob moves onto that bet.
    void OnSliderValueChanged();
    // Moves the bet `steps` steps of the room up (positive) or down (negative), within the
    // slider's range.
    void StepBet(int steps);
    // Whether Enter plays now: once the player has moved the bet, or once the screen has been
    // shown for kEnterSettleSeconds. A press that comes with the opening (a key meant for what was
    // under the pointer, a double press) stakes nothing by itself.
    bool EnterPlays() const;
    int GetCurrentBet() const { return _newBet; }
    // gold rounded toward zero to a multiple of sliderIncreaseValue (gold itself for a step below 1).
    static int GetIncreasedValue(int sliderIncreaseValue, int gold);
    // "<Difficulty>: <Normal|Hard>" for the computer players' difficulty of the settings file.
    static std::string DifficultyCaption();

    const RoomData& roomData() const { return _roomData; }

  private:
    int _newBet = 0;
    bool _preparing = false;
    bool _betTouched = false;
    double _shownAt = 0;
    RoomData _roomData{0, 0, 0, 1};
};

}  // namespace okey
