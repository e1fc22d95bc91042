// The table drawn through the still layer equals the table drawn in full, pixel for pixel, frame
// after frame: the deal and the tiles' flights, then a tile dragged round over the table with the
// magnifier following it (both drawn on top) while the computer players take their turns (the
// still part changes under it, and stands still while they think), the drop, and the turns after.
// Frames in which nothing drawn changed are drawn neither way, as the loop does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/Synth.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/LayerCache.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameManager.h"
#include "game/flow/SceneIndex.h"
#include "game/model/Tile.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/LaunchOptions.h"
#include "unit/common/EngineTestSupport.h"

namespace okey {
namespace {

// Plays 900 ticks of one game and renders each frame whose change counters moved twice: through a
// LayerCache into the backend's device, and by direct calls into a second, software-rendered
// device. The same two functions serve as the cache's callbacks and as the full redraw, so both
// pictures come from the same drawing calls. Within a frame the order matters: tick, drag edits,
// counter reads, drawing, read-back, present. Counts kept along the way show at the end that both
// cache paths were really exercised.
void Still(engine::RenderDevice& d) {
    engine::WorldRenderer::Draw(d, engine::WorldRenderer::Part::Still);
    engine::UISystem::Get().Draw(d, engine::UISystem::Part::Still);
}
// Runs after Still, so a world object drawn on top also covers the still part of the UI. Both
// render paths must keep this order or their pixels part.
void Top(engine::RenderDevice& d) {
    engine::WorldRenderer::Draw(d, engine::WorldRenderer::Part::Top);
    engine::UISystem::Get().Draw(d, engine::UISystem::Part::Top);
}

TEST(TableLayers, FramesThroughTheStillLayerEqualFullRedrawsOverADragAndTheComputersTurns) {
    testsupport::ResetEngine("error");
    const std::string data = testsupport::MakeTempFolder("okey-layers");
    ASSERT_FALSE(data.empty());
    engine::Platform::ClearQuitRequest();
    engine::Platform::SetPersistentDataPath(data);
    engine::Platform::SetSystemLanguage("en-US");
    // A fixed seed repeats the engine's random sequence from run to run; the frame counts expected
    // at the end lean on how the game unfolds.
    engine::Random::Seed(11);
    engine::Time::SetTimeScale(1.0f);
    LaunchOptions::SetAutoplay(true);
    LaunchOptions::SetHeadless(true);

    engine::SdlBackend backend;
    engine::SdlBackend::Config config;
    config.headless = true;
    config.audio = false;
    config.sizeGiven = true;
    config.width = 640;
    config.height = 360;
    ASSERT_TRUE(backend.Init(config));
    engine::Synth::SkipSynthesis(true);
    RegisterScenes();
    engine::RenderDevice& cached = *backend.Device();
    // The second target takes its size from the first, because the pixel buffers are compared
    // index by index and must have equal length.
    SDL_Window* window = SDL_CreateWindow("full", 0, 0, cached.width(), cached.height(), SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // This device draws with the raw renderer, so the enclosing block ends its life before
        // SDL_DestroyRenderer runs below.
        engine::SdlRenderDevice full(renderer);
        engine::Engine::Get().LoadScene(SceneIndex::Game);
        engine::LayerCache cache;
        // Forces the first frame to be drawn with a fresh still part, whatever values the counters
        // start from.
        bool shown = false;
        uint64_t drawnStill = 0, drawnTop = 0;
        int drawn = 0, fromLayer = 0, differingFrames = 0;
        engine::SceneObject* dragged = nullptr;
        engine::SceneObject* zoom = nullptr;
        engine::Vec3 home{};
        // The drag covers frames 240 to 719, the drop falls on frame 720, and 180 frames remain
        // from there to the end.
        constexpr int kDragFrom = 240, kDragFrames = 480, kFrames = 900;
        int fullWhileDragging = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            engine::Input::BeginFrame();
            backend.PollEvents();
            engine::Engine::Get().Tick();
            if (frame == kDragFrom) {
                // A tile of the user's rack is picked up; the magnifier shows over the table.
                for (Tile* t : engine::Engine::Get().FindObjectsOfType<Tile>())
                    if (t->gameObject()->activeInHierarchy() &&
                        t->gameObject()->transform().position().y < -2.5f) {
                        dragged = t->gameObject();
                        break;
                    }
                // The last camera other than the main one wins. None may be found, so zoom can
                // stay null and each later use checks it.
                for (engine::Camera* c : engine::Engine::Get().FindObjectsOfType<engine::Camera>())
                    if (c != engine::Camera::Main()) zoom = c->gameObject();
                ASSERT_NE(dragged, nullptr);
                home = dragged->transform().position();
                dragged->SetDrawnOnTop(true);
                if (zoom) {
                    zoom->SetActive(true);
                    zoom->SetDrawnOnTop(true);
                }
            }
            if (dragged && frame >= kDragFrom && frame < kDragFrom + kDragFrames) {
                // Each frame adds 0.2 radians, so one round takes about 31 frames. The path is an
                // ellipse with x from -3 to 3 and y from 0.5 to 3.5; frame 240 starts it at (3,
                // 2).
                const float a = 0.2f * static_cast<float>(frame - kDragFrom);
                const engine::Vec3 p{3.0f * std::cos(a), 2.0f + 1.5f * std::sin(a), home.z};
                dragged->transform().SetPosition(p);
                if (zoom) zoom->transform().SetPosition({p.x, p.y, zoom->transform().position().z});
            }
            if (dragged && frame == kDragFrom + kDragFrames) {  // dropped back where it came from
                dragged->transform().SetPosition(home);
                dragged->SetDrawnOnTop(false);
                if (zoom) {
                    zoom->SetDrawnOnTop(false);
                    zoom->SetActive(false);
                }
                // Ends the drag for the conditions above and for the fullWhileDragging count
                // below.
                dragged = nullptr;
            }
            // Read after the tick and the drag edits, so that this frame's own changes are
            // counted.
            const uint64_t still = engine::FrameDemand::stillChanges(),
                           top = engine::FrameDemand::topChanges();
            const bool stillChanged = !shown || still != drawnStill;
            // The counters are compared with those of the last drawn frame, not the last tick, so
            // a skipped frame loses no change.
            if (!stillChanged && top == drawnTop) continue;
            shown = true;
            drawnStill = still;
            drawnTop = top;
            cache.Draw(cached, stillChanged, engine::FrameDemand::topObjects() > 0, Still, Top);
            Still(full);
            Top(full);
            engine::Image a, b;
            // Both pictures are read before presenting, since SDL leaves the back buffer's
            // contents undefined after a present.
            ASSERT_TRUE(backend.ReadFrame(a));
            ASSERT_TRUE(full.ReadPixels(b));
            ASSERT_EQ(a.pixels().size(), b.pixels().size());
            int differing = 0;
            for (size_t i = 0; i < a.pixels().size(); ++i)
                differing += a.pixels()[i] == b.pixels()[i] ? 0 : 1;
            // Each differing frame is counted, but only the first five are reported one by one;
            // the total is checked after the loop.
            if (differing > 0 && ++differingFrames <= 5)
                ADD_FAILURE() << differing << " pixels differ in frame " << frame;
            ++drawn;
            if (cache.lastFrameFromLayer()) ++fromLayer;
            if (dragged && !cache.lastFrameFromLayer()) ++fullWhileDragging;
            backend.Present();
            SDL_RenderPresent(renderer);
            full.EndFrame();
        }
        EXPECT_EQ(differingFrames, 0);
        // While the computers thought, the drag's frames came from the layer; their moves under
        // the dragged tile were drawn in full.
        EXPECT_GE(fromLayer, 100);
        // Without these lower bounds the test could pass with the layer never used, or never
        // refreshed during the drag.
        EXPECT_GE(fullWhileDragging, 20);
        EXPECT_GT(drawn, fromLayer + 100);
        engine::Engine::Get().Shutdown();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    backend.Shutdown();
    // These settings outlive the test, so they are put back for tests that run later in the same
    // process.
    LaunchOptions::SetAutoplay(false);
    LaunchOptions::SetHeadless(false);
    engine::Time::SetTimeScale(1.0f);
    // The error_code overload reports a failed removal without throwing, and the result is
    // ignored.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

}  // namespace
}  // namespace okey
