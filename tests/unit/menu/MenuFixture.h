#pragma once
// The real menu scene (scene 1) over a fresh profile in a temporary data folder, with the real game
// scene as scene 2 (no art). Load() builds the menu (Awake has run, the first frame has not), so a
// test can set up the profile before the menu's first frame pays its gifts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManager.h"
#include "game/config/DataContainer.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/ProfileOwner.h"
#include "game/profile/ProfileStore.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MenuScene.h"
#include "game/services/LaunchOptions.h"
#include "game/services/NotificationController.h"
#include "game/services/NotificationScheduler.h"
#include "game/services/ServiceHooks.h"
#include "unit/common/EngineTestSupport.h"

namespace okey::menutest {

// Records reminders instead of making timer units.
class RecordingScheduler : public NotificationScheduler {
  public:
    void RegisterChannel(const NotificationChannel&) override {}
    bool Schedule(const Reminder& r, std::string& error) override {
        if (fail) {
            error = "systemd-run failed with status 1";
            return false;
        }
        scheduled.push_back(r.id);
        return true;
    }
    void CancelAll() override {
        scheduled.clear();
        ++cancels;
    }
    std::vector<std::string> scheduled;
    int cancels = 0;
    bool fail = false;  // every scheduling fails
};

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ResetEngine();
        engine::Fonts::Install(nullptr);
        engine::Random::Seed(20261224);
        engine::Input::BeginFrame();
        LaunchOptions::SetAutoplay(false);
        dataDir = testsupport::MakeTempFolder("okey-menu");
        ASSERT_FALSE(dataDir.empty());
        engine::Platform::SetPersistentDataPath(dataDir);
        engine::Platform::SetSystemLanguage("en-US");
        // The menu's services: the hourly gift asks a port where nothing listens (a quick failure,
        // no network), the advert consent is answered, and reminders are only recorded.
        WriteFile("settings.json", R"({"internetTimeAddress":"http://127.0.0.1:9/"})");
        WriteFile("consent.json", R"({"answered":true,"canRequestAds":true})");
        BuildSettings::Reload();
        scheduler = std::make_shared<RecordingScheduler>();
        NotificationController::SetScheduler(scheduler);
        engine::Engine::Get().RegisterScene(1, "Menu", [this](engine::Scene& s) { parts = BuildMenu(s); });
        engine::Engine::Get().RegisterScene(2, "Game", [](engine::Scene& s) {
            GameSceneOptions options;
            options.paintArt = false;
            BuildGameScene(s, options);
        });
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        ConfigManager::ResetToDefaults();
        LaunchOptions::SetAutoplay(false);
        engine::Platform::SetUrlOpener(nullptr);
        engine::Input::BeginFrame();
        NotificationController::SetScheduler(nullptr);
        ServiceHooks::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        BuildSettings::Reload();
    }
    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(std::filesystem::path(dataDir) / name) << text;
    }

    // Builds the menu scene; the profile is loaded, the menu's first frame has not run.
    void Load() {
        engine::Engine::Get().LoadScene(1);
        ASSERT_NE(ProfileOwner::Inst(), nullptr);
        ASSERT_NE(parts.menu, nullptr);
    }
    // Builds the menu over a profile that has had its one-time reward, with the given gold, and
    // runs its first frame.
    void Open(std::int64_t gold, int level = 1) {
        Load();
        Profile().HasReceivedOneTimeReward_2_0_6 = true;
        Profile().PrivacyPolicyDecided = true;
        Profile().CurrentGold = gold;
        Profile().Level = level;
        Tick();
    }
    static void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Get().Tick();
    }
    static void Seconds(float s) { Tick(static_cast<int>(s * 60.0f + 0.5f)); }
    static void Key(engine::Key k) {
        engine::Input::BeginFrame();
        engine::Input::OnKey(k);
        Tick();
        engine::Input::BeginFrame();
    }

    PlayerSaveData& Profile() { return ProfileOwner::Inst()->PlayerData(); }
    DataContainer& Data() { return *DataContainer::Instance(); }
    // The profile as stored on the device.
    PlayerSaveData Stored() const {
        return ProfileStore::FromSettings(dataDir, BuildSettings::Current()).Load();
    }
    static std::string TextOf(const engine::Text* t) { return t ? t->text() : std::string("<none>"); }

    std::string dataDir;
    MenuSceneParts parts;
    std::shared_ptr<RecordingScheduler> scheduler;
};

}  // namespace okey::menutest
