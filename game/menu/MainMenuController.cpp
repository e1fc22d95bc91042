/*
 * Runs the main menu from the saved profile: it fills the header, pays gifts, hands the chosen
 * game over to the table and opens web links. Start shows the purse as it was, then credits gifts
 * to the profile and opens the pop-up, so the header catches up only when OnGiftAccepted's flight
 * lands. The profile from menu::Profile() is the shared state; methods that read it first check
 * that it exists, and those that change it save it. OnPlayPressed passes bet, room and picture
 * through DataContainer before loading the game scene.
 */
#include "game/menu/MainMenuController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIImage.h"
#include "game/config/Avatars.h"
#include "game/config/DataContainer.h"
#include "game/economy/Constants.h"
#include "game/economy/GameDynamics.h"
#include "game/economy/GoldFormatter.h"
#include "game/flow/SceneIndex.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/BetController.h"
#include "game/menu/MenuProfile.h"
#include "game/menu/SoundController.h"
#include "game/model/SpriteRegistry.h"
#include "game/profile/BuildSettings.h"
#include "game/services/AnalyticsController.h"

namespace okey {

namespace {

// Gifts are computed in 64 bits but SetGiftInfo takes an int. A gift of 3,000,000,000 would show
// as 2,147,483,647 instead of wrapping to a negative number; only the displayed amount is limited
// here.
int ClampToInt(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Registers this menu as the single instance. A later one leaves the registration alone and
// destroys its own object.
void MainMenuController::Awake() {
    if (_instance && _instance != this) {
        gameObject()->Destroy();
        return;
    }
    _instance = this;
}

// The comparison matters for a rejected duplicate: its destruction must not clear the pointer to
// the menu that is still running.
void MainMenuController::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void MainMenuController::Start() {
    // A duplicate turned away in Awake must not pay gifts or write the profile, should Start still
    // reach it.
    if (_instance != this) return;
    FillPlayerInfo();
    // The next clip's amount is drawn before a watch-and-earn button first shows it.
    UpdateWatchEarnText();
    PlayerSaveData* profile = menu::Profile();
    if (!profile) {
        engine::Log::Warn("the menu opened without a profile store; no gifts are paid");
        return;
    }
    // Collects whether any step below altered the profile, so that one save at the end covers them
    // all.
    bool changed = false;

    // A one-time thank-you for players of the earlier version: 500 gold, or a tenth of a larger purse;
    // for a new player the welcome gift. It waits for a menu that the privacy screen does not
    // cover: that screen's Accept starts a game at once, and the pop-up would go unseen.
    if (!profile->HasReceivedOneTimeReward_2_0_6 && profile->PrivacyPolicyDecided) {
        // Set together with the payment and stored by the same save, so the next menu does not pay
        // again.
        profile->HasReceivedOneTimeReward_2_0_6 = true;
        // The two rules meet at 5000: a purse of 4999 gets 500, 5000 also gets 500, and 12000 gets
        // 1200.
        const std::int64_t gift = profile->CurrentGold < 5000 ? 500 : profile->CurrentGold / 10;
        profile->CurrentGold = PlayerSaveData::SaneGoldSum(profile->CurrentGold, gift);
        profile->TotalGoldEarned = PlayerSaveData::SaneGoldSum(profile->TotalGoldEarned, gift);
        changed = true;
        engine::Log::Info("one-time reward of {} gold", gift);
        SetGiftInfo(ClampToInt(gift));
        if (GiftReasonText) {
            // Must come after SetGiftInfo, which hides the reason line for every gift.
            GiftReasonText->SetText(
                LocalizationManager::GetLocalizedText("Welcome_Gift", LocalizationManager::TextType::NORMAL));
            GiftReasonText->gameObject()->SetActive(true);
        }
    }

    // A player who cannot enter even the first room is given the gold to play it again.
    if (profile->CurrentGold <= Constants::MIN_GOLD_AMOUNT - 1) {
        const int gift = Constants::MIN_GOLD_AMOUNT;
        // The purse is tested after the one-time reward was added, so that reward counts towards
        // the minimum. With a purse of 0 and no reward, the player ends up with the minimum
        // itself.
        profile->CurrentGold = PlayerSaveData::SaneGoldSum(profile->CurrentGold, gift);
        profile->TotalGoldEarned = PlayerSaveData::SaneGoldSum(profile->TotalGoldEarned, gift);
        changed = true;
        engine::Log::Info("empty-purse gift of {} gold", gift);
        if (AnalyticsController* analytics = AnalyticsController::Instance())
            analytics->SendResourcesEvent(AnalyticsController::FlowType::Source, "Gold",
                                          static_cast<float>(gift), "Gift", "No_Gold_Left_Gift");
        SetGiftInfo(gift);
    }

    const bool turkish = engine::Platform::IsTurkish();
    if (AndroidButtonsTR) AndroidButtonsTR->SetActive(turkish);
    if (AndroidButtons) AndroidButtons->SetActive(!turkish);

    if (!profile->HasSeenOnlinePromo && profile->Level > 10) {
        // Marked as seen even when no pop-up is wired up, so the promotion is tried once per
        // profile, from level 11 on.
        profile->HasSeenOnlinePromo = true;
        changed = true;
        if (OnlinePromoPopup) OnlinePromoPopup->SetActive(true);
    }

    if (profile->RecoveredOldSave) {
        if (AnalyticsController* analytics = AnalyticsController::Instance())
            analytics->SendDesignEvent("Old_Save_Recovered", -1);
        // Cleared after reporting, so one recovery sends one event.
        profile->RecoveredOldSave = false;
        changed = true;
    }

    if (changed) menu::SaveProfile();
}

void MainMenuController::FillPlayerInfo() {
    const PlayerSaveData* profile = menu::Profile();
    if (!profile) return;
    if (PlayerName) PlayerName->SetText(profile->PlayerName.value_or(""));
    if (PlayerLevel) PlayerLevel->SetText(std::to_string(profile->Level));
    UpdateGoldText();
    if (LevelProgress) {
        // The share of the level already earned: 30 of 120 experience gives 0.25. A maximum of
        // zero or less gives an empty bar and avoids the division.
        const float fill = profile->MaxExpThisLevel > 0 ? static_cast<float>(profile->CurrentExperience) /
                                                              static_cast<float>(profile->MaxExpThisLevel)
                                                        : 0.0f;
        LevelProgress->SetFillAmount(fill);
    }
    if (PlayerAvatar) {
        const DataContainer* data = DataContainer::Instance();
        if (data && data->AvatarsSO)
            PlayerAvatar->SetSprite(
                SpriteRegistry::Get(data->AvatarsSO->GetUserAvatar(profile->AvatarIndex)));
    }
}

void MainMenuController::UpdateGoldText() {
    const PlayerSaveData* profile = menu::Profile();
    if (profile && PlayerGold) PlayerGold->SetText(GoldFormatter::FormatGold(profile->CurrentGold));
}

void MainMenuController::UpdateWatchEarnText() {
    PlayerSaveData* profile = menu::Profile();
    if (!profile) return;
    // Zero stands for "not drawn yet". The drawn amount is saved at once, so reopening the menu
    // shows the same offer and does not draw again.
    if (profile->WatchAdReward == 0) {
        profile->WatchAdReward = GameDynamics::GetVideoReward(profile->Level);
        menu::SaveProfile();
    }
    if (WatchEarnText)
        WatchEarnText->SetText(GoldFormatter::FormatGold(profile->WatchAdReward) + " <sprite=0> ");
}

// Prepares the pop-up and puts the flying label back at its start. It only displays the amount;
// the caller has already credited it.
void MainMenuController::SetGiftInfo(int giftAmount) {
    const std::string amount = GoldFormatter::FormatGold(giftAmount);
    if (GiftGoldText) GiftGoldText->SetText(amount);
    if (GiftReasonText) GiftReasonText->gameObject()->SetActive(false);
    if (GiftGoldTextAnimated) {
        GiftGoldTextAnimated->SetText(amount);
        if (engine::SceneObject* flyer = GiftGoldTextAnimated->gameObject()->parent()) {
            // A flight from an earlier gift may still be running. It is stopped before the reset,
            // since it would otherwise go on moving and shrinking the label; the scale is restored
            // because a finished flight leaves it at zero.
            engine::Tween::CancelAll(*flyer);
            engine::RectTransform::Of(*flyer).SetAnchoredPosition({0, 0});
            flyer->transform().SetLocalScale(1.0f);
            flyer->SetActive(false);  // it appears when the pop-up is accepted
        }
    }
    if (GiftGoldScreen) GiftGoldScreen->SetActive(true);
    if (SoundCont) SoundCont->PlaySound(SoundController::GoldGiftSound);
}

void MainMenuController::OnGiftAccepted() {
    if (GiftGoldScreen) GiftGoldScreen->SetActive(false);
    engine::SceneObject* flyer =
        GiftGoldTextAnimated ? GiftGoldTextAnimated->gameObject()->parent() : nullptr;
    // Without a label to fly or a target to reach, the header is refreshed straight away.
    if (!flyer || !PlayerGold) {
        FillPlayerInfo();
        return;
    }
    flyer->SetActive(true);
    engine::RectTransform& rect = engine::RectTransform::Of(*flyer);
    // The target is taken as a canvas point and then converted to the flyer's own anchored
    // position, because the two objects need not share a parent.
    const engine::Vec2 target = engine::RectTransform::Of(*PlayerGold->gameObject()).PivotCanvasPoint();
    engine::Tween::Move(rect, rect.AnchoredPositionForCanvasPoint(target), GiftFlightSeconds,
                        engine::Tween::Ease::InOutQuad, [this, flyer] {
                            // The header is refreshed on arrival, so the gold appears to grow as
                            // the coins reach it.
                            FillPlayerInfo();
                            flyer->SetActive(false);
                        });
    // Uses the same duration as the move, so the label vanishes just as it arrives.
    engine::Tween::Scale(*flyer, 0.0f, GiftFlightSeconds, engine::Tween::Ease::InQuad);
}

void MainMenuController::OnPlayPressed() {
    DataContainer* data = DataContainer::Instance();
    const PlayerSaveData* profile = menu::Profile();
    if (!data || !profile) {
        engine::Log::Error("play pressed without the menu-to-game state or the profile; staying in the menu");
        return;
    }
    // Without a bet controller the game is played for 0 gold.
    data->CurrentBet = BetCont ? BetCont->GetCurrentBet() : 0;
    // The privacy screen's Accept plays before any room was chosen: the bet is then 0 (the first game
    // is played for nothing) in the first room, whose minimum sets the opponents' gold as a chosen
    // room's would (otherwise they would sit at the table with none).
    if (data->CurrentMinBet <= 0) {
        data->RoomIndex = 0;
        data->CurrentMinBet = GameDynamics::ROOMS[0].MinBet;
    }
    if (data->AvatarsSO) data->PlayerAvatar = data->AvatarsSO->GetUserAvatar(profile->AvatarIndex);
    // Takes no arguments, so the room and its minimum bet must already be stored when the
    // opponents are generated.
    GameDynamics::GenerateBot();
    engine::Log::Info("playing room {} for {} gold: {} rounds, game type {}", data->RoomIndex,
                      data->CurrentBet, profile->CurrentRoundCount,
                      static_cast<int>(profile->CurrentGameType));
    menu::SaveProfile();
    engine::Engine::Get().LoadScene(SceneIndex::Game);
}

bool MainMenuController::OpenSettingsUrl(const std::string& settingKey) {
    const std::optional<std::string> url = BuildSettings::Current().Get(settingKey);
    // A missing setting and an empty one are treated alike: nothing opens and the caller gets
    // false.
    if (!url || url->empty()) {
        engine::Log::Warn("no address is set for {}", settingKey);
        return false;
    }
    // Only web pages: the opener hands the address to the desktop, which would also run a local
    // file or another scheme's handler.
    if (url->rfind("https://", 0) != 0 && url->rfind("http://", 0) != 0) {
        engine::Log::Warn("{} is not a web address; not opened", settingKey);
        return false;
    }
    if (!engine::Platform::OpenURL(*url)) {
        engine::Log::Warn("could not open {}", *url);
        return false;
    }
    return true;
}

void MainMenuController::TopButtonsPressed(int buttonId) {
    // The range is checked while the id is still signed; -1 cast to size_t would become a huge
    // index.
    if (buttonId < 0 || buttonId >= static_cast<int>(LinkSettingKeys.size())) return;
    OpenSettingsUrl(LinkSettingKeys[static_cast<size_t>(buttonId)]);
}

void MainMenuController::ExitGame() {
    engine::Platform::Quit();
}

}  // namespace okey
