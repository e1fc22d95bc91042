/*
 * Turns a room's limits and the user's gold into a slider range, and the slider's position into a
 * bet in whole steps. PrepareBetSlider must come first, because the later slider and step handling
 * reads the room it stores. Dragging and stepping both end in OnSliderValueChanged, which sets the
 * bet and its label.
 */
#include "game/menu/BetController.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/config/DataContainer.h"
#include "game/economy/GoldFormatter.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/MenuProfile.h"

namespace okey {

// Integer division drops the remainder: 12.300.000 with steps of 5.000.000 gives 2 steps, so
// 10.000.000. A step below 1 returns early, which also avoids dividing by zero.
int BetController::GetIncreasedValue(int sliderIncreaseValue, int gold) {
    if (sliderIncreaseValue < 1) return gold;
    return gold / sliderIncreaseValue * sliderIncreaseValue;
}

void BetController::PrepareBetSlider(const RoomData& roomData, int roomIndex) {
    // Stored before the gold check, so roomData() gives this room even when the bet screen is
    // refused.
    _roomData = roomData;
    const PlayerSaveData* profile = menu::Profile();
    const std::int64_t gold = profile ? profile->CurrentGold : 0;
    if (gold < roomData.MinBet) {
        if (NotEnoughGoldPopup) NotEnoughGoldPopup->SetActive(true);
        return;
    }
    // Compared in 64 bits because the gold may exceed an int; the smaller value is narrowed only
    // afterwards.
    const int top = static_cast<int>(std::min<std::int64_t>(roomData.MaxBet, gold));
    if (BetSlider) {
        BetSlider->SetMinValue(roomData.MinBet);
        BetSlider->SetMaxValue(top);
        BetSlider->SetValueWithoutNotify(top);
    }
    if (MinBetText) MinBetText->SetText("<sprite=0>" + GoldFormatter::FormatGold(roomData.MinBet));
    if (MaxBetText) MaxBetText->SetText("<sprite=0>" + GoldFormatter::FormatGold(top));
    if (GameSummaryText && profile) {
        using TT = LocalizationManager::TextType;
        const std::string type =
            profile->CurrentGameType == GameType::Folding ? "Game_Type_2" : "Game_Type_1";
        GameSummaryText->SetText(LocalizationManager::GetLocalizedText("Round_Count", TT::NORMAL) + ": " +
                                 std::to_string(profile->CurrentRoundCount) + " \u00b7 " +
                                 LocalizationManager::GetLocalizedText(type, TT::NORMAL));
    }
    // The slider was set without notifying, so the bet and its label are brought up to date by
    // hand before the screen shows.
    OnSliderValueChanged();
    if (BetScreen) BetScreen->SetActive(true);
    if (DataContainer* data = DataContainer::Instance()) {
        data->CurrentMinBet = roomData.MinBet;
        data->RoomIndex = roomIndex;
    }
}

void BetController::OnSliderValueChanged() {
    const int value = BetSlider ? static_cast<int>(BetSlider->value()) : _roomData.MinBet;
    // One room's minimum bet is not a whole step (1.000.000 with steps of 5.000.000): rounding its
    // low end down would give a bet of 0, so the bet never goes below the room's minimum.
    _newBet = std::max(_roomData.MinBet, GetIncreasedValue(_roomData.IncreaseAmount, value));
    if (CurrentBet) CurrentBet->SetText("<sprite=0>" + GoldFormatter::FormatGold(_newBet));
}

void BetController::StepBet(int direction) {
    if (!BetSlider || direction == 0) return;
    // At least 1, so a room with a step of 0 still moves.
    const double step = std::max(1, _roomData.IncreaseAmount);
    // Starts from the rounded bet, not the raw slider value. With a minimum of 1.000.000 and steps
    // of 5.000.000, going up from 1.000.000 puts the slider at 6.000.000, which rounds to a bet of
    // 5.000.000; going down from there is clamped to 1.000.000.
    double next = static_cast<double>(_newBet) + (direction > 0 ? step : -step);
    next = std::clamp(next, BetSlider->minValue(), BetSlider->maxValue());
    BetSlider->SetValueWithoutNotify(next);
    OnSliderValueChanged();
}

}  // namespace okey
