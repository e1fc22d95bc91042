// Start-up costs: painting the tile theme (54 pictures, on several threads) and building the whole
// game scene with its art, as `okey101 --scene game` does before its first frame. Goal: the first
// drawn game frame within 200 ms of launch.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Fonts.h"
#include "game/config/TileConfiguration.h"
#include "game/model/TileThemeArt.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/LaunchOptions.h"

namespace {

// DejaVu Sans through SDL_ttf, as the game draws its numbers.
struct RealFonts {
    RealFonts() {
        if (TTF_Init() == 0) {
            fonts = std::make_unique<engine::SdlTextRasterizer>();
            if (fonts->ok()) engine::Fonts::Install(fonts.get());
        }
    }
    ~RealFonts() {
        engine::Fonts::Install(nullptr);
        fonts.reset();
        TTF_Quit();
    }
    std::unique_ptr<engine::SdlTextRasterizer> fonts;
};

void BM_PaintTileTheme(benchmark::State& state) {
    RealFonts fonts;
    for (auto _ : state) {
        okey::TileConfiguration::TileTheme theme;
        okey::TileThemeArt::PaintTheme(theme);
        benchmark::DoNotOptimize(theme.BlankSprite);
    }
}
BENCHMARK(BM_PaintTileTheme)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildGameScene(benchmark::State& state) {
    RealFonts fonts;
    engine::Log::SetLevel("error");
    const std::string dir = (std::filesystem::temp_directory_path() / "okey-bench-startup").string();
    std::filesystem::create_directories(dir);
    engine::Platform::SetPersistentDataPath(dir);
    engine::Screen::SetSize(1280, 720);
    okey::LaunchOptions::SetHeadless(true);
    okey::RegisterScenes();
    for (auto _ : state) {
        engine::Engine::Get().LoadScene(okey::SceneIndex::Game);
        engine::Engine::Get().Tick();
    }
    engine::Engine::Get().Shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildGameScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
