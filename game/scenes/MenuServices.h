#pragma once
// The pieces of the menu that come from the services, the gift, the market and the cloud backup,
// placed into a built menu and bound to its controllers (the part an editor plays): the profile
// notices, the hourly gift and the watch-and-earn button in the bottom bar, the market behind a
// header button, the reminders, the review prompt, the privacy screen, the crash notice, the
// cloud panel behind the settings screen's cloud section, and the cloud's progress overlay and
// backup reminder on a canvas above the menu's.
#include <vector>

namespace engine {
class Button;
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

class AdButton;
class AdRewardController;
class BackupReminder;
class CloudController;
class GiftController;
class GoogleRateUs;
class MarketController;
class NotificationController;
class PrivacyController;
class ProfileNoticeBanner;
class ProgressScreen;
class RateUs;
class RateUsController;
struct MenuSceneParts;

struct MenuServiceParts {
    ProfileNoticeBanner* notices = nullptr;
    GiftController* gift = nullptr;
    MarketController* market = nullptr;
    engine::Button* marketButton = nullptr;
    AdRewardController* adReward = nullptr;
    std::vector<AdButton*> watchEarn;
    NotificationController* notifications = nullptr;
    RateUsController* rateCont = nullptr;
    GoogleRateUs* rateFlow = nullptr;
    RateUs* rateUs = nullptr;
    PrivacyController* privacy = nullptr;
    engine::SceneObject* crashNotice = nullptr;  // none when no report waits
    engine::SceneObject* serviceCanvas = nullptr;
    engine::SceneObject* cloudPopup = nullptr;
    engine::Button* cloudButton = nullptr;  // the settings screen's "open the cloud panel"
    CloudController* cloud = nullptr;
    ProgressScreen* progress = nullptr;
    BackupReminder* reminder = nullptr;
};

// Places and binds every piece above into a menu that BuildMenu has just built (the menu's first
// frame has not run). Binds the services' hooks to this menu.
MenuServiceParts AddMenuServices(engine::Scene& scene, MenuSceneParts& parts);

}  // namespace okey
