/*
 * Shows the stored settings and writes each change back at once, the difficulty through
 * GameSettings and the rest through the profile. Start turns the stored values into list indices
 * and then calls the switch handlers with isInitial set, which makes them draw without toggling or
 * saving. The arrow handlers step an index, wrap it and store the entry it points to. Without a
 * profile the switches do nothing, while the arrows still change what is shown.
 */
#include "game/menu/SettingsController.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/config/DataContainer.h"
#include "game/config/MascotContainer.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuProfile.h"
#include "game/model/SpriteRegistry.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/GameSettings.h"

namespace okey {

namespace {

const MascotContainer* Mascots() {
    const DataContainer* data = DataContainer::Instance();
    return data ? data->MascotContainer : nullptr;
}

int Wrap(int index, int count) {
    // In C++ the remainder keeps the sign of the dividend, hence the added count: for index -1 of
    // 5, -1 % 5 is -1, plus 5 is 4. An empty list gives 0 instead of a division by zero.
    return count > 0 ? ((index % count) + count) % count : 0;
}

}  // namespace

void SettingsController::Start() {
    using TT = LocalizationManager::TextType;
    // The order must match the values of GameType, because the index into this list is cast to and
    // from that type.
    _gameTypeNames = {LocalizationManager::GetLocalizedText("Game_Type_1", TT::NORMAL),
                      LocalizationManager::GetLocalizedText("Game_Type_2", TT::NORMAL)};
    const PlayerSaveData* profile = menu::Profile();
    if (profile) {
        // Turns the stored count into its place in the list, so 7 rounds becomes index 3. An
        // unknown count only moves the index to 0; the profile is not written here.
        const auto* at = std::find(RoundCounts.begin(), RoundCounts.end(), profile->CurrentRoundCount);
        if (at == RoundCounts.end()) {
            engine::Log::Warn("stored round count {} is not offered; the settings show {}",
                              profile->CurrentRoundCount, RoundCounts[0]);
            _currentRoundIndex = 0;
        } else {
            _currentRoundIndex = static_cast<int>(at - RoundCounts.begin());
        }
        // The stored number is checked against the list before it becomes an index, since the text
        // lookup below does not check it.
        const int type = static_cast<int>(profile->CurrentGameType);
        if (type < 0 || type >= static_cast<int>(_gameTypeNames.size())) {
            engine::Log::Warn("stored game type {} is not offered; the settings show the first", type);
            _currentTypeIndex = 0;
        } else {
            _currentTypeIndex = type;
        }
    }
    // Without a profile both indices keep their initial 0, so the first entries are shown.
    if (GameTypeText) GameTypeText->SetText(_gameTypeNames[static_cast<size_t>(_currentTypeIndex)]);
    if (RoundCountText)
        RoundCountText->SetText(std::to_string(RoundCounts[static_cast<size_t>(_currentRoundIndex)]));
    _difficultyNames = {LocalizationManager::GetLocalizedText("Difficulty_Normal", TT::NORMAL),
                        LocalizationManager::GetLocalizedText("Difficulty_Hard", TT::NORMAL)};
    _difficultyIndex = GameSettings::LoadCurrent().difficulty == Difficulty::Hard ? 1 : 0;
    if (DifficultyText) DifficultyText->SetText(_difficultyNames[static_cast<size_t>(_difficultyIndex)]);
    // Passing true matters: false would flip and save each setting whenever the screen starts.
    OnSoundPressed(true);
    OnNotificationPressed(true);
    OnOpponenetAvatarPressed(true);
    InitMascotSetting();
}

void SettingsController::ShowSwitch(size_t index, bool on, bool soundStyle) {
    // The index is not checked, so callers must pass 0, 1 or 2.
    engine::UIImage* image = ToggleImages[index];
    if (!image) return;
    if (soundStyle)
        image->SetSprite(on ? EnabledSoundImage : DisabledSoundImage);
    else
        image->SetSprite(on ? EnabledToggleImage : DisabledToggleImage);
}

void SettingsController::ShowNote(engine::Text* note, const char* key, bool shown) {
    if (!note) return;
    note->SetText(shown ? LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL)
                        : std::string());
    note->gameObject()->SetActive(shown);
}

void SettingsController::OnSoundPressed(bool isInitial) {
    PlayerSaveData* profile = menu::Profile();
    if (!profile) return;
    // The stored value is flipped, not the shown one. Without a device the switch therefore looks
    // off before and after a press, although the setting changes.
    if (!isInitial) profile->Sounds = !profile->Sounds;
    // Without a sound device nothing is heard whatever the setting; the setting itself is kept
    // for when there is one.
    const bool device = engine::AudioDevice::Get() != nullptr;
    ShowSwitch(0, profile->Sounds && device, true);
    ShowNote(SoundNote, "Sounds_No_Device", !device);
    if (!isInitial) menu::SaveProfile();
}

void SettingsController::OnOpponenetAvatarPressed(bool isInitial) {
    PlayerSaveData* profile = menu::Profile();
    if (!profile) return;
    if (!isInitial) profile->ShowOpponentAvatars = !profile->ShowOpponentAvatars;
    ShowSwitch(1, profile->ShowOpponentAvatars, false);
    if (!isInitial) menu::SaveProfile();
}

void SettingsController::OnNotificationPressed(bool isInitial) {
    PlayerSaveData* profile = menu::Profile();
    if (!profile) return;
    MainMenuController* menuController = MainMenuController::Instance();
    // Reminders count as available when there is no menu controller or it has no
    // RemindersAvailable callback.
    const bool available =
        !menuController || !menuController->RemindersAvailable || menuController->RemindersAvailable();
    // Drawing leaves SendNotification untouched even where reminders are unavailable, so the
    // player's choice is kept.
    if (isInitial) {
        ShowSwitch(2, profile->SendNotification && available, false);
        ShowNote(NotificationNote, "Notifications_Unavailable", !available);
        return;
    }
    // A press asks for the opposite of what the switch shows.
    const bool on = !(profile->SendNotification && available);
    // With a stored true but reminders unavailable the switch shows off, so a press gives !(true
    // && false), which is true, and scheduling is tried again. Flipping the stored value would
    // have turned it off instead.
    profile->SendNotification = on;
    bool done = true;
    if (menuController && menuController->NotifCont) done = menuController->NotifCont(on);
    // Only a failed switch-on is taken back; when switching off, the value stays false whatever
    // the callback returns. The save comes after this, so the final value is the one written.
    if (on && !done) {
        engine::Log::Info("reminders could not be scheduled; the switch stays off");
        profile->SendNotification = false;
    }
    ShowSwitch(2, profile->SendNotification, false);
    ShowNote(NotificationNote, "Notifications_Unavailable", on && !done);
    menu::SaveProfile();
}

void SettingsController::OnGameTypePressed(bool increase) {
    PlayerSaveData* profile = menu::Profile();
    const int count = static_cast<int>(_gameTypeNames.size());
    // With two game types both arrows lead to the other one: from 0, +1 gives 1, and -1 wraps to 1
    // as well.
    _currentTypeIndex = Wrap(_currentTypeIndex + (increase ? 1 : -1), count);
    if (GameTypeText && count > 0)
        GameTypeText->SetText(_gameTypeNames[static_cast<size_t>(_currentTypeIndex)]);
    if (!profile) return;
    profile->CurrentGameType = static_cast<GameType>(_currentTypeIndex);
    menu::SaveProfile();
}

void SettingsController::OnRoundCountPressed(bool increase) {
    PlayerSaveData* profile = menu::Profile();
    // From 11 rounds (index 4) the increase wraps to 1 round, and the decrease from 1 goes back to
    // 11. A stored count outside the list was shown as index 0, so a first increase stores 3.
    _currentRoundIndex = Wrap(_currentRoundIndex + (increase ? 1 : -1), static_cast<int>(RoundCounts.size()));
    const int rounds = RoundCounts[static_cast<size_t>(_currentRoundIndex)];
    if (RoundCountText) RoundCountText->SetText(std::to_string(rounds));
    if (!profile) return;
    profile->CurrentRoundCount = rounds;
    menu::SaveProfile();
}

void SettingsController::OnDifficultyPressed(bool increase) {
    const int count = static_cast<int>(_difficultyNames.size());
    // The names are filled in Start; until then there is no entry to show, and nothing is written.
    if (count == 0) return;
    _difficultyIndex = Wrap(_difficultyIndex + (increase ? 1 : -1), count);
    if (DifficultyText) DifficultyText->SetText(_difficultyNames[static_cast<size_t>(_difficultyIndex)]);
    // The settings are loaded afresh and only the difficulty is replaced, so the other values are
    // saved as they were loaded.
    GameSettings settings = GameSettings::LoadCurrent();
    settings.difficulty = _difficultyIndex == 1 ? Difficulty::Hard : Difficulty::Normal;
    settings.SaveCurrent();
}

void SettingsController::InitMascotSetting() {
    const MascotContainer* mascots = Mascots();
    const PlayerSaveData* profile = menu::Profile();
    if (!mascots) return;
    // A missing profile and a profile without a mascot are both looked up with the empty ID.
    _mascotIndex = mascots->GetIndex(profile ? profile->MascotID.value_or("") : std::string());
    UpdateMascotPreview(SpriteRegistry::Get((*mascots)[_mascotIndex].Sprite));
}

void SettingsController::UpdateMascotIndex(int delta) {
    const MascotContainer* mascots = Mascots();
    // Wrap would return 0 for an empty list, but there would be no entry 0 to read below.
    if (!mascots || mascots->MascotCount() == 0) return;
    _mascotIndex = Wrap(_mascotIndex + delta, mascots->MascotCount());
    const MascotContainer::MascotData& entry = (*mascots)[_mascotIndex];
    if (PlayerSaveData* profile = menu::Profile()) {
        // The ID is stored rather than the index, and InitMascotSetting turns it back into an
        // index through GetIndex.
        profile->MascotID = entry.ID;
        menu::SaveProfile();
    }
    UpdateMascotPreview(SpriteRegistry::Get(entry.Sprite));
}

void SettingsController::UpdateMascotPreview(const engine::SpritePtr& sprite) {
    if (_mascotPreviewer) {
        _mascotPreviewer->SetSprite(sprite);
        // The picture and the "off" object take turns: a null sprite hides the first and shows the
        // second.
        _mascotPreviewer->gameObject()->SetActive(sprite != nullptr);
    }
    if (_mascotPreviewer_Off) _mascotPreviewer_Off->SetActive(sprite == nullptr);
}

void SettingsController::OnPolicyWebsite() {
    MainMenuController::OpenSettingsUrl(MainMenuController::PrivacyPolicySettingKey);
    // The address is shown as well: the desktop's opener reports success once it has started, also
    // when no browser then comes up, so a player without one would see nothing happen.
    const std::string url = BuildSettings::Current().Get(MainMenuController::PrivacyPolicySettingKey, "");
    // With no address configured the note keeps its present state.
    if (!PolicyAddressText || url.empty()) return;
    std::string text = LocalizationManager::GetLocalizedText("Privacy_Policy_Address",
                                                             LocalizationManager::TextType::NORMAL);
    // The address is escaped so that characters in it are not read as rich-text tags. A
    // translation without the placeholder is shown without the address.
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, engine::RichText::Escape(url));
    PolicyAddressText->SetText(text);
    PolicyAddressText->gameObject()->SetActive(true);
}

}  // namespace okey
