// okey101: the game. Sets up logging, the platform facilities and the window from the command
// line, registers the scenes and runs the frame loop.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/version/BuildInfo.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Synth.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowState.h"
#include "game/flow/GameInProgress.h"
#include "game/localization/LocalizationManager.h"
#include "game/scenes/PlayRecordingHeader.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/LaunchOptions.h"

namespace {

// CLI11's own range check prints the whole double range; say it plainly.
std::string NotNegative(const std::string& v) {
    // CLI11 takes an empty result as accepted and any other text as the error message. The check
    // sees the raw argument before it is converted, so it looks at the first character only: "-5"
    // is refused here, while "abc" passes and is left to the number conversion.
    return !v.empty() && v[0] == '-' ? "must not be negative" : "";
}

// A speed factor: a finite number above 0 and at most 1000 (nan, infinity, 0 or a negative
// factor would stop the table's clock or run it without end).
std::string PositiveFiniteScale(const std::string& v) {
    try {
        size_t used = 0;
        const double x = std::stod(v, &used);
        if (used == v.size() && std::isfinite(x) && x > 0 && x <= 1000) return "";
    } catch (const std::exception&) {
    }
    return "must be a number above 0 and at most 1000";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Okey 101: the tile game against three computer players", "okey101"};
    cli.set_version_flag("--version", "okey101 " + okey::VersionText());
    bool headless = false, autoplay = false, resume = false;
    int64_t frames = 0;
    uint64_t seed = 0;
    float timeScale = 1.0f;
    std::string screenshot, dataDir, lang, scene = "splash", logLevel = "info", size;
    cli.add_flag("--headless", headless, "Run with no window (virtual clock, dummy video and audio)");
    cli.add_option("--frames", frames, "Stop after N frames")->check(NotNegative);
    cli.add_option("--screenshot", screenshot, "Write the last frame to FILE.png");
    CLI::Option* seedOpt = cli.add_option("--seed", seed, "Seed of the shared random generator");
    cli.add_option("--data-dir", dataDir,
                   "Folder of the profile and the log (default $XDG_DATA_HOME/okey101)");
    cli.add_option("--lang", lang, "Device language")->check(CLI::IsMember({"tr-TR", "en-US"}));
    cli.add_option("--scene", scene, "First scene")->check(CLI::IsMember({"splash", "menu", "game"}));
    cli.add_flag("--autoplay", autoplay, "The computer plays the user's seat");
    cli.add_flag("--resume", resume, "Continue the game left by a crash or a closed window");
    cli.add_option("--time-scale", timeScale, "Game speed factor")->check(PositiveFiniteScale);
    cli.add_option("--size", size, "Window (and headless frame) size WxH, from 640x480 to 7680x4320")
        ->check([](const std::string& v) {
            int w = 0, h = 0;
            return engine::ParseWindowSize(v, w, h) ? "" : "must be WxH, from 640x480 to 7680x4320";
        });
    cli.add_option("--log-level", logLevel, "trace|debug|info|warn|error|off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}));
    std::string recordPath, replayPath;
    bool keepOpen = false;
    cli.add_option("--record", recordPath,
                   "Record the play (launch, profile copy, input, frame times) into FILE");
    cli.add_option("--replay", replayPath,
                   "Replay a recorded play, in a fresh data folder unless --data-dir");
    cli.add_flag("--keep-open", keepOpen, "After a replay, hand the game to the mouse and keyboard");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help exits 0; a bad argument exits 2 after CLI11's message.
        return cli.exit(e) == 0 ? 0 : 2;
    }

    // --- Recording a play (--record) and replaying one (--replay) ---
    // Both end in a second parse of the command line: a recording's launch options come before the
    // replayer's own, and a recording without --seed gets the seed it is about to use, so the rest
    // of main runs as for a launch typed by hand.
    std::optional<engine::InputRecording> replay;
    std::optional<engine::InputRecorder> recorder;
    auto removeFolder = [](std::string* folder) {
        std::error_code ec;
        std::filesystem::remove_all(*folder, ec);
        delete folder;
    };
    std::unique_ptr<std::string, decltype(removeFolder)> replayFolder(nullptr, removeFolder);
    {
        engine::Log::SetLevel(logLevel);  // for the lines below
        using Header = okey::PlayRecordingHeader;
        const auto refuse = [](const std::string& why) {
            std::cerr << "okey101: " << engine::Log::EscapeForLog(why) << "\n";
            return 2;
        };
        const auto reparse = [&cli, argc, argv](const std::vector<std::string>& front,
                                                const std::vector<std::string>& back) {
            std::vector<std::string> all{argv[0]};
            all.insert(all.end(), front.begin(), front.end());
            for (int i = 1; i < argc; ++i) all.emplace_back(argv[i]);
            all.insert(all.end(), back.begin(), back.end());
            std::vector<const char*> args;
            for (const std::string& a : all) args.push_back(a.c_str());
            cli.parse(static_cast<int>(args.size()), args.data());
        };
        if (!recordPath.empty() && !replayPath.empty())
            return refuse("--record and --replay exclude each other");
        if (!replayPath.empty()) {
            for (const char* shaped :
                 {"--seed", "--scene", "--lang", "--time-scale", "--autoplay", "--resume", "--size"})
                if (cli.count(shaped) > 0)
                    return refuse(std::string("--replay takes ") + shaped + " from the recording");
            std::string error;
            replay = engine::InputRecording::Load(replayPath, Header::kFormat, error);
            if (!replay) return refuse("cannot replay " + replayPath + ": " + error);
            std::vector<std::string> launch;
            if (!Header::LaunchArgs(replay->header(), launch, error))
                return refuse("cannot replay " + replayPath + ": " + error);
            launch.push_back("--size");
            launch.push_back(std::to_string(replay->screenWidth()) + "x" +
                             std::to_string(replay->screenHeight()));
            try {
                reparse(launch, {});
            } catch (const CLI::ParseError& e) {
                return refuse("cannot replay " + replayPath +
                              ": its launch options are refused: " + e.what());
            }
            // A replay never touches the player's own folder unless told to.
            if (dataDir.empty()) {
                replayFolder.reset(new std::string(Header::MakeTempFolder()));
                if (replayFolder->empty())
                    return refuse("cannot make a temporary data folder for the replay");
                dataDir = *replayFolder;
            }
            std::error_code ec;
            std::filesystem::create_directories(dataDir, ec);
            std::vector<std::string> kept;
            const auto files = replay->header().find("files");
            if (files != replay->header().end() && !Header::Restore(*files, dataDir, kept, error))
                return refuse("cannot replay " + replayPath + ": " + error);
            for (const std::string& name : kept)
                engine::Log::Warn("replay: {} in {} is used as it is, not the recording's copy", name,
                                  dataDir);
            const auto build = replay->header().find("build");
            const std::string recordedBuild =
                build != replay->header().end() && build->is_string() ? build->get<std::string>() : "?";
            if (recordedBuild != okey::VersionText())
                engine::Log::Warn("replay: recorded by okey101 {}, replayed by {}; the play may differ",
                                  recordedBuild, okey::VersionText());
            if (!replay->note().empty()) engine::Log::Warn("replay: {}", replay->note());
            engine::Log::Info("replaying {}: {} frames, data in {}", replayPath, replay->frames().size(),
                              dataDir);
        }
        if (!recordPath.empty()) {
            if (seedOpt->count() == 0) reparse({}, {"--seed", std::to_string(engine::Random::EntropySeed())});
            std::ostringstream scale;
            scale << std::setprecision(9) << timeScale;
            std::vector<std::string> launch{
                "--seed",       std::to_string(seed),
                "--scene",      scene,
                "--lang",       !lang.empty() ? lang : engine::Platform::IsTurkish() ? "tr-TR" : "en-US",
                "--time-scale", scale.str()};
            if (autoplay) launch.push_back("--autoplay");
            if (resume) launch.push_back("--resume");
            nlohmann::ordered_json header;
            header["format"] = Header::kFormat;
            header["build"] = okey::VersionText();
            header["launch"] = launch;
            header["files"] =
                Header::Capture(dataDir.empty() ? engine::Platform::PersistentDataPath() : dataDir);
            std::string error;
            if (!recorder.emplace().Open(recordPath, std::move(header), error)) return refuse(error);
            engine::Log::Info("recording the play into {}", recordPath);
        }
    }

    engine::Log::SetLevel(logLevel);
    if (!dataDir.empty()) engine::Platform::SetPersistentDataPath(dataDir);
    if (!lang.empty()) engine::Platform::SetSystemLanguage(lang);
    // One game per data folder: a second one would race the first one's saves and log.
    std::string lockError;
    bool heldElsewhere = false;
    const std::optional<engine::FolderLock> folderLock = engine::FolderLock::TryAcquire(
        engine::Platform::PersistentDataPath() + "/okey101.lock", lockError, &heldElsewhere);
    if (!folderLock) {
        engine::Log::Error("{}", lockError);
        if (!headless) engine::SdlBackend::InstallMessageBox();
        using Text = okey::LocalizationManager::TextType;
        // A second instance, or a folder (or lock file) this user cannot write: each says its own.
        const std::string box = heldElsewhere ? "Already_Running" : "Data_Folder_Unusable";
        std::string text = okey::LocalizationManager::GetLocalizedText(box + "_Text", Text::NORMAL);
        if (!heldElsewhere) text += "\n\n" + lockError;
        engine::Platform::ShowMessageBox(
            okey::LocalizationManager::GetLocalizedText(box + "_Title", Text::NORMAL), text,
            okey::LocalizationManager::GetLocalizedText("OK", Text::NORMAL));
        return 1;
    }
    engine::Log::OpenFile(engine::Platform::PersistentDataPath() + "/okey101.log");
    // Every launch deals its own game; the logged seed replays it with --seed.
    if (seedOpt->count() == 0) seed = engine::Random::EntropySeed();
    engine::Random::Seed(seed);
    engine::Log::Info("seed {}", seed);
    engine::Time::SetTimeScale(timeScale);
    okey::LaunchOptions::SetAutoplay(autoplay);
    okey::LaunchOptions::SetHeadless(headless);
    engine::Log::Info("okey101 {} starting: scene {}, language {}, data in {}{}", okey::VersionText(), scene,
                      engine::Platform::SystemLanguage(), engine::Platform::PersistentDataPath(),
                      headless ? ", headless" : "");

    engine::SdlBackend backend;
    engine::SdlBackend::Config config;
    config.headless = headless;
    config.audio = !headless;  // a headless run has nobody to hear it
    config.sizeGiven = !size.empty() && engine::ParseWindowSize(size, config.width, config.height);
    config.windowStatePath = engine::Platform::PersistentDataPath() + "/window.json";
    if (!backend.Init(config)) return 1;

    // Sounds are synthesised only when there is a device to play them, each when first asked for;
    // otherwise sources play silent clips of the same lengths, so the game's timing is the same
    // either way.
    if (!engine::AudioDevice::Get()) engine::Synth::SkipSynthesis(true);
    okey::RegisterScenes();

    engine::Application::Options options;
    options.maxFrames = frames;
    options.screenshotPath = screenshot;
    options.virtualClock = headless;
    options.drawOnlyScreenshot = headless;
    options.recorder = recorder ? &*recorder : nullptr;
    options.replay = replay ? &*replay : nullptr;
    options.keepOpenAfterReplay = keepOpen && !headless;  // headless, nobody would take over
    engine::Application app(backend, options);

    int first = scene == "menu"   ? okey::SceneIndex::Menu
                : scene == "game" ? okey::SceneIndex::Game
                                  : okey::SceneIndex::Splash;
    // The game in progress is saved after every turn; --resume enters the saved one directly.
    okey::GameInProgress::SetAppVersion(okey::VersionText());
    okey::GameInProgress::SetRecording(true);
    okey::GameInProgress::SetLeaveHook([] { engine::Engine::Get().LoadScene(okey::SceneIndex::Menu); });
    if (resume) {
        okey::GameInProgress::Found found = okey::GameInProgress::Look(std::nullopt);
        if (found.kind == okey::GameInProgress::Found::Kind::Ready) {
            okey::GameInProgress::SetPending(std::move(found.document));
            first = okey::SceneIndex::Game;
        } else {
            engine::Log::Warn("--resume: no game in progress to continue; starting as usual");
        }
    }
    engine::Engine::Get().LoadScene(first);
#ifdef __EMSCRIPTEN__
    // The browser owns the loop; what follows the loop on the desktop runs when it ends.
    engine::RunBrowserLoop(app, backend, [&backend, &app] {
        engine::Engine::Get().Shutdown();
        engine::Application::ClearOverlayPasses();
        backend.Shutdown();
        engine::Log::Info("okey101 stopped after {} frames", app.framesRun());
    });
#endif
    const int rc = app.Run() != 0 || backend.drawingFailed() ? 1 : 0;
    engine::Engine::Get().Shutdown();
    engine::Application::ClearOverlayPasses();
    backend.Shutdown();
    engine::Log::Info("okey101 stopped after {} frames ({} presented, {} rests)", app.framesRun(),
                      app.framesPresented(), app.rests());
    return rc;
}
