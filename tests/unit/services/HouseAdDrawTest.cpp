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
#include "game/services/CrashReportController.h"
#include "game/services/HouseAds.h"
#include "game/services/PrivacyController.h"
#include "game/services/RateUs.h"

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
        if (const char* dir = std::getenv("OKEY_SERVICES_SHOTS"))
            options.screenshotPath = std::string(dir) + "/" + name;
        engine::Application app(backend, options);
        app.RunFrame();
        engine::Image frame(1, 1);
        EXPECT_TRUE(backend.ReadFrame(frame));
        return frame;
    }
    engine::SdlBackend backend;
};

bool Goldish(const engine::Rgba8& p) {
    return p.r > 200 && p.g > 160 && p.b < 140;
}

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

// The menu's service screens as a new player meets them: each puts its main button where a
// player looks for it (the button face is the orange of the house buttons).
TEST_F(HouseAdDrawTest, TheMenuScreensDrawTheirButtons) {
    engine::SdlBackend::Config config;
    config.headless = true;
    config.audio = false;
    if (!backend.Init(config)) GTEST_SKIP() << "SDL cannot start headless here";
    auto orange = [](const engine::Rgba8& p) { return p.r > 200 && p.g > 130 && p.g < 190 && p.b < 90; };
    engine::SceneObject& canvas = Canvas();

    engine::SceneObject& privacy = BuildPrivacyScreen(Scene(), canvas);
    Tick();
    // Points inside each main button, beside its label. Accept sits 212 canvas units below the centre.
    EXPECT_TRUE(orange(Draw("services-privacy.png").at(640, 360 + 212)));
    privacy.Destroy();

    RateUs& rate = BuildRateUsPopUp(Scene(), canvas);
    rate.Show(nullptr);
    Tick();
    EXPECT_TRUE(orange(Draw("services-rate.png").at(640 + 140 + 100, 360 + 105)));
    rate.gameObject()->Destroy();

    engine::SceneObject& consent = BuildConsentDialog(Scene(), [](bool) {});
    Tick();
    EXPECT_TRUE(orange(Draw("services-consent.png").at(640 + 150 + 110, 360 + 140)));
    consent.Destroy();

    std::filesystem::create_directories(CrashReportController::ReportFolder());
    std::ofstream(CrashReportController::ReportFolder() + "/crash-1-1.txt") << "report";
    ASSERT_NE(BuildCrashNotice(Scene(), canvas), nullptr);
    Tick();
    EXPECT_TRUE(orange(Draw("services-crash-notice.png").at(640 - 140, 360 + 95)));
}

}  // namespace
}  // namespace okey::servicestest
