/*
 * Gives each services test its own engine state, clock and data folder, and undoes them
 * afterwards. Derived fixtures call this SetUp before their own steps and this TearDown after
 * them. Tests add objects to the scene, step it with Tick, then look at the profile or at the
 * events written to the data folder.
 */
#pragma once
// Shared set-up of the services tests: a fresh engine with an empty scene holding the profile
// store (a new profile in a temporary data folder) and the menu-to-game state, the shipped
// assets, a virtual clock, a fixed wall clock, and helpers to read the event log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Canvas.h"
#include "game/config/DataContainer.h"
#include "game/localization/LocalizationManager.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/AnalyticsController.h"
#include "game/services/LaunchOptions.h"
#include "game/services/ServiceHooks.h"
#include "game/services/WallClock.h"
#include "unit/common/EngineTestSupport.h"

namespace okey::servicestest {

class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ResetEngine("off");
        engine::Fonts::Install(nullptr);
        engine::Random::Seed(20261224);
        engine::Platform::SetAssetsPath(OKEY_SOURCE_ASSETS);
        engine::Platform::SetSystemLanguage("en-US");
        LocalizationManager::Reset();
        LaunchOptions::SetAutoplay(false);
        ServiceHooks::Reset();
        dataDir = testsupport::MakeTempFolder("okey-services");
        // An empty name means that no folder was made; the assertion stops here before it becomes
        // the data path.
        ASSERT_FALSE(dataDir.empty());
        engine::Platform::SetPersistentDataPath(dataDir);
        BuildSettings::Reload();
        now = std::chrono::system_clock::from_time_t(1798120800);  // 2026-12-24 14:00 UTC
        // Reads `now` at each call, so a test moves the time by changing that member. The lambda
        // holds `this`, so TearDown has to remove it.
        WallClock::SetSource([this] { return now; });
        data = std::make_unique<DataContainer>();
        data->Register();
        engine::Engine::Get().RegisterScene(0, "services-test", [](engine::Scene&) {});
        engine::Engine::Get().LoadScene(0);
        Scene().Create("ProfileOwner").AddComponent<ProfileOwner>();
    }
    void TearDown() override {
        // The engine stops first, while the container, the clock and the data folder that its
        // objects may use still exist.
        engine::Engine::Get().Shutdown();
        data.reset();
        WallClock::SetSource(nullptr);
        ServiceHooks::Reset();
        LaunchOptions::SetAutoplay(false);
        engine::Platform::SetUrlOpener(nullptr);
        LocalizationManager::Reset();
        std::error_code ec;
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::filesystem::remove_all(dataDir, ec);
    }

    // Valid only between LoadScene and Shutdown, since it dereferences the active scene.
    static engine::Scene& Scene() { return *engine::Engine::Get().ActiveScene(); }
    static void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Get().Tick();
    }
    // Counts 60 frames to the second, rounded to the nearest: 0.33 s gives 19.8, plus 0.5 is 20.3,
    // so 20 frames. `now` does not move with them.
    static void Seconds(float s) { Tick(static_cast<int>(s * 60.0f + 0.5f)); }
    PlayerSaveData& Profile() { return ProfileOwner::Inst()->PlayerData(); }

    // A real analytics service (its first frame writes "Session_Start").
    AnalyticsController& AddAnalytics() {
        auto& a = Scene().Create("AnalyticsController").AddComponent<AnalyticsController>();
        Tick();
        return a;
    }
    engine::SceneObject& Canvas() {
        auto& o = Scene().Create("Canvas");
        o.AddComponent<engine::Canvas>(0, engine::Canvas::ScaleMode::Fit, engine::Vec2{1280, 720});
        return o;
    }

    // Every line of analytics.jsonl, parsed.
    std::vector<nlohmann::json> Events() const {
        // Read afresh at each call. A missing file gives an empty list, and a line that is not
        // JSON throws.
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The design event names in order.
    std::vector<std::string> DesignNames() const {
        std::vector<std::string> out;
        // The events are const here, and the const operator[] needs the key to exist: "kind" on
        // each line and "name" on each design event.
        for (const auto& e : Events())
            if (e["kind"] == "design") out.push_back(e["name"]);
        return out;
    }

    std::string dataDir;
    std::chrono::system_clock::time_point now;
    std::unique_ptr<DataContainer> data;
};

}  // namespace okey::servicestest
