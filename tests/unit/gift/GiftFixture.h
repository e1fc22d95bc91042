#pragma once
// A menu-like scene for the gift: the profile store on a temporary data folder, the menu-to-game
// state with a small avatar catalogue, a canvas with the gift button built into it, a recording
// analytics service and a loopback time server whose answer a test sets to any instant. Frames
// run on the real clock (the timeout is real time) until the gift button is enabled again.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/config/Avatars.h"
#include "game/config/DataContainer.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/GiftButton.h"
#include "game/menu/GiftController.h"
#include "game/model/SpriteRegistry.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/ProfileOwner.h"
#include "game/profile/ProfileStore.h"
#include "game/services/AnalyticsController.h"
#include "game/services/NetworkHelper.h"
#include "unit/common/LoopbackServer.h"
#include "unit/profile/TestSupport.h"

namespace gifttest {

using okey::DateTime;

struct ResourceEvent {
    int flow;
    std::string currency;
    float amount;
    std::string itemType, id;
};

class RecordingAnalytics : public okey::AnalyticsController {
  public:
    void SendResourcesEvent(ResourceFlow flow, const std::string& currency, float amount,
                            const std::string& itemType, const std::string& id) override {
        events.push_back({static_cast<int>(flow), currency, amount, itemType, id});
    }
    void SendDesignEvent(const std::string& name, float) override { designEvents.push_back(name); }
    std::vector<ResourceEvent> events;
    std::vector<std::string> designEvents;
};

// Holds the menu-to-game state and the catalogue it points at, as the menu scene would.
class MenuState : public engine::Component {
  public:
    void Awake() override {
        for (int i = 0; i < 3; ++i) {
            avatars.BotFemaleAvatars.push_back(Avatar(200, 60, 120));
            avatars.BotMaleAvatars.push_back(Avatar(40, 90, 200));
        }
        data.AvatarsSO = &avatars;
        data.Register();
    }
    static okey::SpriteHandle Avatar(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return okey::SpriteRegistry::Add(
            engine::MakeSprite(std::make_shared<engine::Image>(8, 8, engine::Rgba8{r, g, b, 255})));
    }
    okey::Avatars avatars;
    okey::DataContainer data;
};

// "Thu, 24 Dec 2026 10:40:30 GMT" as a path of the time server.
inline std::string AtPath(const std::string& date) {
    std::string out = "/at/";
    for (char c : date) {
        if (c == ' ')
            out += "%20";
        else if (c == ',')
            out += "%2C";
        else if (c == ':')
            out += "%3A";
        else
            out += c;
    }
    return out;
}

class GiftTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_GT(server.Port(), 0) << "the loopback server did not start";
        engine::Engine::Get().Shutdown();
        engine::Time::Reset();
        engine::Time::SetVirtual(false);
        engine::Platform::SetPersistentDataPath(dir.path());
        engine::Platform::SetSystemLanguage("en-US");
        okey::LocalizationManager::Reset();
        okey::BuildSettings::Reload();
        engine::Random::Seed(7);
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        engine::HttpClient::AbortAndJoinAll();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
        okey::LocalizationManager::Reset();
    }

    // Loads the menu-like scene with the time server answering `date` (a Date header value, or a
    // path starting with '/'). The gift's first check runs and completes.
    void OpenMenu(const std::string& date) {
        SetServerTime(date);
        engine::Engine::Get().RegisterScene(1, "gift-menu", [this](engine::Scene& s) {
            s.Create("ProfileOwner").AddComponent<okey::ProfileOwner>();
            s.Create("DataContainer").AddComponent<MenuState>();
            analytics = &s.Create("Analytics").AddComponent<RecordingAnalytics>();
            engine::SceneObject& canvas = s.Create("Canvas");
            canvas.AddComponent<engine::Canvas>();
            // A backdrop and a header strip, so that screenshots show the button as in a menu.
            canvas.AddComponent<engine::UIImage>(nullptr, engine::Color::Rgb(18, 70, 44));
            engine::RectTransform::Create(s, "Header", &canvas, {0, 1}, {1, 1}, {0, -50}, {0, 100})
                .gameObject()
                ->AddComponent<engine::UIImage>(nullptr, engine::Color::Rgb(12, 40, 26));
            okey::GiftButtonOptions options;
            options.anchor = {0, 1};
            options.position = {160, -50};
            options.timeAddress = address;
            options.setGiftInfo = [this](int amount) { paid.push_back(amount); };
            gift = &okey::BuildGiftButton(s, canvas, canvas, options);
        });
        engine::Engine::Get().LoadScene(1);
        RunUntilSettled();
    }
    // What the time server answers from now on.
    void SetServerTime(const std::string& date) {
        address = server.Url(date.empty() || date[0] == '/' ? date : AtPath(date));
        if (gift) gift->NetworkHelp->SetAddress(address);
    }
    void Press(const std::string& date) {
        SetServerTime(date);
        ASSERT_TRUE(gift->GiftButton->IsInteractable());
        gift->GiftButton->Click();
        EXPECT_FALSE(gift->GiftButton->IsInteractable()) << "the button stays off during a request";
        RunUntilSettled();
    }
    // Frames on the real clock until the request has been answered (the button is on again).
    void RunUntilSettled() {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        const auto deadline = last + std::chrono::seconds(6);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            const auto now = Clock::now();
            engine::Engine::Get().Tick(std::chrono::duration<float>(now - last).count());
            last = now;
        } while (!(gift && gift->GiftButton->IsInteractable()) && Clock::now() < deadline);
        ASSERT_TRUE(gift && gift->GiftButton->IsInteractable()) << "the gift check did not finish";
    }
    okey::PlayerSaveData& Profile() { return okey::ProfileOwner::Inst()->PlayerData(); }
    // The profile as stored on disk.
    okey::PlayerSaveData Stored() const { return okey::ProfileStore(dir.path(), std::nullopt, "").Load(); }
    static std::string Text(const char* key) {
        return okey::LocalizationManager::GetLocalizedText(key, okey::LocalizationManager::TextType::NORMAL);
    }

    testsupport::LoopbackServer server;
    profiletest::TempDir dir;
    std::string address;
    okey::GiftController* gift = nullptr;
    RecordingAnalytics* analytics = nullptr;
    std::vector<int> paid;
};

}  // namespace gifttest
