// Places the services, the hourly gift, the market and the cloud backup into the built menu and
// binds them (see MenuServices.h).
//
// Layout on the menu's 1280x720 canvas: the gift button and the watch-and-earn button share the
// free middle of the bottom bar (between the link buttons on the left and Quick Play on the
// right); the market is the leftmost round button of the header's action row; the settings
// screen's panel slot holds a cloud section whose button opens the cloud panel as a pop-up over
// the settings screen (the panel is larger than the slot). The cloud's progress overlay, the
// backup reminder, the privacy screen and the crash notice sit on canvases drawn above the
// menu's, each with a dimmed backdrop that takes the presses while it shows.
#include "game/scenes/MenuServices.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/flow/ProfileNoticeBanner.h"
#include "game/menu/GiftButton.h"
#include "game/menu/GiftController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MarketController.h"
#include "game/menu/MarketScreen.h"
#include "game/menu/MenuKeyboard.h"
#include "game/scenes/MenuScene.h"
#include "game/services/AdButton.h"
#include "game/services/AdRewardController.h"
#include "game/services/AnalyticsController.h"
#include "game/services/BackupReminder.h"
#include "game/services/CloudController.h"
#include "game/services/CloudPanelBuilder.h"
#include "game/services/CrashReportController.h"
#include "game/services/NotificationController.h"
#include "game/services/PrivacyController.h"
#include "game/services/ProgressScreen.h"
#include "game/services/RateUs.h"
#include "game/services/ServiceHooks.h"
#include "game/services/ServiceUi.h"

namespace okey {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

// --- Layout (canvas units) ---
constexpr Vec2 kGiftButtonSize{220, 78};
constexpr float kGiftButtonX = -68;  // from the bottom bar's centre
constexpr Vec2 kWatchEarnSize{270, 68};
constexpr float kWatchEarnX = 187;
constexpr Vec2 kCloudPanelSize{560, 380};  // BuildCloudPanel's own size
constexpr Vec2 kCloudPopupSize{620, 490};

// Canvas sort orders above the menu's own canvas (0); the advert cards and the consent dialog use
// 100 and more, so they stay over all of these.
constexpr int kCloudPopupOrder = 5;
constexpr int kServiceCanvasOrder = 20;
constexpr int kNoticeOrder = 30;

constexpr Color kInk = Color::Rgb(250, 245, 230);
constexpr Color kSection = Color::Rgb(0, 0, 0, 110);

// The market's header icon: two tiles of a deck, one over the other.
engine::SpritePtr PaintMarketIcon() {
    auto img = std::make_shared<engine::Image>(64, 64);
    engine::Painter p(*img);
    p.FillRoundedRect({6, 14, 30, 44}, 5, Color::Rgb(200, 190, 170));
    p.FillRoundedRect({26, 6, 32, 48}, 5, kInk);
    p.FillCircle({42, 24}, 7, Color::Rgb(200, 40, 40));
    p.FillCircle({42, 42}, 4, Color::Rgb(30, 80, 190));
    return engine::MakeSprite(img, 100.0f);
}

// A full-screen root with a canvas of its own above the menu's, without a backdrop.
SceneObject& TopCanvas(engine::Scene& scene, const std::string& name, int sortOrder) {
    SceneObject& root = scene.Create(name);
    root.AddComponent<engine::Canvas>(sortOrder, engine::Canvas::ScaleMode::Fit, Vec2{1280, 720});
    return root;
}

// Removes a modal overlay once the one panel it holds has gone (a panel that destroys itself when
// answered, such as the crash notice), so its backdrop does not stay behind.
class OverlayOfOne : public engine::Component {
  public:
    std::string panelName;
    void Update() override {
        if (!gameObject()->FindChild(panelName, false)) gameObject()->Destroy();
    }
};

// Unbinds the services' hooks when the menu that bound them goes, so that no service reaches a
// menu that is no longer there; a newer menu's binding is left alone.
class MenuHookOwner : public engine::Component {
  public:
    void Awake() override { generation_ = ++latest_; }
    void OnDestroy() override {
        if (generation_ == latest_) ServiceHooks::Reset();
    }

  private:
    static inline int latest_ = 0;
    int generation_ = 0;
};

void PlaceGift(engine::Scene& scene, MenuSceneParts& parts, MenuServiceParts& out) {
    SceneObject* bar = parts.canvas->FindChild("BottomBar");
    MainMenuController* menu = parts.menu;
    GiftButtonOptions options;
    options.position = {kGiftButtonX, 0};
    options.size = kGiftButtonSize;
    options.setGiftInfo = [menu](int amount) { menu->SetGiftInfo(amount); };
    out.gift = &BuildGiftButton(scene, bar ? *bar : *parts.canvas, *parts.canvas, options);
}

void PlaceWatchEarn(engine::Scene& scene, MenuSceneParts& parts, MenuServiceParts& out) {
    SceneObject* bar = parts.canvas->FindChild("BottomBar");
    auto& controller = parts.menu->gameObject()->AddComponent<AdRewardController>();
    out.adReward = &controller;
    out.watchEarn.push_back(&BuildWatchEarnButton(scene, bar ? *bar : *parts.canvas, {kWatchEarnX, 0},
                                                  kWatchEarnSize, &controller));
}

void PlaceMarket(engine::Scene& scene, MenuSceneParts& parts, MenuServiceParts& out) {
    MainMenuController* menu = parts.menu;
    MarketScreenOptions options;
    options.updateGoldText = [menu] { menu->UpdateGoldText(); };
    MarketController& market = BuildMarketScreen(scene, *parts.canvas, options);
    menu->MarketCont = &market;
    out.market = &market;
    SceneObject* panel = market.gameObject();
    out.marketButton = &AddHeaderAction(scene, parts, "MarketButton", PaintMarketIcon(),
                                        [panel] { panel->SetActive(true); });
}

void PlaceServices(engine::Scene& scene, MenuSceneParts& parts, MenuServiceParts& out) {
    SceneObject& services = *parts.menu->gameObject();
    MainMenuController* menu = parts.menu;

    // Reminders: scheduled again on every menu visit, and switched from the settings screen.
    auto& notifications = services.AddComponent<NotificationController>();
    out.notifications = &notifications;
    NotificationController* n = &notifications;
    menu->NotifCont = [n](bool on) {
        if (on) return n->CheckNotifications();
        n->OnNotificationsCancelled();
        return true;
    };
    menu->RemindersAvailable = [] { return NotificationController::RemindersAvailable(); };

    // The review prompt: decided on the first frame, shown through the rate pop-up.
    RateUs& rate = BuildRateUsPopUp(scene, *parts.canvas);
    out.rateUs = &rate;
    auto& flow = services.AddComponent<GoogleRateUs>();
    flow.rateUs = &rate;
    out.rateFlow = &flow;
    auto& rateCont = services.AddComponent<RateUsController>();
    rateCont.RateUsPopUp = rate.RateUsPopUp;
    menu->RateCont = &rateCont;
    out.rateCont = &rateCont;

    // Privacy: a new profile sees the screen first, over a backdrop of its own.
    auto& privacy = services.AddComponent<PrivacyController>();
    privacy._privacyParent = parts.canvas;
    privacy._privacyScreen = [](engine::Scene& s, SceneObject&) -> SceneObject& {
        SceneObject& overlay = serviceui::Overlay(s, "PrivacyOverlay", kNoticeOrder);
        return BuildPrivacyScreen(s, overlay);
    };
    out.privacy = &privacy;

    // The services reach back into this menu.
    services.AddComponent<MenuHookOwner>();
    ServiceHooks::ShowGoldReceived = [menu](std::int64_t amount) {
        menu->SetGiftInfo(static_cast<int>(amount));
    };
    // While the gold-gift pop-up shows, the header's gold changes when the coins arrive.
    ServiceHooks::UpdateWatchEarnText = [menu] {
        menu->UpdateWatchEarnText();
        if (!menu->GiftGoldScreen || !menu->GiftGoldScreen->activeSelf()) menu->UpdateGoldText();
    };
    ServiceHooks::OnPlayPressed = [menu] { menu->OnPlayPressed(); };
}

void PlaceCrashNotice(engine::Scene& scene, MenuServiceParts& out) {
    if (CrashReportController::UnseenReports().empty()) return;
    SceneObject& overlay = serviceui::Overlay(scene, "CrashNoticeOverlay", kNoticeOrder + 1, 0.6f);
    SceneObject* notice = BuildCrashNotice(scene, overlay);
    if (!notice) {
        overlay.Destroy();
        return;
    }
    overlay.AddComponent<OverlayOfOne>().panelName = notice->name();
    out.crashNotice = notice;
}

void PlaceCloud(engine::Scene& scene, MenuSceneParts& parts, MenuServiceParts& out) {
    SceneObject& top = TopCanvas(scene, "ServiceCanvas", kServiceCanvasOrder);
    out.serviceCanvas = &top;
    ProgressScreen& progress = BuildProgressScreen(scene, &top);
    out.progress = &progress;

    // The cloud panel, in a pop-up over the settings screen.
    SceneObject& popup = serviceui::Overlay(scene, "CloudPopup", kCloudPopupOrder, 0.6f);
    engine::UIImage& frame =
        serviceui::Panel(scene, popup, "Frame", {0, 0}, kCloudPopupSize, serviceui::kPanel);
    SceneObject& f = *frame.gameObject();
    CloudController& cloud = BuildCloudPanel(scene, &f, progress);
    // The panel in the upper part of the frame, the close button below it with a margin all round.
    constexpr float kPanelY = 45;
    RectTransform::Of(*cloud.gameObject()).SetAnchoredPosition({0, kPanelY});
    const float closeY = -(kCloudPanelSize.y * 0.5f) + kPanelY - 45;
    SceneObject* popupPtr = &popup;
    serviceui::TextButton(
        scene, f, "CloseButton", {0, closeY}, {200, 52}, "Close", [popupPtr] { popupPtr->SetActive(false); },
        serviceui::kButtonDark, serviceui::kInk);
    popup.SetActive(false);
    cloud.OpenPanel = [popupPtr] { popupPtr->SetActive(true); };
    out.cloudPopup = &popup;
    out.cloud = &cloud;

    // The settings screen's cloud section.
    if (SceneObject* slot = parts.settingsPanelSlot) {
        RectTransform& section = RectTransform::Create(scene, "CloudSection", slot, {0.5f, 0.5f},
                                                       {0.5f, 0.5f}, {0, 0}, {kSettingsPanelSlotSize.x, 150});
        auto& face = section.gameObject()->AddComponent<engine::UIImage>(engine::UIImage::RoundedRectSprite(),
                                                                         kSection);
        face.SetSliced(engine::UIImage::kRoundedRectRadius);
        face.SetRaycastTarget(false);
        serviceui::Label(scene, *section.gameObject(), "Title", {0, 38}, {300, 40}, "Cloud_Title", 24,
                         serviceui::kGold)
            .SetBold(true);
        out.cloudButton =
            &serviceui::TextButton(scene, *section.gameObject(), "OpenCloudButton", {0, -28}, {220, 56},
                                   "Open", [popupPtr] { popupPtr->SetActive(true); });
    }

    out.reminder = &BuildBackupReminder(scene, &top, cloud);
}

void BindKeys(MenuSceneParts& parts, MenuServiceParts& out) {
    MenuKeyboard* keys = parts.keyboard;
    if (!keys) return;
    RateUs* rate = out.rateUs;
    BackupReminder* reminder = out.reminder;
    std::vector<MenuKeyboard::Layer> top = {
        {reminder ? reminder->PopUp : nullptr, [reminder] { reminder->OnClosePressed(); }},
        {rate ? rate->RateUsPopUp : nullptr, [rate] { rate->RemindLater(); }},
        {out.gift ? out.gift->GiftInfoPanel : nullptr, {}},
        {out.cloudPopup, {}},
        {out.market ? out.market->gameObject() : nullptr, {}},
    };
    std::erase_if(top, [](const MenuKeyboard::Layer& l) { return l.object == nullptr; });
    // The gold-gift pop-up stays the topmost: it is shown over everything else.
    auto at = keys->layers.begin();
    if (at != keys->layers.end() && at->object == parts.giftGoldScreen) ++at;
    keys->layers.insert(at, top.begin(), top.end());
}

}  // namespace

MenuServiceParts AddMenuServices(engine::Scene& scene, MenuSceneParts& parts) {
    MenuServiceParts out;
    PlaceGift(scene, parts, out);
    PlaceWatchEarn(scene, parts, out);
    PlaceMarket(scene, parts, out);
    PlaceServices(scene, parts, out);
    PlaceCloud(scene, parts, out);
    PlaceCrashNotice(scene, out);
    // What happened to the profile on the device, over everything else (a damaged profile comes
    // back as a new one, whose privacy screen must not hide the notice).
    out.notices = &AddProfileNoticeBanner(scene, TopCanvas(scene, "NoticeCanvas", kNoticeOrder + 5));
    BindKeys(parts, out);
    return out;
}

}  // namespace okey
