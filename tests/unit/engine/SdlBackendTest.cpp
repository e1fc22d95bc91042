// The SDL backend on the dummy video driver: window events become engine input and pause/quit
// notifications, the SDL renderer shows what the software reference shows, text comes from
// DejaVu Sans, screenshots round-trip and the mixer plays.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Synth.h"
#include "engine/backend/sdl/ScreenshotPng.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlEventInjector.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/ImageRenderDevice.h"
#include "engine/render/LayerCache.h"
#include "engine/render/Painter.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"

using namespace engine;
using W = SdlEventInjector::Window;

namespace {

std::vector<std::string> g_notes;

struct PauseRecorder : Component {
    void OnApplicationPause(bool p) override { g_notes.push_back(p ? "pause:1" : "pause:0"); }
    void OnApplicationQuit() override { g_notes.push_back("quit"); }
};

class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Get().Shutdown();
        Time::Reset();
        Platform::ClearQuitRequest();
        g_notes.clear();
        SdlBackend::Config config;
        config.headless = true;
        ASSERT_TRUE(backend.Init(config));
        Engine::Get().RegisterScene(0, "sdl", [](Scene&) {});
        Engine::Get().LoadScene(0);
        Frame();  // whatever the window system sent at start-up
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        backend.Shutdown();
        Platform::ClearQuitRequest();
        Screen::SetSize(1280, 720);
    }
    void Frame() {
        Input::BeginFrame();
        backend.PollEvents();
    }
    Scene& S() { return *Engine::Get().ActiveScene(); }
    SdlBackend backend;
};

TEST_F(SdlBackendTest, MouseAndFirstFingerAreOnePointerInWindowPixels) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    SdlEventInjector::MouseButton(true, 100, 200);
    Frame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{100, 200}));
    SdlEventInjector::MouseMove(120, 210);
    Frame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{120, 210}));
    SdlEventInjector::MouseButton(false, 121, 211);
    Frame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{121, 211}));
    SdlEventInjector::MouseButton(true, 5, 5, 3);  // right button: not the pointer
    Frame();
    EXPECT_FALSE(Input::GetPointerDown());

    SdlEventInjector::Finger(7, true, 0.5f, 0.25f);
    Frame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{640, 180}));
    // A second finger is ignored while the first is down.
    SdlEventInjector::Finger(8, true, 0.1f, 0.1f);
    SdlEventInjector::FingerMove(8, 0.2f, 0.2f);
    Frame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{640, 180}));
    SdlEventInjector::FingerMove(7, 0.75f, 0.5f);
    SdlEventInjector::Finger(8, false, 0.2f, 0.2f);
    Frame();
    EXPECT_EQ(Input::pointerPosition(), (Vec2{960, 360}));
    EXPECT_FALSE(Input::GetPointerUp());
    SdlEventInjector::Finger(7, false, 0.75f, 0.5f);
    Frame();
    EXPECT_TRUE(Input::GetPointerUp());
    // After the first finger lifted, the next finger down is the pointer.
    SdlEventInjector::Finger(9, true, 0.25f, 0.5f);
    Frame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{320, 360}));
}

// Headless, a replayed size reaches the screen at once and the device only when a frame asks for
// it: sizes changing every frame (a recording alternating 7680x4320 and 640x480) then cost no
// framebuffer of their own for the frames that are not drawn.
TEST_F(SdlBackendTest, HeadlessReplayedSizesReachTheDeviceOnlyWhenAFrameIsDrawn) {
    ASSERT_NE(backend.Device(), nullptr);
    ASSERT_EQ(backend.Device()->width(), 1280);
    for (int i = 0; i < 6; ++i) {
        InputEvent size;
        size.kind = InputEvent::Kind::Size;
        size.width = i % 2 ? 640 : 7680;
        size.height = i % 2 ? 480 : 4320;
        backend.Inject(size);
        // Within the window's smallest size (800x600 here), as the window itself would be.
        EXPECT_EQ(Screen::width(), std::max(size.width, 800));
        EXPECT_EQ(Screen::height(), std::max(size.height, 600));
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
    EXPECT_EQ(w, 1280) << "the unseen window waits for a drawn frame";
    RenderDevice* device = backend.Device();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->width(), 800);
    EXPECT_EQ(device->height(), 600);
    EXPECT_EQ(Screen::width(), 800);
}

TEST_F(SdlBackendTest, KeysAndTypedText) {
    SdlEventInjector::Key(27);  // Escape
    SdlEventInjector::Key('a');
    SdlEventInjector::Text("ş");
    SdlEventInjector::Text("İ");
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetCharDown(U'a'));
    EXPECT_FALSE(Input::GetCharDown(U'b'));
    EXPECT_EQ(Input::TypedText(), "şİ");
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::TypedText().empty());
}

TEST_F(SdlBackendTest, FocusAndMinimisePauseOnceAndCloseAsksToQuit) {
    S().Create("rec").AddComponent<PauseRecorder>();
    SdlEventInjector::WindowEvent(W::FocusLost);
    SdlEventInjector::WindowEvent(W::Minimized);
    Frame();
    EXPECT_EQ(g_notes, (std::vector<std::string>{"pause:1"}));
    EXPECT_TRUE(backend.paused());
    SdlEventInjector::WindowEvent(W::Restored);
    SdlEventInjector::WindowEvent(W::FocusGained);
    Frame();
    EXPECT_EQ(g_notes, (std::vector<std::string>{"pause:1", "pause:0"}));
    EXPECT_FALSE(Platform::QuitRequested());
    SdlEventInjector::WindowEvent(W::Close);
    Frame();
    EXPECT_TRUE(Platform::QuitRequested());
    Platform::ClearQuitRequest();
    SdlEventInjector::QuitEvent();
    Frame();
    EXPECT_TRUE(Platform::QuitRequested());
}

TEST_F(SdlBackendTest, SdlRendererShowsWhatTheSoftwareReferenceShows) {
    auto& camObj = S().Create("cam", nullptr, {0, 0, -10});
    camObj.AddComponent<Camera>(5.0f).SetBackgroundColor(Color::Rgb(20, 80, 50));
    auto img = std::make_shared<Image>(100, 50, Rgba8{230, 40, 40, 255});
    auto& a = S().Create("a", nullptr, {-3, 1, 0});
    a.AddComponent<SpriteRenderer>(MakeSprite(img, 50));
    auto& b = S().Create("b", nullptr, {3, -1, 0});
    b.AddComponent<SpriteRenderer>(MakeSprite(std::make_shared<Image>(60, 60, Rgba8{40, 40, 230, 255}), 50),
                                   1)
        .SetColor({1, 1, 1, 0.5f});
    b.transform().SetLocalRotation(30);
    auto& zoomObj = S().Create("zoom", nullptr, {-3, 1, -10});
    auto& zoom = zoomObj.AddComponent<Camera>(1.0f);
    zoom.SetViewport({0.7f, 0.7f, 0.3f, 0.3f});
    zoom.SetDepth(1);
    zoom.SetBackgroundColor(Color::Black());

    WorldRenderer::Draw(*backend.Device());
    Image sdl;
    ASSERT_TRUE(backend.ReadFrame(sdl));
    ImageRenderDevice reference(1280, 720);
    WorldRenderer::Draw(reference);
    const Image& ref = reference.image();
    ASSERT_EQ(sdl.width(), ref.width());
    // Inside shapes, away from their edges, the two must agree closely.
    for (Vec2 p : {Vec2{10, 700}, Vec2{640 - 3 * 72, 360 - 72}, Vec2{640 + 3 * 72, 360 + 72}, Vec2{1088, 108},
                   Vec2{1270, 10}, Vec2{900, 150}}) {
        const Rgba8 s = sdl.at(static_cast<int>(p.x), static_cast<int>(p.y));
        const Rgba8 r = ref.at(static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_NEAR(s.r, r.r, 3) << p.x << "," << p.y;
        EXPECT_NEAR(s.g, r.g, 3) << p.x << "," << p.y;
        EXPECT_NEAR(s.b, r.b, 3) << p.x << "," << p.y;
    }
    EXPECT_EQ(ref.at(1088, 108), (Rgba8{230, 40, 40, 255}));  // the zoom view is filled by the sprite

    // A changed image is uploaded again.
    for (Rgba8& p : img->pixels()) p = {40, 230, 40, 255};
    img->Touch();
    WorldRenderer::Draw(*backend.Device());
    ASSERT_TRUE(backend.ReadFrame(sdl));
    EXPECT_NEAR(sdl.at(640 - 3 * 72, 360 - 72).g, 230, 3);
    backend.Present();
}

// Frames drawn through the layer cache must equal, pixel for pixel, the same frames drawn in full
// on a second window of the same renderer: a sprite drawn on top moving over scaled, turned,
// translucent art, one inside a clipped magnifier view, a still frame, art under the layer that
// changes, and the still art moving while the top one does.
TEST_F(SdlBackendTest, FramesFromTheLayerEqualFullRedraws) {
    RenderDevice& cached = *backend.Device();
    SDL_Window* window = SDL_CreateWindow("full", 0, 0, cached.width(), cached.height(), SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        SdlRenderDevice full(renderer);
        constexpr int kZoomOnly = 5;
        auto& camObj = S().Create("cam", nullptr, {0, 0, -10});
        auto& cam = camObj.AddComponent<Camera>(5.0f);
        cam.SetBackgroundColor(Color::Rgb(20, 80, 50));
        cam.SetCullingMask(Layers::Everything & ~Layers::Bit(kZoomOnly));
        auto& zoomObj = S().Create("zoom", nullptr, {2, 0, -10});
        auto& zoom = zoomObj.AddComponent<Camera>(1.5f);
        zoom.SetViewport({0.6f, 0.1f, 0.35f, 0.35f});
        zoom.SetDepth(1);
        // Soft-edged art (a disc with an anti-aliased rim) shows any difference in blending.
        auto disc = std::make_shared<Image>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float d = std::sqrt(float((x - 31.5f) * (x - 31.5f) + (y - 31.5f) * (y - 31.5f)));
                const float a = std::clamp(30.0f - d, 0.0f, 1.0f);
                disc->at(x, y) = {uint8_t(40 + x * 3), uint8_t(200 - y * 2), 90, uint8_t(a * 255)};
            }
        auto felt = std::make_shared<Image>(97, 55, Rgba8{30, 110, 60, 255});
        S().Create("felt", nullptr, {0, 0, 0}).AddComponent<SpriteRenderer>(MakeSprite(felt, 9.7f), -5);
        for (int i = 0; i < 12; ++i) {
            auto& o = S().Create("tile", nullptr, {-5.0f + i * 0.9f, -1.0f + (i % 3) * 0.7f, 0});
            auto& r = o.AddComponent<SpriteRenderer>(MakeSprite(disc, 37.0f + i * 3.0f), i);
            if (i % 4 == 1) o.transform().SetLocalRotation(17.0f * i);
            if (i % 3 == 2) r.SetColor({1.0f, 0.8f, 0.6f, 0.55f});
        }
        auto& mover = S().Create("mover", nullptr, {0, 0, 0});
        mover.AddComponent<SpriteRenderer>(MakeSprite(disc, 30.0f), 100).SetColor({1, 1, 1, 0.8f});
        mover.SetDrawnOnTop(true);
        auto& inZoom = S().Create("inZoom", nullptr, {2, 0, 0});
        inZoom.SetLayer(kZoomOnly);
        inZoom.AddComponent<SpriteRenderer>(MakeSprite(disc, 25.0f), 100);
        inZoom.SetDrawnOnTop(true);
        SceneObject* stillTile = S().Find("tile");

        LayerCache cache;
        uint64_t drawnStill = 0;
        int fromLayer = 0, builds = 0;
        for (int frame = 0; frame < 40; ++frame) {
            if (frame < 14) mover.transform().SetPosition({-4.0f + frame * 0.37f, 0.2f * frame, 0});
            // Frames 14-17 stand still; then only the sprite in the clipped view moves (it reaches
            // past the view's edge, so a clip not set again after the layer would show).
            if (frame >= 18) inZoom.transform().SetPosition({1.0f + 0.13f * frame, 0.5f, 0});
            if (frame == 30) {  // art under the layer changes: the layer is drawn again
                felt->at(3, 3) = {250, 250, 0, 255};
                for (Rgba8& p : felt->pixels()) p.g = 130;
                felt->Touch();
            }
            if (frame >= 34 && frame < 36 && stillTile)  // the still art moves for two frames
                stillTile->transform().SetLocalRotation(5.0f * frame);
            const bool stillChanged = frame == 0 || FrameDemand::stillChanges() != drawnStill;
            drawnStill = FrameDemand::stillChanges();
            cache.Draw(
                cached, stillChanged, true,
                [](RenderDevice& d) { WorldRenderer::Draw(d, WorldRenderer::Part::Still); },
                [](RenderDevice& d) { WorldRenderer::Draw(d, WorldRenderer::Part::Top); });
            WorldRenderer::Draw(full, WorldRenderer::Part::Still);
            WorldRenderer::Draw(full, WorldRenderer::Part::Top);
            Image a, b;
            ASSERT_TRUE(backend.ReadFrame(a));
            ASSERT_TRUE(full.ReadPixels(b));
            ASSERT_EQ(a.width(), b.width());
            int differing = 0;
            for (size_t i = 0; i < a.pixels().size(); ++i)
                differing += a.pixels()[i] == b.pixels()[i] ? 0 : 1;
            EXPECT_EQ(differing, 0) << "frame " << frame;
            if (cache.lastFrameFromLayer()) ++fromLayer;
            if (cache.layerBuiltLastFrame()) ++builds;
            backend.Present();
            SDL_RenderPresent(renderer);
            full.EndFrame();
        }
        // The layer really stood in for the still art, and was drawn again when it changed.
        EXPECT_GE(fromLayer, 30);
        EXPECT_GE(builds, 3);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

TEST_F(SdlBackendTest, DejaVuTextIsRenderedMeasuredAndCached) {
    TextRasterizer& f = Fonts::Get();
    const std::string s = "İstanbul ışık ŞĞÜÖÇ";
    ImagePtr a = f.Render(s, 24, false);
    ASSERT_TRUE(a && !a->empty());
    EXPECT_EQ(a->width(), static_cast<int>(f.Measure(s, 24, false).x));
    EXPECT_EQ(a->height(), f.LineHeight(24, false));
    int inked = 0;
    for (const Rgba8& p : a->pixels()) inked += p.a > 128;
    EXPECT_GT(inked, 300);
    EXPECT_EQ(f.Render(s, 24, false), a);  // cached
    EXPECT_GT(f.Measure(s, 24, true).x, f.Measure(s, 24, false).x);
    EXPECT_GT(f.Measure(s, 48, false).x, 1.8f * f.Measure(s, 24, false).x);
    EXPECT_TRUE(f.Render("", 24, false)->empty());
    // The dot of İ sits above the cap height of I: the two renderings differ.
    EXPECT_NE(f.Render("İ", 40, false)->pixels(), f.Render("I", 40, false)->pixels());
}

// The string cache keeps what is drawn and lets the rest go: texts that change game after game
// (scores, names, gold) do not pile up, and it never holds more than its byte budget.
TEST(SdlTextRasterizerCache, KeepsStringsInUseAndLetsTheRestGo) {
    ASSERT_EQ(TTF_Init(), 0);
    {
        SdlTextRasterizer f;
        ASSERT_TRUE(f.ok());
        for (int i = 0; i < 40; ++i) f.Render("score " + std::to_string(i), 24, false);
        const ImagePtr kept = f.Render("Score table", 24, true);
        EXPECT_EQ(f.cachedStrings(), 41u);
        EXPECT_GT(f.cachedBytes(), 0u);
        for (uint64_t frame = 0; frame <= SdlTextRasterizer::kKeepFrames; ++frame) {
            EXPECT_EQ(f.Render("Score table", 24, true), kept);  // drawn every frame: a cache hit
            f.EndFrame();
        }
        EXPECT_EQ(f.cachedStrings(), 1u);
        EXPECT_EQ(f.cachedBytes(), kept->pixels().size() * sizeof(Rgba8));

        // Large texts: the budget holds however many distinct ones are drawn.
        for (int i = 0; i < 60; ++i) f.Render("A long message number " + std::to_string(i), 120, true);
        EXPECT_LE(f.cachedBytes(), SdlTextRasterizer::kMaxBytes);
        EXPECT_LT(f.cachedStrings(), 60u);
    }
    TTF_Quit();
}

TEST_F(SdlBackendTest, ScreenshotsAndPngWriterRoundTripThroughSdlImage) {
    auto& camObj = S().Create("cam", nullptr, {0, 0, -10});
    camObj.AddComponent<Camera>(5.0f).SetBackgroundColor(Color::Rgb(20, 80, 50));
    S().Create("s").AddComponent<SpriteRenderer>(
        MakeSprite(std::make_shared<Image>(80, 80, Rgba8{250, 200, 0, 255})));
    WorldRenderer::Draw(*backend.Device());
    const std::string shot = ::testing::TempDir() + "sdl_shot.png";
    ASSERT_TRUE(backend.SaveScreenshot(shot));
    Image frame, loaded;
    ASSERT_TRUE(backend.ReadFrame(frame));
    ASSERT_TRUE(SdlBackend::LoadImageFile(shot, loaded));
    EXPECT_EQ(loaded.pixels(), frame.pixels());

    Image art(33, 17);
    {
        Painter p(art);
        p.FillCircle({16, 8}, 7, Color{0.2f, 0.6f, 1.0f, 0.8f});
    }
    const std::string ours = ::testing::TempDir() + "png_writer.png";
    ASSERT_TRUE(PngWriter::Write(art, ours));
    ASSERT_TRUE(SdlBackend::LoadImageFile(ours, loaded));
    EXPECT_EQ(loaded.pixels(), art.pixels());
    // The fast screenshot encoder (Sub filter, whose differences wrap around) on translucent art.
    ASSERT_TRUE(WriteScreenshotPng(art, shot));
    ASSERT_TRUE(SdlBackend::LoadImageFile(shot, loaded));
    EXPECT_EQ(loaded.pixels(), art.pixels());
    EXPECT_FALSE(WriteScreenshotPng(Image(), shot));
    std::remove(shot.c_str());
    std::remove(ours.c_str());
    EXPECT_FALSE(SdlBackend::LoadImageFile(ours, loaded));
}

TEST_F(SdlBackendTest, DummyAudioDevicePlaysAndStops) {
    ASSERT_TRUE(backend.audioOpen());
    AudioDevice* dev = AudioDevice::Get();
    ASSERT_NE(dev, nullptr);
    const AudioDevice::Voice v = dev->Play(Synth::CoinJingle(), 0.8f);
    EXPECT_NE(v, 0u);
    EXPECT_TRUE(dev->IsPlaying(v));
    const AudioDevice::Voice w = dev->Play(Synth::DropKnock(), 0.8f);
    EXPECT_NE(w, v);
    dev->Stop(v);
    EXPECT_FALSE(dev->IsPlaying(v));
    EXPECT_TRUE(dev->IsPlaying(w));
    backend.Shutdown();
    EXPECT_EQ(AudioDevice::Get(), nullptr);
}

// SDL's "disk" audio driver writes what the device plays into a file: the mixer adds the voices'
// samples, each at its volume and the master volume, a voice ends with its clip or at Stop, a
// seventeenth voice at a time is refused, and the device is let go only while nothing plays.
TEST(SdlAudioMixer, AddsVoicesAtTheirVolumesAndEndsThem) {
    const std::string out = ::testing::TempDir() + "okey-mixed.raw";
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    const auto constant = [](float v, float seconds) {
        return std::make_shared<const AudioClip>(
            "c", std::vector<float>(static_cast<size_t>(seconds * 44100), v), 44100);
    };
    const auto waitUntil = [](const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) SDL_Delay(10);
        return done();
    };
    {
        SdlAudioDevice dev;
        if (!dev.Open()) {
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            GTEST_SKIP() << "no disk audio driver in this SDL";
        }
        dev.SetMasterVolume(0.8f);
        const AudioDevice::Voice longer = dev.Play(constant(0.5f, 1.0f), 0.5f);
        const AudioDevice::Voice shorter = dev.Play(constant(0.25f, 0.1f), 1.0f);
        ASSERT_NE(longer, 0u);
        ASSERT_NE(shorter, 0u);
        EXPECT_TRUE(waitUntil([&] { return !dev.IsPlaying(shorter); }));
        EXPECT_TRUE(dev.IsPlaying(longer));
        dev.Stop(longer);
        EXPECT_FALSE(dev.IsPlaying(longer));
        dev.Close();
    }
    std::vector<int16_t> samples;
    if (FILE* f = std::fopen(out.c_str(), "rb")) {
        int16_t buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, sizeof(int16_t), 4096, f)) > 0)
            samples.insert(samples.end(), buf, buf + n);
        std::fclose(f);
    }
    const auto count = [&](int16_t v) { return std::count(samples.begin(), samples.end(), v); };
    // Both channels of all 4410 frames of the short clip over the long one: (0.25 + 0.25) x 0.8.
    EXPECT_EQ(count(13107), 2 * 4410);
    EXPECT_GT(count(6553), 0);  // the long one alone: 0.25 x 0.8
    const auto loud = std::count_if(samples.begin(), samples.end(), [](int16_t v) { return v > 13107; });
    EXPECT_EQ(loud, 0);

    {
        SdlAudioDevice dev;
        ASSERT_TRUE(dev.Open());
        std::vector<AudioDevice::Voice> voices;
        for (int i = 0; i < SdlAudioDevice::kVoices; ++i)
            voices.push_back(dev.Play(constant(0.01f, 2.0f), 1.0f));
        EXPECT_EQ(std::count(voices.begin(), voices.end(), AudioDevice::Voice{0}), 0);
        EXPECT_EQ(dev.Play(constant(0.01f, 2.0f), 1.0f), 0u);  // every voice busy
        dev.Suspend();
        EXPECT_FALSE(dev.suspended());  // not while something plays
        for (const AudioDevice::Voice v : voices) dev.Stop(v);
        dev.Suspend();
        EXPECT_TRUE(dev.suspended());
        const AudioDevice::Voice again = dev.Play(constant(0.01f, 0.05f), 1.0f);
        EXPECT_NE(again, 0u);
        EXPECT_FALSE(dev.suspended());
        EXPECT_TRUE(waitUntil([&] { return !dev.IsPlaying(again); }));
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::remove(out.c_str());
}

// One face per weight serves every size: a text rendered after texts of other sizes is the one a
// font opened at its size alone renders.
TEST(SdlTextRasterizerSizes, AFaceSetToASizeRendersAsOneOpenedAtIt) {
    ASSERT_EQ(TTF_Init(), 0);
    {
        SdlTextRasterizer f;
        ASSERT_TRUE(f.ok());
        for (const bool bold : {false, true}) {
            f.Render("Okey 101", 40, bold);
            f.Measure("Salon", 13, !bold);
            const std::string text = bold ? "Bahşiş ağır" : "İstanbul ışık";
            const ImagePtr got = f.Render(text, 24, bold);
            TTF_Font* alone =
                TTF_OpenFont(bold ? SdlTextRasterizer::kBoldPath : SdlTextRasterizer::kRegularPath, 24);
            ASSERT_NE(alone, nullptr);
            SDL_Surface* s = TTF_RenderUTF8_Blended(alone, text.c_str(), SDL_Color{255, 255, 255, 255});
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            ASSERT_NE(rgba, nullptr);
            ASSERT_EQ(got->width(), rgba->w);
            ASSERT_EQ(got->height(), rgba->h);
            int differing = 0;
            for (int y = 0; y < rgba->h; ++y)
                differing +=
                    std::memcmp(&got->at(0, y), static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch,
                                static_cast<size_t>(rgba->w) * 4) != 0;
            EXPECT_EQ(differing, 0) << (bold ? "bold" : "regular");
            EXPECT_EQ(f.LineHeight(24, bold), TTF_FontHeight(alone));
            SDL_FreeSurface(rgba);
            SDL_FreeSurface(s);
            TTF_CloseFont(alone);
        }
    }
    TTF_Quit();
}

// Art larger than the output (the felt reaches past the window) is scaled once into a copy of only
// what the output shows, with the pixels of a copy of the whole: the small window shows the same
// part the large one shows. Once the copy stands in for the image, the image's own texture goes,
// and before a rest the copies and textures the last frame did not draw go too.
TEST(SdlRenderDeviceCopies, KeepOnlyWhatTheOutputShowsAndOnlyWhatTheLastFrameDrew) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    auto art = std::make_shared<Image>(50, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x)
            art->at(x, y) = {uint8_t(x * 5), uint8_t(250 - y * 8), uint8_t((x * y) % 256),
                             uint8_t(x == 0 || y == 0 ? 0 : 255 - x)};
    const Image other(20, 20, Rgba8{200, 10, 10, 255});
    struct Out {
        SDL_Window* window;
        SDL_Renderer* renderer;
    };
    const auto open = [](int w, int h) {
        SDL_Window* window = SDL_CreateWindow("copies", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        return Out{window, window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr};
    };
    Out small = open(200, 120), large = open(400, 300);
    ASSERT_NE(small.renderer, nullptr) << SDL_GetError();
    ASSERT_NE(large.renderer, nullptr) << SDL_GetError();
    {
        SdlRenderDevice a(small.renderer), b(large.renderer);
        Image shownA, shownB;
        for (int frame = 0; frame < 3; ++frame) {  // the first frame draws it scaled; then a copy
            a.Clear(Color::Rgb(0, 40, 0));
            b.Clear(Color::Rgb(0, 40, 0));
            a.DrawImage(*art, {}, {100, 60}, {300, 180}, 0, Color::White());
            a.DrawImage(other, {}, {20, 20}, {30, 30}, 0, Color::White());  // a small copy
            b.DrawImage(*art, {}, {200, 150}, {300, 180}, 0, Color::White());
            b.DrawImage(other, {}, {120, 110}, {30, 30}, 0, Color::White());
            ASSERT_TRUE(a.ReadPixels(shownA));
            ASSERT_TRUE(b.ReadPixels(shownB));
            a.EndFrame();
            b.EndFrame();
        }
        int differing = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) differing += shownA.at(x, y) == shownB.at(x + 100, y + 90) ? 0 : 1;
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(a.scaledBytes(), size_t{200} * 120 * 4 + 30 * 30 * 4);  // not 300 x 180
        EXPECT_EQ(b.scaledBytes(), size_t{300} * 180 * 4 + 30 * 30 * 4);
        EXPECT_EQ(a.cachedTextures(), 0u);  // the copies stand in for the images' own textures

        // Before a rest a large copy goes even though the last frame drew it; the next frame makes
        // it again at once, with the same pixels. The small one stays.
        a.ReleaseUnused();
        EXPECT_EQ(a.scaledBytes(), size_t{30} * 30 * 4);
        a.Clear(Color::Rgb(0, 40, 0));
        a.DrawImage(*art, {}, {100, 60}, {300, 180}, 0, Color::White());
        a.DrawImage(other, {}, {20, 20}, {30, 30}, 0, Color::White());
        Image again;
        ASSERT_TRUE(a.ReadPixels(again));
        a.EndFrame();
        EXPECT_EQ(a.scaledBytes(), size_t{200} * 120 * 4 + 30 * 30 * 4);
        EXPECT_TRUE(again.pixels() == shownA.pixels());

        // A frame with other art only: what it did not draw goes before a rest.
        a.Clear(Color::Black());
        a.DrawImage(other, {}, {10, 10}, {20, 20}, 0, Color::White());
        a.EndFrame();
        a.ReleaseUnused();
        EXPECT_EQ(a.scaledBytes(), 0u);
        EXPECT_EQ(a.cachedTextures(), 1u);
        a.ReleaseUnused();  // drawn in the last frame: kept
        EXPECT_EQ(a.cachedTextures(), 1u);
    }
    for (Out o : {small, large}) {
        SDL_DestroyRenderer(o.renderer);
        SDL_DestroyWindow(o.window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

namespace {

SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// F11 and Alt+Enter switch full screen on and off; they do not reach the game as keys, while a
// plain Enter does.
TEST_F(SdlBackendTest, FullScreenTogglesOnF11AndAltEnter) {
    ASSERT_FALSE(backend.fullscreen());
    Input::BeginFrame();
    backend.HandleEvent(KeyDown(SDLK_F11));
    EXPECT_TRUE(backend.fullscreen());
    backend.HandleEvent(KeyDown(SDLK_RETURN, KMOD_LALT));
    EXPECT_FALSE(backend.fullscreen());
    EXPECT_FALSE(Input::GetKeyDown(Key::Enter));
    backend.HandleEvent(KeyDown(SDLK_RETURN));
    EXPECT_FALSE(backend.fullscreen());
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
}

}  // namespace
