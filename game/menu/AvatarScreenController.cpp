/*
 * Copies the player's profile into the widgets of the profile screen and writes name and avatar
 * edits back to it. Start must run first, since it sets the avatar index and its upper limit that
 * the arrows work with. Each accepted edit changes the profile, refreshes the main menu's header
 * if there is a menu, and saves.
 */
#include "game/menu/AvatarScreenController.h"

#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/Utf8.h"
#include "game/config/Avatars.h"
#include "game/config/DataContainer.h"
#include "game/economy/GoldFormatter.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuProfile.h"
#include "game/model/SpriteRegistry.h"

namespace okey {

namespace {

const Avatars* Catalogue() {
    const DataContainer* data = DataContainer::Instance();
    return data ? data->AvatarsSO : nullptr;
}

void RefreshHeader() {
    if (MainMenuController* menu = MainMenuController::Instance()) menu->FillPlayerInfo();
}

}  // namespace

void AvatarScreenController::Start() {
    const PlayerSaveData* profile = menu::Profile();
    if (!profile) return;
    if (InputFieldTmp) InputFieldTmp->SetTextWithoutNotify(profile->PlayerName.value_or(""));
    const Avatars* avatars = Catalogue();
    // The last valid index, not the count. Without a catalogue it is 0, which keeps both arrows on
    // avatar 0 when they start from there.
    _maxAvatarIndex = avatars ? avatars->GetUserAvatarCount() - 1 : 0;
    _currentAvatarIndex = profile->AvatarIndex;
    ShowAvatar();
    const std::string stats[4] = {std::to_string(profile->GamePlayed), std::to_string(profile->GameWin),
                                  std::to_string(profile->PotsBroken),
                                  GoldFormatter::FormatGold(profile->TotalGoldEarned)};
    // The order of stats decides which figure lands in which PlayerStatTexts slot; unset slots are
    // skipped.
    for (size_t i = 0; i < PlayerStatTexts.size(); ++i)
        if (PlayerStatTexts[i]) PlayerStatTexts[i]->SetText(stats[i]);
}

void AvatarScreenController::OnNameChanged() {
    PlayerSaveData* profile = menu::Profile();
    if (!profile || !InputFieldTmp) return;
    const std::string& typed = InputFieldTmp->text();
    // Counts code points, not bytes: "Şı" takes four bytes in UTF-8 but counts as two and is
    // accepted.
    if (engine::Utf8::CodePointCount(typed) < kMinNameLength) {
        InputFieldTmp->SetTextWithoutNotify(profile->PlayerName.value_or(""));
        return;
    }
    // An unchanged name causes no header refresh and no save. A profile without a name never
    // equals the typed text, so its first name is stored.
    if (profile->PlayerName == typed) return;
    profile->PlayerName = typed;
    RefreshHeader();
    menu::SaveProfile();
}

void AvatarScreenController::OnNextAvatarPressed() {
    // With a last index of 3, 3 wraps to 0. Using >= also brings a stored index beyond the
    // catalogue back to 0.
    _currentAvatarIndex = _currentAvatarIndex >= _maxAvatarIndex ? 0 : _currentAvatarIndex + 1;
    StoreAvatar();
}

void AvatarScreenController::OnPreviousAvatarPressed() {
    _currentAvatarIndex = _currentAvatarIndex <= 0 ? _maxAvatarIndex : _currentAvatarIndex - 1;
    StoreAvatar();
}

void AvatarScreenController::StoreAvatar() {
    PlayerSaveData* profile = menu::Profile();
    if (!profile) return;
    // Written before the refresh and the save, so both run with the new index in the profile.
    profile->AvatarIndex = _currentAvatarIndex;
    ShowAvatar();
    RefreshHeader();
    menu::SaveProfile();
}

void AvatarScreenController::ShowAvatar() {
    const Avatars* avatars = Catalogue();
    if (AvatarImage && avatars)
        AvatarImage->SetSprite(SpriteRegistry::Get(avatars->GetUserAvatar(_currentAvatarIndex)));
}

}  // namespace okey
