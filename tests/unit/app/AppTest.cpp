// The app loop end to end: the splash hands over to the menu after one second of virtual time and
// the last frame is saved; a scripted tap at a world point reaches a world button; a quit
// request sends pause then quit notifications; the loop runs with no library at all.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScriptedPointer.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageRenderDevice.h"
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

TEST_F(AppTest, AnIdleLoopPresentsNothingUntilTheFrameChanges) {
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

    // Each kind of change shows exactly one new frame, then the loop idles again; a pointer that
    // moves or presses over a still scene changes nothing and shows nothing.
    int expected = shown;
    const std::vector<std::tuple<const char*, std::function<void()>, int>> changes = {
        {"moved",
         [] {
             idle.piece->transform().SetPosition({1, 0, 0});
         },
         1},
        {"moved to where it is",
         [] {
             idle.piece->transform().SetPosition({1, 0, 0});
         },
         0},
        {"repainted in place", [] { idle.image->Touch(); }, 1},
        {"recoloured",
         [] {
             idle.piece->GetComponent<SpriteRenderer>()->SetColor({1, 0, 0, 1});
         },
         1},
        {"hidden", [] { idle.piece->SetActive(false); }, 1},
        {"pointer moved",
         [] {
             Input::Script(Time::frameCount() + 1, Input::ScriptAction::Move, {10, 10});
         },
         0},
        {"pointer pressed where it was",
         [] {
             Input::Script(Time::frameCount() + 1, Input::ScriptAction::Press, {10, 10});
         },
         0},
    };
    for (const auto& [what, change, shows] : changes) {
        SCOPED_TRACE(what);
        change();
        ASSERT_TRUE(app.RunFrame());
        expected += shows;
        EXPECT_EQ(backend.presents(), expected);
        ASSERT_TRUE(app.RunFrame());
        ASSERT_TRUE(app.RunFrame());
        EXPECT_EQ(backend.presents(), expected) << "idle again";
    }
}

}  // namespace

namespace {

// A backend on a clock of its own: a rest moves the clock to the next queued event or to the end
// of the rest; a wake from another thread ends a rest at once (waited for in real time).
class RestingBackend final : public Backend {
  public:
    void PollEvents() override {
        while (!queue_.empty() && queue_.front().first <= now_) {
            InputEvents::Deliver(queue_.front().second);
            queue_.erase(queue_.begin());
        }
    }
    RenderDevice* Device() override { return &device_; }
    bool SaveScreenshot(const std::string&) override { return false; }
    void Present() override { ++presents; }
    double Now() override { return now_; }
    void Sleep(double s) override { now_ += s > 0 ? s : 0; }
    bool WaitForEvent(double timeout) override {
        rests.push_back(timeout);
        if (wakeExpected) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!FrameDemand::TakeWake() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            now_ += 0.25;
            return true;
        }
        if (!queue_.empty() && queue_.front().first <= now_ + timeout) {
            now_ = queue_.front().first;
            return true;
        }
        now_ += timeout;
        return false;
    }
    void Queue(double at, InputEvent e) { queue_.push_back({at, e}); }
    int presents = 0;
    std::vector<double> rests;
    bool wakeExpected = false;

  private:
    double now_ = 100.0;
    std::vector<std::pair<double, InputEvent>> queue_;
    ImageRenderDevice device_{64, 36};
};

// Counts its frames; moves its object when its delayed call comes; waits on a "network" answer.
class Sleeper final : public Component {
  public:
    void Awake() override {
        RegisterInvokable("Move", [this] { gameObject()->transform().SetPosition({2, 0, 0}); });
    }
    void Update() override { ++updates; }
    struct Answer final : WaitObject {
        std::atomic<bool> done{false};
        bool KeepWaiting() override { return !done.load(); }
        bool WakesTheLoop() const override { return true; }
    };
    FrameTask AwaitAnswer(Answer& a) {
        co_await a;
        answered = true;
        gameObject()->transform().SetPosition({3, 0, 0});
    }
    int updates = 0;
    bool answered = false;
};

TEST_F(AppTest, WithNothingDueTheLoopRestsAndWakesForATimerAnEventAndANetworkAnswer) {
    RestingBackend backend;
    static Sleeper* sleeper = nullptr;
    Engine::Get().RegisterScene(8, "Resting", [](Scene& s) {
        s.Create("Camera", nullptr, {0, 0, -10}).AddComponent<Camera>(5.0f);
        auto& o = s.Create("Piece");
        o.AddComponent<SpriteRenderer>(MakeSprite(std::make_shared<Image>(4, 4), 4.0f), 0);
        sleeper = &o.AddComponent<Sleeper>();
    });
    Application::Options options;  // a real clock: the backend's
    Application app(backend, options);
    Engine::Get().LoadScene(8);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.RunFrame());
    ASSERT_FALSE(app.FrameDue()) << "nothing moves, nothing waits: the loop may rest";
    EXPECT_EQ(app.SecondsUntilDue(), std::numeric_limits<double>::infinity());

    // A delayed call 1.5 s away: the rest lasts until then, and the frame after it makes the call.
    sleeper->Invoke("Move", 1.5f);
    ASSERT_TRUE(app.RunFrame());
    ASSERT_FALSE(app.FrameDue());
    EXPECT_NEAR(app.SecondsUntilDue(), 1.5, 0.05);
    int updates = sleeper->updates, presents = backend.presents;
    const double clockBefore = Time::time();
    EXPECT_TRUE(app.Rest());
    EXPECT_EQ(sleeper->updates, updates) << "a rest runs no frame";
    ASSERT_TRUE(app.RunFrame());
    EXPECT_EQ(sleeper->gameObject()->transform().position().x, 2.0f) << "the call was due after the rest";
    EXPECT_GE(Time::time() - clockBefore, 1.45) << "the clock took the whole rest";
    EXPECT_LE(Time::deltaTime(), 1.0f / 60.0f + 1e-4f) << "the frame after the rest is an ordinary one";
    EXPECT_EQ(backend.presents, presents + 1);
    ASSERT_TRUE(app.RunFrame());  // the frame after a change runs too
    ASSERT_FALSE(app.FrameDue());

    // Nothing due: the rest is bounded; a key pressed half a second in ends it, and the frame
    // that reads the key changes nothing, so nothing is presented and the loop rests again.
    InputEvent key;
    key.kind = InputEvent::Kind::KeyDown;
    key.key = Key::Escape;
    backend.Queue(backend.Now() + 0.5, key);
    updates = sleeper->updates;
    presents = backend.presents;
    const double before = backend.Now();
    EXPECT_TRUE(app.Rest());
    EXPECT_EQ(backend.rests.back(), Application::kLongestRest);
    EXPECT_NEAR(backend.Now() - before, 0.5, 1e-9);
    ASSERT_TRUE(app.RunFrame());
    EXPECT_EQ(sleeper->updates, updates + 1);
    EXPECT_EQ(backend.presents, presents) << "a key that changes nothing shows nothing";
    ASSERT_TRUE(app.RunFrame());
    EXPECT_FALSE(app.FrameDue());

    // A task waiting on an answer from another thread lets the loop rest; the answer wakes it.
    Sleeper::Answer answer;
    sleeper->StartTask(sleeper->AwaitAnswer(answer));
    ASSERT_TRUE(app.RunFrame());
    ASSERT_TRUE(app.RunFrame());
    ASSERT_FALSE(app.FrameDue()) << "a wait that the answer's thread ends keeps nothing ticking";
    backend.wakeExpected = true;
    std::thread worker([&answer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        answer.done = true;
        FrameDemand::Wake();
    });
    EXPECT_TRUE(app.Rest());
    worker.join();
    ASSERT_TRUE(app.RunFrame());
    EXPECT_TRUE(sleeper->answered);
    EXPECT_EQ(sleeper->gameObject()->transform().position().x, 3.0f);
    backend.wakeExpected = false;

    // Something animating (asking for the next frame) keeps the loop from resting.
    FrameDemand::NeedNextFrame();
    ASSERT_TRUE(app.RunFrame());
    EXPECT_TRUE(app.FrameDue());
    EXPECT_FALSE(app.Rest());
    Engine::Get().Shutdown();
    sleeper = nullptr;
}

}  // namespace
