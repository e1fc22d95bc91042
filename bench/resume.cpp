// Cost of saving the game in progress, on a seeded autoplay game 40 turns in (the real game scene,
// headless, no art).
//
// BM_CaptureAndSerialise: what a frame pays at a turn boundary (the capture of the live table and
// its JSON text); the frame budget at 60 fps is 16.7 ms.
// BM_AtomicWrite: what the writer thread pays per save (temporary file, write, fsync, rename, fsync
// of the folder), in a temporary folder; at the mercy of the disk and the machine's load.
// BM_Restore: laying the table out again from the document (a resume's one-time cost).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Fonts.h"
#include "game/flow/GameInProgress.h"
#include "game/flow/GameManager.h"
#include "game/profile/ProfileStore.h"
#include "game/services/LaunchOptions.h"
#include "game/scenes/SceneRegistry.h"

namespace {

struct SeededGame {
    std::string folder;
    okey::GameManager* gm = nullptr;

    SeededGame() {
        engine::Log::SetLevel("error");
        engine::Engine::Get().Shutdown();
        engine::Time::Reset();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
        engine::Screen::SetSize(1280, 720);
        engine::Fonts::Install(nullptr);
        std::string tmpl = (std::filesystem::temp_directory_path() / "okey-bench-resume-XXXXXX").string();
        folder = mkdtemp(tmpl.data()) ? tmpl : std::string(".");
        engine::Platform::SetPersistentDataPath(folder);
        okey::LaunchOptions::SetAutoplay(true);
        okey::RegisterScenes();
        engine::Random::Seed(7);
        engine::Engine::Get().LoadScene(okey::SceneIndex::Game);
        gm = okey::GameManager::Instance();
        int turns = 0;
        gm->onTurnEnded = [&turns](int) { ++turns; };
        for (int frame = 0; frame < 200000 && turns < 40; ++frame) engine::Engine::Get().Tick();
        gm->onTurnEnded = {};
    }
    ~SeededGame() {
        engine::Engine::Get().Shutdown();
        okey::LaunchOptions::SetAutoplay(false);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void BM_CaptureAndSerialise(benchmark::State& state) {
    SeededGame game;
    size_t bytes = 0;
    for (auto _ : state) {
        auto document = okey::GameInProgress::Capture(*game.gm, okey::GameMoment::TurnPending);
        const std::string text = okey::WriteGameDocument(*document);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CaptureAndSerialise)->Unit(benchmark::kMicrosecond);

void BM_AtomicWrite(benchmark::State& state) {
    SeededGame game;
    const std::string text =
        okey::WriteGameDocument(*okey::GameInProgress::Capture(*game.gm, okey::GameMoment::TurnPending));
    const std::string path = game.folder + "/" + okey::GameInProgress::FileName;
    for (auto _ : state) {
        okey::ProfileStore::WriteAtomically(
            path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
}
BENCHMARK(BM_AtomicWrite)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_Restore(benchmark::State& state) {
    SeededGame game;
    const auto document = okey::GameInProgress::Capture(*game.gm, okey::GameMoment::TurnPending);
    for (auto _ : state) {
        benchmark::DoNotOptimize(okey::GameInProgress::Restore(*game.gm, *document));
        state.PauseTiming();
        engine::Engine::Get().Tick();  // the frame that frees what the restore replaced
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);

}  // namespace
