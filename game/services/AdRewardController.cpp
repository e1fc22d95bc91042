/*
 * Links the watch-and-earn buttons to the advert service and pays out finished videos. Start
 * subscribes to the service's enable and disable events, which SetButtons passes on to both button
 * lists. A press goes through WatchEarn to the service, which calls WatchEarnReward back on
 * completion to change the profile, refresh the labels and save.
 */
#include "game/services/AdRewardController.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/economy/GameDynamics.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/AdButton.h"
#include "game/services/AdController.h"
#include "game/services/AnalyticsController.h"
#include "game/services/ServiceHooks.h"

namespace okey {

void AdRewardController::Start() {
    AdController* ads = AdController::Instance();
    if (!ads) return;
    // Kept as members because OnDisable must remove the same delegates that were added.
    enable_ = Delegate<>([this] { EnableButtons(); });
    disable_ = Delegate<>([this] { DisableButtons(); });
    ads->EnableButtons += enable_;
    ads->DisableButtons += disable_;
    subscribed_ = true;
    // Follows the subscription because Init may raise the enable event before it returns.
    ads->Init();
    if (ads->IsRewardedLoaded()) EnableButtons();
}

void AdRewardController::OnDisable() {
    AdController* ads = AdController::Instance();
    if (!subscribed_ || !ads) return;
    ads->EnableButtons -= enable_;
    ads->DisableButtons -= disable_;
    subscribed_ = false;
}

void AdRewardController::SetButtons(bool usable) {
    for (engine::Button* b : AdButtons)
        if (b) b->SetInteractable(usable);
    for (AdButton* s : AdButtonScripts)
        if (s) s->OnButtonInteractableChanged(usable);
}

void AdRewardController::EnableButtons() {
    engine::Log::Info("Enable ADS Buttons");
    SetButtons(true);
}

void AdRewardController::DisableButtons() {
    engine::Log::Info("Disable ADS Buttons");
    SetButtons(false);
}

void AdRewardController::WatchEarn() {
    if (AdController* ads = AdController::Instance())
        ads->ShowRewarded([this] { WatchEarnReward(); }, nullptr);
}

void AdRewardController::WatchEarnReward() {
    ProfileOwner* store = ProfileOwner::Inst();
    if (!store) return;
    PlayerSaveData& profile = store->PlayerData();
    // Read before the redraw below, so the player gets the amount that was on offer: with
    // WatchAdReward at 500, the gold, the notice and the analytics event all use 500, whatever
    // comes next.
    const std::int64_t reward = profile.WatchAdReward;
    profile.CurrentGold = PlayerSaveData::SaneGoldSum(profile.CurrentGold, reward);
    profile.TotalGoldEarned = PlayerSaveData::SaneGoldSum(profile.TotalGoldEarned, reward);
    if (ServiceHooks::ShowGoldReceived) ServiceHooks::ShowGoldReceived(reward);
    if (AnalyticsController* analytics = AnalyticsController::Instance()) {
        analytics->SendDesignEvent("Ads:Watch_Reward", -1.0f);
        analytics->SendResourcesEvent(AnalyticsController::FlowType::Source, "Gold",
                                      static_cast<float>(reward), "Ads", "Watch_Earn");
    }
    // Must precede the label refresh, which reads the profile, and the save, which then stores the
    // payment and the next offer together.
    profile.WatchAdReward = GameDynamics::GetVideoReward(profile.Level);
    for (AdButton* s : AdButtonScripts)
        if (s) s->RefreshAmount();
    if (ServiceHooks::UpdateWatchEarnText) ServiceHooks::UpdateWatchEarnText();
    // Paid gold reaches the device at once.
    if (!store->Save()) engine::Log::Error("the profile could not be saved after a video reward");
}

}  // namespace okey
