#pragma once
// The bet screen of a chosen room: a slider from the room's minimum bet up to the smaller of its
// maximum and the user's gold, in whole steps of the room, and the bet it stands for. A room whose
// minimum the user's gold does not cover shows the not-enough-gold pop-up instead.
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
    // What will be played: "<Rounds>: <count> · <game type>" from the settings; optional.
    engine::Text* GameSummaryText = nullptr;

    // Remembers the room; with too little gold shows NotEnoughGoldPopup, otherwise sets the slider
    // to the top of its range, shows the bet screen and writes the room's minimum bet and index
    // into DataContainer.
    void PrepareBetSlider(const RoomData& roomData, int roomIndex);
    // The bet of the slider's value, rounded down to a whole step of the room (never below the
    // room's minimum bet), shown as "<sprite=0><amount>".
    void OnSliderValueChanged();
    // Moves the bet one step of the room up (+1) or down (-1), within the slider's range.
    void StepBet(int direction);
    int GetCurrentBet() const { return _newBet; }
    // gold rounded toward zero to a multiple of sliderIncreaseValue (gold itself for a step below 1).
    static int GetIncreasedValue(int sliderIncreaseValue, int gold);

    const RoomData& roomData() const { return _roomData; }

  private:
    int _newBet = 0;
    RoomData _roomData{0, 0, 0, 1};
};

}  // namespace okey
