/*
 * Turns a room's limits and the user's gold into a slider range, then keeps the knob, the amount
 * text and _newBet on one bet. PrepareBetSlider has to run first: it stores the room whose step
 * and minimum the later calls work with. A bet moved by the slider or by StepBet ends in
 * OnSliderValueChanged, which does the rounding and records the player's touch that EnterPlays
 * asks about.
 */
#include "game/menu/BetController.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/config/DataContainer.h"
#include "game/economy/GoldFormatter.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/MenuProfile.h"
#include "game/profile/GameSettings.h"

namespace okey {

std::string BetController::DifficultyCaption() {
    using TT = LocalizationManager::TextType;
    const bool hard = GameSettings::LoadCurrent().difficulty == Difficulty::Hard;
    return LocalizationManager::GetLocalizedText("Difficulty", TT::NORMAL) + ": " +
           LocalizationManager::GetLocalizedText(hard ? "Difficulty_Hard" : "Difficulty_Normal", TT::NORMAL);
}

// The integer division drops the remainder: 3200 with a step of 500 gives 6 * 500 = 3000. The
// early return also keeps a step of 0 from dividing by zero.
int BetController::GetIncreasedValue(int sliderIncreaseValue, int gold) {
    if (sliderIncreaseValue < 1) return gold;
    return gold / sliderIncreaseValue * sliderIncreaseValue;
}

void BetController::PrepareBetSlider(const RoomData& roomData, int roomIndex) {
    _roomData = roomData;
    const PlayerSaveData* profile = menu::Profile();
    // Without a profile the gold counts as 0, so a room with a positive minimum shows the pop-up.
    const std::int64_t gold = profile ? profile->CurrentGold : 0;
    if (gold < roomData.MinBet) {
        if (NotEnoughGoldPopup) NotEnoughGoldPopup->SetActive(true);
        return;
    }
    // Compared in 64 bits and narrowed only after the cap, so a large gold balance is not cut off
    // by the cast.
    const int top = static_cast<int>(std::min<std::int64_t>(roomData.MaxBet, gold));
    // Marks the OnSliderValueChanged call below as the screen's own, not a move by the player.
    _preparing = true;
    if (BetSlider) {
        BetSlider->SetMinValue(roomData.MinBet);
        BetSlider->SetMaxValue(top);
        BetSlider->SetValueWithoutNotify(roomData.MinBet);
    }
    if (MinBetText) MinBetText->SetText("<sprite=0>" + GoldFormatter::FormatGold(roomData.MinBet));
    if (MaxBetText) MaxBetText->SetText("<sprite=0>" + GoldFormatter::FormatGold(top));
    if (GameSummaryText && profile) {
        using TT = LocalizationManager::TextType;
        const std::string type =
            profile->CurrentGameType == GameType::Folding ? "Game_Type_2" : "Game_Type_1";
        GameSummaryText->SetText(LocalizationManager::GetLocalizedText("Round_Count", TT::NORMAL) + ": " +
                                 std::to_string(profile->CurrentRoundCount) + " \u00b7 " +
                                 LocalizationManager::GetLocalizedText("Game_Type", TT::NORMAL) + ": " +
                                 LocalizationManager::GetLocalizedText(type, TT::NORMAL) + " \u00b7 " +
                                 DifficultyCaption());
    }
    OnSliderValueChanged();
    _preparing = false;
    // Forgets a touch from an earlier opening, so the wait for Enter starts afresh with _shownAt.
    _betTouched = false;
    _shownAt = engine::Time::unscaledTime();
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
    // The knob stands on the bet shown, not between two steps.
    if (BetSlider) BetSlider->SetValueWithoutNotify(_newBet);
    if (CurrentBet) CurrentBet->SetText("<sprite=0>" + GoldFormatter::FormatGold(_newBet));
    if (!_preparing) _betTouched = true;
}

void BetController::StepBet(int steps) {
    if (!BetSlider || steps == 0) return;
    // Counting in double keeps a large bet plus several steps from overflowing int before the
    // clamp.
    const double step = std::max(1, _roomData.IncreaseAmount);
    double next = static_cast<double>(_newBet) + step * steps;
    // With a top of 3200 and steps of 500, a step up from 3000 gives 3500, is clamped to 3200 and
    // then rounded back to 3000.
    next = std::clamp(next, BetSlider->minValue(), BetSlider->maxValue());
    BetSlider->SetValueWithoutNotify(next);
    OnSliderValueChanged();
}

bool BetController::EnterPlays() const {
    return _betTouched || engine::Time::unscaledTime() - _shownAt >= kEnterSettleSeconds;
}

}  // namespace okey
