// A play recorded and replayed, whole: the real game scene in the SDL backend's headless mode, a
// scripted user who draws, discards, closes tip cards and presses Continue through the engine's
// input for a three-round game and then closes the window; the recording is read back and
// replayed from a fresh data folder seeded with the recording's copy of the profile. The replay
// must end on the same frame, pixel for pixel, with the same round lines in its log; the same
// recording with its input taken out must not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScriptedPointer.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/config/ConfigManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/flow/Scoreboard.h"
#include "game/model/Board.h"
#include "game/model/Layout.h"
#include "game/model/Seat.h"
#include "game/model/Tile.h"
#include "game/model/TilePile.h"
#include "game/players/PlayerController.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileOwner.h"
#include "game/profile/ProfileStore.h"
#include "game/scenes/PlayRecordingHeader.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/LaunchOptions.h"
#include "unit/common/EngineTestSupport.h"

namespace okey {
namespace {

using engine::Vec2;
using TS = PlayerControllerBase::ETurnState;

// The user at the table, deciding between frames what the mouse does next: close a tip card,
// press Continue, draw from the stock onto a free slot, discard the rightmost tile of the top
// row. Every gesture goes through the scripted pointer, that is Input's door, as the mouse would.
class ScriptedUser {
  public:
    int draws = 0, discards = 0, clicks = 0;
    bool wantsToLeave = false;  // the game is over: the user closes the window

    void Step() {
        if (engine::ScriptedPointer::Pending() || engine::Input::ScriptPending()) return;
        const int64_t now = engine::Time::frameCount();
        if (now < idleUntil_) return;
        GameManager* gm = GameManager::Instance();
        engine::Scene* scene = engine::Engine::Get().ActiveScene();
        if (!gm || !scene || !GameManager::LiveContext().Pile()) return;
        for (const Tile* t : GameManager::LiveContext().Pile()->Tiles())
            if (t->Animating()) return;
        if (engine::SceneObject* card = scene->Find("HouseCard"); card && card->activeInHierarchy()) {
            engine::SceneObject* close = card->FindChild("Close");
            if (close && close->activeInHierarchy()) Click(*close);
            return;
        }
        // The question before a discard that costs the penalty: discard all the same.
        if (engine::SceneObject* question = scene->Find(PlayerController::kPenaltyQuestionName);
            question && question->activeInHierarchy()) {
            if (engine::SceneObject* yes = question->FindChild("DiscardButton")) Click(*yes);
            return;
        }
        Scoreboard* board = gm->scoreboard;
        if (board && board->IsShown()) {
            if (board->continueButton && board->continueButton->activeInHierarchy())
                Click(*board->continueButton);
            else if (board->newGameButton && board->newGameButton->activeInHierarchy())
                wantsToLeave = true;
            return;
        }
        if (gm->CurrentPlayerIndex() != 0 || gm->PlayerControllers().empty()) return;
        const PlayerControllerBase* user = gm->PlayerControllers()[0];
        Board* rack = GameManager::LiveContext().UserSeat()->Board();
        if (user->TurnState() == TS::Began) {
            Drag(layout::kStockPosition, FreeSlot(*rack));
            ++draws;
        } else if (user->TurnState() == TS::DrawedFromPile || user->TurnState() == TS::DrawedFromDrop) {
            if (const Tile* t = Rightmost(*rack)) {
                Drag(t->transform()->position().xy(), layout::kDropPilePositions[0]);
                ++discards;
            }
        }
    }

  private:
    void Click(engine::SceneObject& button) {
        const Vec2 c = engine::RectTransform::Of(button).ScreenRect().Center();
        const int64_t next = engine::Time::frameCount() + 1;
        engine::Input::Script(next, engine::Input::ScriptAction::Move, c);
        engine::Input::Script(next + 1, engine::Input::ScriptAction::Press, c);
        engine::Input::Script(next + 2, engine::Input::ScriptAction::Release, c);
        idleUntil_ = next + 20;
        ++clicks;
    }
    void Drag(Vec2 from, Vec2 to) {
        engine::ScriptedPointer::DragWorld(engine::Time::frameCount() + 1, from, to, 8);
        idleUntil_ = engine::Time::frameCount() + 20;
    }
    static Vec2 FreeSlot(const Board& rack) {
        for (int row = 0; row < 2; ++row)
            for (int slot = rack.MaxSlotsInRow() - 1; slot >= 0; --slot)
                if (!rack.TileAt(row, slot)) return rack.GetSlotWorldPosition2DFromIndex(row, slot);
        return rack.GetSlotWorldPosition2DFromIndex(0, 0);
    }
    static const Tile* Rightmost(const Board& rack) {
        for (int row = 1; row >= 0; --row)
            for (int slot = rack.MaxSlotsInRow() - 1; slot >= 0; --slot)
                if (const Tile* t = rack.TileAt(row, slot)) return t;
        return nullptr;
    }
    int64_t idleUntil_ = 0;
};

struct Outcome {
    std::vector<std::string> rounds;  // the "round ... settled" lines of the log, timestamps cut
    engine::Image lastFrame;
    int64_t frames = 0;
    int64_t gold = 0;
    int level = 0, deck = 0, roundCount = 0;
};

std::vector<std::string> RoundLines(const std::string& logPath) {
    spdlog::default_logger()->flush();
    std::ifstream in(logPath);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (const size_t at = line.find("round ");
            at != std::string::npos && line.find(" settled:") != std::string::npos)
            out.push_back(line.substr(at));
    return out;
}

class RecordReplay : public ::testing::Test {
  protected:
    void SetUp() override {
        base = testsupport::MakeTempFolder("okey-record-replay");
        ASSERT_FALSE(base.empty());
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        engine::InputEvents::SetTap(nullptr);
        engine::InputEvents::SetReplaying(false);
        engine::ScriptedPointer::Clear();
        engine::Input::ClearScript();
        engine::Platform::ClearQuitRequest();
        ConfigManager::ResetToDefaults();
        LaunchOptions::SetHeadless(false);
        testsupport::ResetEngine();
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }

    // One launch as main() makes it: the data folder, the language, the seed, the time scale, the
    // headless SDL backend, the game scene, the loop. With a user, the user plays (at most
    // maxFrames); with a replay, the recording does.
    Outcome Play(const std::string& dataDir, uint64_t seed, ScriptedUser* user,
                 engine::InputRecorder* recorder, const engine::InputRecording* replay, int64_t maxFrames) {
        Outcome out;
        testsupport::ResetEngine("info");
        engine::Platform::ClearQuitRequest();
        engine::Platform::SetPersistentDataPath(dataDir);
        engine::Platform::SetSystemLanguage("en-US");
        engine::Log::OpenFile(dataDir + "/okey101.log");
        engine::Random::Seed(seed);
        engine::Time::SetTimeScale(4.0f);
        LaunchOptions::SetAutoplay(false);
        LaunchOptions::SetHeadless(true);

        engine::SdlBackend backend;
        engine::SdlBackend::Config config;
        config.headless = true;
        config.audio = false;
        config.sizeGiven = true;
        EXPECT_TRUE(backend.Init(config));
        engine::Synth::SkipSynthesis(true);
        RegisterScenes();

        engine::Application::Options options;
        options.maxFrames = maxFrames;
        options.screenshotPath = dataDir + "/last.png";
        options.virtualClock = true;
        // The recording draws every frame, as a window does; the replay only what a headless run
        // draws, so the two last frames also show that a headless replay draws what a window showed.
        options.drawOnlyScreenshot = replay != nullptr;
        options.recorder = recorder;
        options.replay = replay;
        {
            engine::Application app(backend, options);
            engine::Engine::Get().LoadScene(SceneIndex::Game);
            const PlayerSaveData& profile = ProfileOwner::Inst()->PlayerData();
            out.gold = profile.CurrentGold;
            out.level = profile.Level;
            out.deck = profile.CurrentDeckIndex;
            out.roundCount = profile.CurrentRoundCount;
            bool quitSent = false;
            while (app.RunFrame()) {
                if (!user) continue;
                user->Step();
                if (user->wantsToLeave && !quitSent) {
                    // The window's close button, as the SDL backend hands it on.
                    engine::InputEvent quit;
                    quit.kind = engine::InputEvent::Kind::Quit;
                    engine::InputEvents::Deliver(quit);
                    quitSent = true;
                }
            }
            out.frames = app.framesRun();
            EXPECT_TRUE(backend.ReadFrame(out.lastFrame));
        }
        if (recorder) recorder->Close();
        engine::Engine::Get().Shutdown();
        backend.Shutdown();
        out.rounds = RoundLines(dataDir + "/okey101.log");
        return out;
    }

    // A profile of our own, so the replay's gold, level and deck are seen to come from the copy.
    static void WriteProfile(const std::string& dataDir) {
        PlayerSaveData p;
        p.CurrentGold = 4321;
        p.Level = 4;
        p.CurrentDeckIndex = 1;
        p.CurrentRoundCount = 3;
        ProfileStore(dataDir, std::nullopt, "").Save(p);
    }

    static size_t DifferentPixels(const engine::Image& a, const engine::Image& b) {
        if (a.width() != b.width() || a.height() != b.height()) return SIZE_MAX;
        size_t n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n += a.at(x, y) == b.at(x, y) ? 0 : 1;
        return n;
    }

    std::string base;
};

TEST_F(RecordReplay, AScriptedGameReplaysToTheSameLastFrameAndRoundLines) {
    const std::string recorded = base + "/recorded", replayed = base + "/replayed", mute = base + "/mute";
    for (const auto& d : {recorded, replayed, mute}) std::filesystem::create_directories(d);
    WriteProfile(recorded);
    const std::string file = base + "/play.jsonl";

    // --- The recording ---
    engine::InputRecorder recorder;
    nlohmann::ordered_json header;
    header["format"] = PlayRecordingHeader::kFormat;
    header["files"] = PlayRecordingHeader::Capture(recorded);
    std::string error;
    ASSERT_TRUE(recorder.Open(file, header, error)) << error;
    ScriptedUser user;
    const Outcome original = Play(recorded, 2024, &user, &recorder, nullptr, 30000);
    ASSERT_TRUE(user.wantsToLeave) << "the game did not end within 30000 frames: " << original.rounds.size()
                                   << " rounds, " << user.draws << " draws";
    ASSERT_EQ(original.rounds.size(), 3u);
    EXPECT_GT(user.draws, 3);
    EXPECT_GT(user.discards, 3);
    EXPECT_GE(user.clicks, 2) << "Continue after rounds 1 and 2";
    EXPECT_EQ(original.level, 4);
    EXPECT_EQ(original.deck, 1);

    // --- The replay, from a fresh folder seeded with the recording's copy ---
    const std::optional<engine::InputRecording> rec =
        engine::InputRecording::Load(file, PlayRecordingHeader::kFormat, error);
    ASSERT_TRUE(rec) << error;
    EXPECT_EQ(rec->note(), "");
    EXPECT_EQ(static_cast<int64_t>(rec->frames().size()), original.frames);
    std::vector<std::string> kept;
    ASSERT_TRUE(PlayRecordingHeader::Restore(rec->header()["files"], replayed, kept, error)) << error;
    EXPECT_TRUE(kept.empty());
    const Outcome replay = Play(replayed, 2024, nullptr, nullptr, &*rec, 0);

    EXPECT_EQ(replay.frames, original.frames);
    EXPECT_EQ(replay.rounds, original.rounds);
    EXPECT_EQ(replay.gold, original.gold);
    EXPECT_EQ(replay.level, original.level);
    EXPECT_EQ(replay.deck, original.deck);
    EXPECT_EQ(replay.roundCount, original.roundCount);
    ASSERT_GT(original.lastFrame.width(), 0);
    EXPECT_EQ(DifferentPixels(original.lastFrame, replay.lastFrame), 0u);

    // --- The same frames without their input: the user never moves, so the table differs ---
    std::ifstream in(file);
    std::ofstream stripped(base + "/mute.jsonl");
    for (std::string line; std::getline(in, line);)
        if (line.find("\"e\":") == std::string::npos) stripped << line << "\n";
    stripped.close();
    const std::optional<engine::InputRecording> silent =
        engine::InputRecording::Load(base + "/mute.jsonl", PlayRecordingHeader::kFormat, error);
    ASSERT_TRUE(silent) << error;
    ASSERT_TRUE(PlayRecordingHeader::Restore(silent->header()["files"], mute, kept, error)) << error;
    const Outcome still = Play(mute, 2024, nullptr, nullptr, &*silent, 0);
    EXPECT_NE(still.rounds, original.rounds);
    EXPECT_GT(DifferentPixels(original.lastFrame, still.lastFrame), 1000u);
}

}  // namespace
}  // namespace okey
