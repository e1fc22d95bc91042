// Draws the cloud panel, the progress overlay and the reminder with the real renderer (SDL,
// headless, DejaVu Sans) and writes a PNG of each state: to $OKEY_CLOUD_SHOTS when set (to look
// at them), else to a temporary folder. Each state must draw a different picture.
#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Application.h"
#include "game/services/BackupReminder.h"
#include "unit/cloud/CloudTestSupport.h"

namespace {

using namespace cloudtest;
namespace fs = std::filesystem;

class CloudScreenshotTest : public CloudSceneTest {
  protected:
    // Runs an Application for two frames over the scene that is already loaded and returns the
    // path of the PNG. A failed run is reported without stopping the test; whether the picture
    // exists is checked once all of them are taken.
    std::string Shot(engine::SdlBackend& backend, const std::string& name) {
        const std::string path = (shotsDir() / (name + ".png")).string();
        engine::Application::Options options;
        options.maxFrames = 2;
        options.screenshotPath = path;
        options.virtualClock = true;
        options.drawOnlyScreenshot = true;
        engine::Application app(backend, options);
        EXPECT_EQ(app.Run(), 0) << name;
        return path;
    }
    fs::path shotsDir() const {
        const char* env = std::getenv("OKEY_CLOUD_SHOTS");
        // A variable that is set but empty counts as unset.
        return env && *env ? fs::path(env) : fs::path(out.path());
    }
    TempDir data, sync, out;
};

TEST_F(CloudScreenshotTest, EveryStateDrawsItsOwnPicture) {
    engine::SdlBackend backend;
    engine::SdlBackend::Config config;
    config.headless = true;
    ASSERT_TRUE(backend.Init(config));
    std::vector<std::string> shots;
    for (const char* lang : {"en-US", "tr-TR"}) {
        okey::LocalizationManager::LoadLocalizedText(lang);
        const std::string tag = lang;
        profiletest::WriteBytes(data / "playerInfo.dat", Bytes(Profile(2, 900, 7)));
        fs::remove(data / "cloud.json");
        Open(data.path());
        shots.push_back(Shot(backend, "cloud-folder-" + tag));

        Panel()->OnProviderPressed();
        Panel()->UrlField->SetText("https://cloud.example.org/remote.php/dav/files/ayse/okey101/");
        Panel()->UserField->SetText("ayse");
        Panel()->PasswordField->SetText("kx7-Qm2p");
        shots.push_back(Shot(backend, "cloud-webdav-" + tag));

        Panel()->OnProviderPressed();
        SignInFolder(sync.path());
        Frames(130);  // the sign-in result hides
        shots.push_back(Shot(backend, "cloud-signed-in-" + tag));

        // A kept copy with more games played than the profile is offered, and loading it asks.
        profiletest::WriteBytes(sync / "user_cloud.kept-1", Bytes(Profile(9, 7777, 20)));
        Panel()->EnableSignButtons();
        PumpUntilIdle();
        shots.push_back(Shot(backend, "cloud-kept-offer-" + tag));
        Panel()->OnLoadKept();
        shots.push_back(Shot(backend, "cloud-confirm-" + tag));
        Panel()->OnConfirm(false);
        fs::remove(sync / "user_cloud.kept-1");
        Panel()->EnableSignButtons();
        PumpUntilIdle();

        Progress()->ChangeProgressMessage(okey::ProgressScreen::SaveCloud);
        Progress()->ShowLoadingScreen();
        shots.push_back(Shot(backend, "cloud-saving-" + tag));
        Progress()->DisableScreen();

        engine::Engine::Get().FindObjectOfType<okey::BackupReminder>()->PopUp->SetActive(true);
        shots.push_back(Shot(backend, "cloud-reminder-" + tag));
    }
    engine::Engine::Get().Shutdown();
    backend.Shutdown();
    okey::LocalizationManager::LoadLocalizedText("en-US");

    std::vector<std::vector<std::uint8_t>> pictures;
    for (const std::string& path : shots) {
        ASSERT_TRUE(fs::exists(path)) << path;
        pictures.push_back(profiletest::ReadBytes(path));
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << shots[i] << " " << shots[j];
}

}  // namespace
