#pragma once
// The hourly gift of the menu: once an hour of server time a made-up player "sends" gold. On the
// menu's first frame the controller asks the internet time and, when an hour has passed since the
// last collection (or none was ever made), makes a sender (name, avatar, amount) and shows it;
// pressing the gift button asks the time again and pays the waiting gift (or the one whose hour
// has passed since the menu opened), or says how long the next one takes ("0h:Mm:Ss", counting
// down while it shows). Without a server time nothing is
// granted or paid. The waiting gift lives in the profile, so it survives restarts unchanged; the
// profile is saved after every change. The device clock plays no part.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/profile/DateTime.h"

namespace engine {
class Button;
class SceneObject;
class Text;
class UIImage;
}  // namespace engine

namespace Brova::Scripts::Common {
class NetworkHelper;
}

namespace okey {

class PlayerSaveData;

class GiftController : public engine::Component {
  public:
    // Parts, set when the scene is built.
    engine::SceneObject* NoGiftPanel = nullptr;
    engine::SceneObject* GiftPanel = nullptr;
    engine::SceneObject* GiftInfoPanel = nullptr;
    engine::UIImage* GiftSenderAvatar = nullptr;
    engine::Button* GiftButton = nullptr;
    engine::Text* GiftSenderMessage = nullptr;
    engine::Text* GiftInfoMessage = nullptr;
    Brova::Scripts::Common::NetworkHelper* NetworkHelp = nullptr;

    // The menu's gold-gift pop-up for a paid amount (MainMenuController::SetGiftInfo). Unset: the
    // payment is only logged.
    std::function<void(int amount)> SetGiftInfo;

    // Reads the three texts, disables the button and asks the time (CheckBonusInitial).
    void Start() override;
    // Counts the shown wait down.
    void Update() override;
    void CheckBonusInitial(int status, DateTime now);
    void CheckBonusAfterClick(int status, DateTime now);
    // A sender of either sex with equal chance (a name of the non-Turkish lists, an avatar of
    // that sex) and the amount for the profile's level; stored in the profile.
    void GenerateGiftBot();
    // Shows the waiting gift's sender and hides the "no gift" panel.
    void FillGiftSenderInfo();
    // The gift button: disables it and asks the time (CheckBonusAfterClick).
    void OnGiftCollected();

    // The remaining wait as the info panel shows it after the "Gift_Time" text: "0h:19m:30s".
    static std::string FormatRemaining(std::int64_t remainingTicks);
    static constexpr std::int64_t kGiftIntervalTicks = 3600 * DateTime::TicksPerSecond;

  private:
    PlayerSaveData* Profile() const;
    void SaveProfile() const;
    void SetButtonInteractable(bool on) const;
    // Pays the waiting gift at server time `now` and shows the gold-gift pop-up.
    void Collect(PlayerSaveData& profile, DateTime now);
    void ShowRemaining(std::int64_t remainingTicks);
    static void Show(engine::SceneObject* o, bool on);

    std::string _timeLeft, _noConnection, _giftSent;
    bool _countingDown = false;
    std::int64_t _remainingAtAnswer = 0;
    double _answeredAt = 0;
};

}  // namespace okey
