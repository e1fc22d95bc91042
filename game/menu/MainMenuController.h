#pragma once
// The main menu: the player's header (name, level, level progress, gold, avatar), the two gold
// gifts paid when the menu opens (the one-time reward, which waits until the privacy screen has
// been answered so that its pop-up is seen, and the empty-purse gift), the gold-gift
// pop-up whose coins fly into the header's gold, the link buttons of the device language, the
// online-promo pop-up, Play, the link buttons' addresses and quitting. One per menu scene; the
// first instance is Instance() and a later one destroys its own object.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class Text;
class UIImage;
}  // namespace engine

namespace okey {

class BetController;
class MarketController;
class RateUsController;
class SoundController;

class MainMenuController : public engine::Component {
  public:
    // Build settings holding the six link addresses (ids 0 to 5) of TopButtonsPressed.
    static constexpr std::array<const char*, 6> LinkSettingKeys = {"menuLinkSocial1",   "menuLinkSocial2",
                                                                   "menuLinkDeveloper", "menuLinkGame1",
                                                                   "menuLinkGame2",     "menuLinkGame3"};
    // Build setting of the privacy-policy page.
    static constexpr const char* PrivacyPolicySettingKey = "privacyPolicyUrl";

    BetController* BetCont = nullptr;
    SoundController* SoundCont = nullptr;
    MarketController* MarketCont = nullptr;
    RateUsController* RateCont = nullptr;
    engine::SceneObject* GiftGoldScreen = nullptr;
    engine::SceneObject* OnlinePromoPopup = nullptr;
    engine::SceneObject* AndroidButtons = nullptr;
    engine::SceneObject* AndroidButtonsTR = nullptr;
    engine::Text* PlayerName = nullptr;
    engine::Text* PlayerLevel = nullptr;
    engine::Text* PlayerGold = nullptr;
    engine::Text* GiftGoldText = nullptr;
    // A line in the gold-gift pop-up saying what the gold is for (the welcome gift); hidden for
    // the other gifts. Optional.
    engine::Text* GiftReasonText = nullptr;
    // The flying amount; its parent is what flies (it is not inside GiftGoldScreen, so it stays
    // visible while the pop-up closes).
    engine::Text* GiftGoldTextAnimated = nullptr;
    engine::Text* WatchEarnText = nullptr;
    engine::UIImage* LevelProgress = nullptr;
    engine::UIImage* PlayerAvatar = nullptr;
    // Called with true when notifications are switched on in the settings, false when off (the
    // reminder service schedules or cancels its reminders); returns false when switching on
    // scheduled nothing. May be empty.
    std::function<bool(bool)> NotifCont;
    // Whether this system can schedule reminders at all (the settings show the switch off and say
    // so when not); empty: it can.
    std::function<bool()> RemindersAvailable;

    static constexpr float GiftFlightSeconds = 1.2f;

    static MainMenuController* Instance() { return _instance; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The header from the profile.
    void FillPlayerInfo();
    // Shows the gold-gift pop-up for an amount already added to the profile, and plays the gift sound.
    void SetGiftInfo(int giftAmount);
    // The pop-up's button: the amount flies to the header's gold and shrinks away over 1.2 s; the
    // header shows the new gold when it arrives.
    void OnGiftAccepted();
    void UpdateGoldText();
    // Draws the next rewarded video's gold if none is drawn yet and shows it in WatchEarnText.
    void UpdateWatchEarnText();
    // Stores the chosen bet and the user's picture, generates the three opponents, saves the
    // profile and loads the game scene.
    void OnPlayPressed();
    // Opens link 0 to 5 in the browser; other ids do nothing.
    void TopButtonsPressed(int buttonId);
    void ExitGame();

    // Opens a web address from the build settings, if it is an http or https address.
    static bool OpenSettingsUrl(const std::string& settingKey);

  private:
    static inline MainMenuController* _instance = nullptr;
};

}  // namespace okey
