// The app loop end to end: the splash hands over to the menu after one second of virtual time and
// the last frame is saved; a scripted tap at a world point reaches a world button; a quit
// request sends pause then quit notifications; the loop runs with no library at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScriptedPointer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenes/SceneRegistry.h"

using namespace engine;

namespace {

class AppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Get().Shutdown();
        Time::Reset();
        Input::ClearScript();
        ScriptedPointer::Clear();
        Platform::ClearQuitRequest();
        okey::RegisterScenes();
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Platform::ClearQuitRequest();
        Input::ClearScript();
        ScriptedPointer::Clear();
        Time::SetVirtual(true, 1.0f / 60.0f);
    }
    static int SceneIndex() { return Engine::Get().ActiveScene()->buildIndex(); }
    static Application::Options Headless(int64_t frames, std::string shot = {}) {
        Application::Options o;
        o.maxFrames = frames;
        o.screenshotPath = std::move(shot);
        o.virtualClock = true;
        return o;
    }
};

TEST_F(AppTest, SplashHandsOverToTheMenuAfterOneSecondAndTheLastFrameIsSaved) {
    SdlBackend backend;
    SdlBackend::Config config;
    config.headless = true;
    ASSERT_TRUE(backend.Init(config));
    const std::string shot = ::testing::TempDir() + "app_menu.png";
    std::remove(shot.c_str());
    Application app(backend, Headless(120, shot));
    Engine::Get().LoadScene(okey::SceneIndex::Splash);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(app.RunFrame());
    EXPECT_EQ(SceneIndex(), okey::SceneIndex::Splash);  // 60 frames are exactly one second
    ASSERT_TRUE(app.RunFrame());
    ASSERT_TRUE(app.RunFrame());
    EXPECT_EQ(SceneIndex(), okey::SceneIndex::Menu);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.framesRun(), 120);

    Image png;
    ASSERT_TRUE(SdlBackend::LoadImageFile(shot, png));
    EXPECT_EQ(png.width(), 1280);
    EXPECT_EQ(png.height(), 720);
    std::set<uint32_t> colours;
    for (const Rgba8& p : png.pixels()) colours.insert(p.r << 16 | p.g << 8 | p.b);
    // Not a blank frame: a background, text and shapes with their anti-aliased edges.
    EXPECT_GT(colours.size(), 50u);
    EXPECT_FALSE(colours.count(10u << 16 | 46u << 8 | 30u));  // no longer the splash's background
    std::remove(shot.c_str());
    backend.Shutdown();
}

// Loads scene 9 when a press and a release both land on its collider (as a world button does).
struct LoadOnClick : Component {
    bool pressed = false;
    bool Hit() const {
        const Vec3 w = Camera::Main()->ScreenToWorldPoint(Input::pointerPosition());
        const BoxCollider* c = Physics::HitTest(w.xy(), Layers::Everything);
        return c && c->gameObject() == gameObject();
    }
    void Update() override {
        if (Input::GetPointerDown()) pressed = Hit();
        if (Input::GetPointerUp() && pressed && Hit()) Engine::Get().LoadScene(9);
    }
};

TEST_F(AppTest, ScriptedTapAtAWorldPointReachesTheWorldThroughTheInputPath) {
    Engine::Get().RegisterScene(8, "button", [](Scene& s) {
        s.Create("cam", nullptr, {1, 0, -10}).AddComponent<Camera>(5.0f).SetMain();
        auto& b = s.Create("button", nullptr, {2, -1, 0});
        b.AddComponent<BoxCollider>(Vec2{2, 1});
        b.AddComponent<LoadOnClick>();
    });
    Engine::Get().RegisterScene(9, "next", [](Scene&) {});
    HeadlessBackend backend(1280, 720, false);
    Application app(backend, Headless(0));
    Engine::Get().LoadScene(8);
    const int64_t f = Time::frameCount();
    ScriptedPointer::TapWorld(f + 2, {3.5f, -1.0f});                    // beside the button: nothing
    ScriptedPointer::DragWorld(f + 5, {2.5f, -1.2f}, {4.0f, 2.0f}, 3);  // pressed on it, released off it
    ScriptedPointer::TapWorld(f + 12, {1.2f, -0.6f});
    for (int i = 0; i < 12; ++i) app.RunFrame();
    EXPECT_EQ(SceneIndex(), 8);
    for (int i = 0; i < 2; ++i) app.RunFrame();
    EXPECT_EQ(SceneIndex(), 9);
    EXPECT_FALSE(ScriptedPointer::Pending());
}

TEST_F(AppTest, WorldPointsAreConvertedWithTheCameraOfTheSceneThatIsThereWhenDelivered) {
    Engine::Get().RegisterScene(7, "offset", [](Scene& s) {
        s.Create("cam", nullptr, {4, 2, -10}).AddComponent<Camera>(2.5f).SetMain();
    });
    HeadlessBackend backend(800, 600, false);
    Application app(backend, Headless(0));
    ScriptedPointer::PressAtWorld(2, {5, 1});  // queued before the scene exists
    Engine::Get().LoadScene(7);
    app.RunFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    app.RunFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    const Vec2 expect = Camera::Main()->WorldToScreenPoint({5, 1, 0});
    EXPECT_EQ(Input::pointerPosition(), expect);
    EXPECT_NEAR(expect.x, 400 + 120, 1e-3);  // 600 px over 5 units: 120 px per unit
    EXPECT_NEAR(expect.y, 300 + 120, 1e-3);
}

std::vector<std::string> g_notes;

struct Quitter : Component {
    int updates = 0;
    void Update() override {
        if (++updates == 3) Platform::Quit();
    }
    void OnApplicationPause(bool p) override { g_notes.push_back(p ? "pause:1" : "pause:0"); }
    void OnApplicationQuit() override { g_notes.push_back("quit"); }
};

TEST_F(AppTest, QuitRequestEndsTheLoopAfterPauseThenQuitNotifications) {
    g_notes.clear();
    Engine::Get().RegisterScene(7, "quit", [](Scene& s) { s.Create("q").AddComponent<Quitter>(); });
    HeadlessBackend backend(320, 200, false);
    Application app(backend, Headless(1000));
    Engine::Get().LoadScene(7);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.framesRun(), 3);
    EXPECT_EQ(g_notes, (std::vector<std::string>{"pause:1", "quit"}));
}

TEST_F(AppTest, HeadlessBackendRunsTheScenesWithNoLibraryAndSavesTheFrame) {
    HeadlessBackend backend(320, 180, true);
    const std::string shot = ::testing::TempDir() + "headless_splash.png";
    Application app(backend, Headless(3, shot));
    Engine::Get().LoadScene(okey::SceneIndex::Splash);
    EXPECT_EQ(app.Run(), 0);
    const Image& frame = backend.image()->image();
    EXPECT_EQ(frame.at(3, 3), (Rgba8{10, 46, 30, 255}));  // the splash background
    EXPECT_GT(backend.image()->drawCalls(), 3);           // tiles were drawn on each frame
    std::ifstream in(shot, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::remove(shot.c_str());

    // A screenshot asked of a backend that is not drawing is an error the exit code reports.
    HeadlessBackend blind(320, 180, false);
    Application app2(blind, Headless(1, shot));
    EXPECT_EQ(app2.Run(), 1);
}

}  // namespace

namespace {

// A camera and one sprite on a window-sized frame, for the idle-loop checks.
struct IdleScene {
    SceneObject* piece = nullptr;
    ImagePtr image;
};

TEST_F(AppTest, AnIdleLoopPresentsNothingUntilTheFrameChangesOrInputArrives) {
    HeadlessBackend backend(320, 180, true);
    static IdleScene idle;
    idle = {};
    Engine::Get().RegisterScene(7, "Idle", [](Scene& s) {
        s.Create("Camera", nullptr, {0, 0, -10}).AddComponent<Camera>(5.0f);
        idle.image = std::make_shared<Image>(4, 4);
        idle.piece = &s.Create("Piece");
        idle.piece->AddComponent<SpriteRenderer>(MakeSprite(idle.image, 4.0f), 0);
    });
    Application app(backend, Headless(0));
    Engine::Get().LoadScene(7);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.RunFrame());
    const int shown = backend.presents();
    ASSERT_GE(shown, 1) << "the first frame of the scene is shown";
    const int64_t ticks = Time::frameCount();

    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app.RunFrame());
    EXPECT_EQ(backend.presents(), shown) << "nothing changed: nothing presented";
    EXPECT_EQ(Time::frameCount(), ticks + 30) << "the loop still ticks";
    EXPECT_GE(app.framesSkipped(), 30);

    // Each kind of change shows exactly one new frame, then the loop idles again.
    int expected = shown;
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved",
         [] {
             idle.piece->transform().SetPosition({1, 0, 0});
         }},
        {"repainted in place", [] { idle.image->Touch(); }},
        {"hidden", [] { idle.piece->SetActive(false); }},
        {"pointer moved",
         [] {
             Input::Script(Time::frameCount() + 1, Input::ScriptAction::Move, {10, 10});
         }},
        {"pointer pressed where it was",
         [] {
             Input::Script(Time::frameCount() + 1, Input::ScriptAction::Press, {10, 10});
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        ASSERT_TRUE(app.RunFrame());
        EXPECT_EQ(backend.presents(), ++expected);
        ASSERT_TRUE(app.RunFrame());
        ASSERT_TRUE(app.RunFrame());
        EXPECT_EQ(backend.presents(), expected) << "idle again";
    }
}

}  // namespace
