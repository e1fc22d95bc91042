/*
 * Runs the gift as two exchanges with a time source: Start asks for the time and CheckBonusInitial
 * takes the answer, then a press asks again and CheckBonusAfterClick takes that one. The button is
 * switched off before a request and on again by the answer's handler, so a press cannot start a
 * second request meanwhile. What passes between the two lies in the profile: GenerateGiftBot
 * writes sender and amount, FillGiftSenderInfo shows them, and Collect pays, clears HasGift and
 * starts the next hour. Update only redraws a wait that a press has put on screen.
 */
#include "game/menu/GiftController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/config/Avatars.h"
#include "game/config/DataContainer.h"
#include "game/economy/Constants.h"
#include "game/economy/GameDynamics.h"
#include "game/localization/LocalizationManager.h"
#include "game/model/SpriteRegistry.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/AnalyticsController.h"
#include "game/services/NetworkHelper.h"

namespace okey {
namespace {

std::string Localized(const char* key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

// The gift's hour has passed at `now`. Written as a difference so that a damaged GiftTime near
// the end of the calendar cannot overflow. A gift time more than a day ahead of the server's time
// cannot be when the last gift was collected (an earlier build stored one far-future server answer
// as it came, which switched the gift off for good): the gift is due.
bool HourPassed(DateTime giftTime, DateTime now) {
    constexpr std::int64_t kDayTicks = 86400 * DateTime::TicksPerSecond;
    // Two days ahead is taken as a damaged time and the gift is due; 30 minutes ahead is not, and
    // goes on to the plain test below.
    if (giftTime.Ticks - now.Ticks > kDayTicks) {
        engine::Log::Warn("gift: the last gift's time {} is ahead of the server's {}; the gift is due",
                          Brova::Scripts::Common::NetworkHelper::FormatUtc(giftTime),
                          Brova::Scripts::Common::NetworkHelper::FormatUtc(now));
        return true;
    }
    // Exactly one hour counts as passed. A gift time 30 minutes ahead gives a negative difference,
    // so the player waits 90 minutes.
    return now.Ticks - giftTime.Ticks >= GiftController::kGiftIntervalTicks;
}

}  // namespace

// Points into the store's own data, so callers change the live profile and must call SaveProfile
// to keep the change. Null without a store; every caller checks for that.
PlayerSaveData* GiftController::Profile() const {
    ProfileOwner* store = ProfileOwner::Inst();
    if (!store) engine::Log::Warn("gift: there is no profile store; the gift is left alone");
    return store ? &store->PlayerData() : nullptr;
}

void GiftController::SaveProfile() const {
    if (ProfileOwner* store = ProfileOwner::Inst()) store->Save();
}

void GiftController::SetButtonInteractable(bool on) const {
    if (GiftButton) GiftButton->SetInteractable(on);
}

void GiftController::Show(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

void GiftController::Start() {
    _timeLeft = Localized("Gift_Time");
    _noConnection = Localized("Gift_Internet");
    _giftSent = Localized("Gift_Sent");
    // Off until CheckBonusInitial switches it on. With no helper set no answer will come, and the
    // early return below leaves it off.
    SetButtonInteractable(false);
    if (!NetworkHelp) {
        engine::Log::Warn("gift: no network helper is set; the gift cannot be checked");
        return;
    }
    NetworkHelp->InternetTimeWith([this](int status, DateTime now) { CheckBonusInitial(status, now); });
}

// Only a status above zero carries a usable time. On any other, nothing is granted and the button
// still comes on, so a press can ask again.
void GiftController::CheckBonusInitial(int status, DateTime now) {
    if (status > 0) {
        if (PlayerSaveData* profile = Profile()) {
            // A gift already waiting is shown as stored; making a new one here would change its
            // sender and amount at each start.
            if (profile->HasGift) {
                FillGiftSenderInfo();
            } else if (HourPassed(profile->GiftTime, now)) {
                profile->HasGift = true;
                // The order matters: the sender must be in the profile before it can be shown.
                // GiftTime stays as it is, because the next hour starts at the collection and not
                // here.
                GenerateGiftBot();
                FillGiftSenderInfo();
                SaveProfile();
            }
        }
    }
    SetButtonInteractable(true);
}

void GiftController::OnGiftCollected() {
    SetButtonInteractable(false);
    if (!NetworkHelp) {
        // Runs the answer's handler directly with a failed status, so the button that was just
        // switched off is switched on again.
        CheckBonusAfterClick(Brova::Scripts::Common::NetworkHelper::kRequestFailed,
                             DateTime::FromUnixSeconds(0));
        return;
    }
    NetworkHelp->InternetTimeWith([this](int status, DateTime now) { CheckBonusAfterClick(status, now); });
}

void GiftController::Collect(PlayerSaveData& profile, DateTime now) {
    const int amount = profile.GiftAmount;
    profile.CurrentGold = PlayerSaveData::SaneGoldSum(profile.CurrentGold, amount);
    profile.TotalGoldEarned = PlayerSaveData::SaneGoldSum(profile.TotalGoldEarned, amount);
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SendResourcesEvent(AnalyticsController::ResourceFlow::Source, "Gold",
                                      static_cast<float>(amount), "Gift", "Hourly_Gift");
    // The hour restarts at the payment: a gift that waited since 10:00 and is collected at 15:00
    // makes the next one due at 16:00. Gold, time and the cleared HasGift go into one save, so no
    // saved profile holds the gold with the gift still waiting.
    profile.GiftTime = now;
    profile.HasGift = false;
    SaveProfile();
    Show(GiftPanel, false);
    Show(NoGiftPanel, true);
    engine::Log::Info("gift: {} gold collected", amount);
    if (SetGiftInfo) SetGiftInfo(amount);
}

void GiftController::CheckBonusAfterClick(int status, DateTime now) {
    // Stops a countdown from an earlier press; only the branch that shows a new wait starts it
    // again.
    _countingDown = false;
    PlayerSaveData* profile = status > 0 ? Profile() : nullptr;
    if (status > 0 && profile) {
        if (profile->HasGift) {
            Collect(*profile, now);
        } else if (HourPassed(profile->GiftTime, now)) {
            // The hour passed while the menu was open: the press that finds it pays it, as a press
            // on a waiting gift does, rather than only showing its sender.
            profile->HasGift = true;
            // Must come before Collect, which pays the GiftAmount chosen here.
            GenerateGiftBot();
            FillGiftSenderInfo();
            Collect(*profile, now);
        } else {
            // Collected at 10:00:00 and pressed at 10:40:30, this leaves 19 minutes 30 seconds.
            const std::int64_t remaining = profile->GiftTime.Ticks + kGiftIntervalTicks - now.Ticks;
            ShowRemaining(remaining);
            Show(GiftInfoPanel, true);
            // The wait counts down while it shows (engine time since the server's answer).
            _countingDown = true;
            _remainingAtAnswer = remaining;
            _answeredAt = engine::Time::unscaledTime();
        }
    } else if (status == Brova::Scripts::Common::NetworkHelper::kTimedOut) {
        // A timeout shows nothing.
    } else if (status <= 0) {
        // Only the faces change. HasGift is left alone, so a gift that was waiting is still paid
        // by a later press that gets the time.
        Show(GiftPanel, false);
        Show(NoGiftPanel, true);
        if (GiftInfoMessage) GiftInfoMessage->SetText(_noConnection);
        Show(GiftInfoPanel, true);
    }
    SetButtonInteractable(true);
}

void GiftController::ShowRemaining(std::int64_t remainingTicks) {
    if (GiftInfoMessage) GiftInfoMessage->SetText(_timeLeft + "\n\n" + FormatRemaining(remainingTicks));
}

void GiftController::Update() {
    if (!_countingDown) return;
    // Hiding the info panel ends the countdown; showing it again takes another press and a fresh
    // answer.
    if (!GiftInfoPanel || !GiftInfoPanel->activeSelf()) {
        _countingDown = false;
        return;
    }
    // Worked out anew from the answer each frame, so rounding does not add up: 1170 s at the
    // answer and 10.5 s later gives 1159.5 s, shown as "0h:19m:19s".
    const double elapsed = engine::Time::unscaledTime() - _answeredAt;
    const auto passed = static_cast<std::int64_t>(elapsed * static_cast<double>(DateTime::TicksPerSecond));
    const std::int64_t remaining = std::max<std::int64_t>(0, _remainingAtAnswer - passed);
    ShowRemaining(remaining);
    // The text stays at zero and nothing is granted here; the next press asks for the time and
    // pays.
    if (remaining == 0) _countingDown = false;
}

std::string GiftController::FormatRemaining(std::int64_t remainingTicks) {
    // Part seconds are dropped and a negative wait counts as zero. 1170 s gives 0 hours, 1170 / 60
    // % 60 = 19 minutes and 30 seconds; 65 s gives "0h:1m:5s", without leading zeros.
    const std::int64_t seconds = remainingTicks > 0 ? remainingTicks / DateTime::TicksPerSecond : 0;
    // Inside the hour this is "0h:"; a gift time ahead of the server (a server whose clock went
    // back) shows its true hours instead of hiding them.
    return std::to_string(seconds / 3600) + "h:" + std::to_string(seconds / 60 % 60) +
           "m:" + std::to_string(seconds % 60) + "s";
}

// Only fills in the sender and the amount; setting HasGift and saving are left to the caller.
void GiftController::GenerateGiftBot() {
    PlayerSaveData* profile = Profile();
    if (!profile) return;
    const Avatars* avatars = DataContainer::Instance() ? DataContainer::Instance()->AvatarsSO : nullptr;
    const bool female = engine::ChanceRandom::Range(0, 2) == 0;
    profile->isGiftSenderMale = !female;
    if (female) {
        profile->GiftSenderName = std::string(Constants::BOT_NAMES_FEMALE[static_cast<size_t>(
            engine::ChanceRandom::Range(0, static_cast<int>(Constants::BOT_NAMES_FEMALE.size())))]);
    } else {
        profile->GiftSenderName = std::string(Constants::BOT_NAMES_MALE[static_cast<size_t>(
            engine::ChanceRandom::Range(0, static_cast<int>(Constants::BOT_NAMES_MALE.size())))]);
    }
    // A missing catalogue and an empty one both end as a count of 0, which keeps Range from being
    // asked for an empty span.
    const int avatarCount = avatars ? avatars->GetBotAvatarCount(female) : 0;
    if (avatarCount > 0) {
        profile->GiftSenderAvatarIndex = engine::ChanceRandom::Range(0, avatarCount);
    } else {
        engine::Log::Warn("gift: no sender pictures in the catalogue; the sender has none");
        profile->GiftSenderAvatarIndex = 0;
    }
    // Fixed when the gift is made, so a level gained while it waits does not change the amount.
    profile->GiftAmount = static_cast<int>(GameDynamics::GetGiftGoldAmount(profile->Level));
}

void GiftController::FillGiftSenderInfo() {
    PlayerSaveData* profile = Profile();
    if (!profile) return;
    if (GiftSenderAvatar) {
        const Avatars* avatars = DataContainer::Instance() ? DataContainer::Instance()->AvatarsSO : nullptr;
        const std::vector<SpriteHandle>* list =
            avatars ? (profile->isGiftSenderMale ? &avatars->BotMaleAvatars : &avatars->BotFemaleAvatars)
                    : nullptr;
        // The index was stored with the profile and the catalogue may hold fewer pictures now, so
        // it is checked before use; a miss clears the picture and the gift is still shown.
        const int index = profile->GiftSenderAvatarIndex;
        if (list && index >= 0 && index < static_cast<int>(list->size())) {
            GiftSenderAvatar->SetSprite(SpriteRegistry::Get((*list)[static_cast<size_t>(index)]));
        } else {
            engine::Log::Warn("gift: sender picture {} is not in the catalogue", index);
            GiftSenderAvatar->SetSprite(nullptr);
        }
    }
    // The name is escaped so that markup characters in it show as plain text; a missing name
    // becomes an empty one.
    if (GiftSenderMessage)
        GiftSenderMessage->SetText(engine::RichText::Escape(profile->GiftSenderName.value_or("")) + " " +
                                   _giftSent);
    Show(NoGiftPanel, false);
    Show(GiftPanel, true);
}

}  // namespace okey
