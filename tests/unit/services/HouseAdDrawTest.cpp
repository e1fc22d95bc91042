// The house card and clip drawn by the real renderer (headless SDL): the clip's progress bar is
// filled up to the time watched. OKEY_SERVICES_SHOTS=<folder> keeps the frames as PNG files.
#include <cstdlib>

#include "ServicesFixture.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
#include "game/services/AdButton.h"
#include "game/services/AdController.h"
#include "game/services/AdRewardController.h"

namespace okey::servicestest {
namespace {

class HouseAdDrawTest : public ServicesTest {
  protected:
    void TearDown() override {
        backend.Shutdown();
        ServicesTest::TearDown();
    }
    // Draws one frame; returns it and, when asked, writes it to the shots folder.
    engine::Image Draw(const std::string& name) {
        engine::Application::Options options;
        options.maxFrames = 1;
        options.virtualClock = true;
        if (const char* dir = std::getenv("OKEY_SERVICES_SHOTS")) options.screenshotPath = std::string(dir) + "/" + name;
        engine::Application app(backend, options);
        app.RunFrame();
        engine::Image frame(1, 1);
        EXPECT_TRUE(backend.ReadFrame(frame));
        return frame;
    }
    engine::SdlBackend backend;
};

bool Goldish(const engine::Rgba8& p) { return p.r > 200 && p.g > 160 && p.b < 140; }

TEST_F(HouseAdDrawTest, TheClipsProgressBarFillsWithTheTimeWatched) {
    engine::SdlBackend::Config config;
    config.headless = true;
    config.audio = false;
    if (!backend.Init(config)) GTEST_SKIP() << "SDL cannot start headless here";
    auto& ads = Scene().Create("AdController").AddComponent<AdController>();
    LaunchOptions::SetAutoplay(true);  // no consent question in the way
    engine::SceneObject& canvas = Canvas();
    auto& reward = Scene().Create("AdRewardController").AddComponent<AdRewardController>();
    BuildWatchEarnButton(Scene(), canvas, {0, -250}, {320, 72}, &reward);
    Profile().WatchAdReward = 180;
    Tick(3);
    ASSERT_TRUE(ads.IsRewardedLoaded());
    Draw("services-menu-button.png");
    reward.WatchEarn();
    Seconds(6);
    const engine::Image frame = Draw("services-clip.png");
    ASSERT_EQ(frame.width(), 1280);
    // The bar spans canvas x 190..1090 at y 80 from the bottom: half of it is filled.
    EXPECT_TRUE(Goldish(frame.at(340, 640)));
    EXPECT_FALSE(Goldish(frame.at(940, 640)));
}

}  // namespace
}  // namespace okey::servicestest
