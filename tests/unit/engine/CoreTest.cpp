// Hook order, frame tasks, delayed calls, hit tests and camera conversions of the platform layer.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/unit/engine/EmptySceneTest.h"

using namespace engine;

namespace {

// Shared by all recorders, so the order of entries shows how the hooks of different components
// interleave. Tests clear it between phases to compare one phase at a time.
std::vector<std::string> g_log;

// Logs each lifecycle hook as "name.Hook". The two flags make it create or destroy an object in
// the middle of the update pass, where a change to the set of live components is most delicate.
class Recorder : public Component {
  public:
    explicit Recorder(std::string n) : n_(std::move(n)) {}
    void Awake() override { g_log.push_back(n_ + ".Awake"); }
    void OnEnable() override { g_log.push_back(n_ + ".OnEnable"); }
    void Start() override { g_log.push_back(n_ + ".Start"); }
    void Update() override {
        g_log.push_back(n_ + ".Update");
        // The flag is cleared before spawning, so one request gives one new component and not one
        // per frame.
        if (spawnOnUpdate) {
            spawnOnUpdate = false;
            Engine::Get().ActiveScene()->Create("late").AddComponent<Recorder>("late");
        }
        if (destroySelfOnUpdate) gameObject()->Destroy();
    }
    void OnDisable() override { g_log.push_back(n_ + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(n_ + ".OnDestroy"); }
    bool spawnOnUpdate = false;
    bool destroySelfOnUpdate = false;
    std::string n_;
};

class EngineTest : public engine::testing::EmptySceneTest {
  protected:
    void SetUp() override {
        // Cleared before the base set-up, so entries left by an earlier test cannot leak into this
        // one.
        g_log.clear();
        EmptySceneTest::SetUp();
    }
    // The expected times in these tests count 0.1 s of game time per tick.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Tick();
    }
};

TEST_F(EngineTest, HookOrderAcrossFramesAndDeferredDestroy) {
    auto& a = S().Create("a").AddComponent<Recorder>("a");
    a.spawnOnUpdate = true;
    // In a running scene Awake and OnEnable come from within AddComponent, before any frame has
    // passed; Start waits for the next tick.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_log.clear();
    Frames(1);
    // The component created during Update is awake at once but starts on the next frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.Update", "late.Awake", "late.OnEnable"}));
    g_log.clear();
    a.destroySelfOnUpdate = true;
    Frames(1);
    // Pending Start calls come before the updates, so "late.Start" precedes "a.Update". Destroying
    // itself in Update does not cut the frame short: "late" still updates, and the disable and
    // destroy hooks of "a" follow once the updates are over.
    EXPECT_EQ(g_log, (std::vector<std::string>{"late.Start", "a.Update", "late.Update", "a.OnDisable",
                                               "a.OnDestroy"}));
    EXPECT_EQ(S().Find("a"), nullptr);
}

TEST_F(EngineTest, SceneBuildDefersAwakeUntilChildrenExist) {
    bool sawChild = false;
    // Looks for its sibling-to-be from Awake. The component is added to the root before "Body" is
    // created, so the lookup succeeds only if Awake is held back until the scene builder has
    // returned.
    struct Finder : Component {
        bool* saw;
        explicit Finder(bool* s) : saw(s) {}
        void Awake() override { *saw = gameObject()->FindChild("Body") != nullptr; }
    };
    Engine::Get().RegisterScene(1, "built", [&](Scene& s) {
        auto& root = s.Create("root");
        root.AddComponent<Finder>(&sawChild);
        s.Create("Body", &root);
    });
    Engine::Get().LoadScene(1);
    EXPECT_TRUE(sawChild);
}

TEST_F(EngineTest, InactiveObjectsHideFromLookupsAndDisable) {
    auto& parent = S().Create("p");
    auto& child = S().Create("c", &parent);
    auto& rc = child.AddComponent<Recorder>("c");
    g_log.clear();
    // The parent is switched off, not the child, so the child's component must be told through the
    // hierarchy.
    parent.SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_EQ(parent.GetComponentInChildren<Recorder>(false), nullptr);
    EXPECT_EQ(parent.GetComponentInChildren<Recorder>(true), &rc);
    // The last argument decides whether inactive objects are found, like the argument of
    // GetComponentInChildren above.
    EXPECT_EQ(parent.FindChild("c", true, false), nullptr);
    EXPECT_EQ(parent.FindChild("c", true, true), &child);
    g_log.clear();
    Frames(1);
    EXPECT_TRUE(g_log.empty());  // no Start/Update while hidden
    parent.SetActive(true);
    Frames(1);
    // Start was still owed, because the component was hidden before its first frame. It runs once
    // the object is visible again, after OnEnable.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update"}));
}

// Holds a task until the test clears wait, and counts how often the scheduler asked. The waiting
// task refers to this object directly, so it has to outlive the wait.
struct Flag : WaitObject {
    bool wait = true;
    int polls = 0;
    bool KeepWaiting() override {
        ++polls;
        return wait;
    }
};

class TaskHost : public Component {
  public:
    std::vector<std::string> steps;
    FrameTask Child() {
        steps.push_back("child-begin");
        co_await Wait::NextFrame();
        steps.push_back("child-end");
    }
    // Passes through each kind of wait in turn and notes the frame in which it resumed, so a wait
    // that ends a frame early or late shows up in the log.
    FrameTask Run(Flag* flag) {
        steps.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await Wait::Seconds(0.25f);
        steps.push_back("seconds@" + std::to_string(Time::frameCount()));
        co_await Wait::EndOfFrame();
        steps.push_back("eof@" + std::to_string(Time::frameCount()));
        co_await *flag;
        steps.push_back("flag@" + std::to_string(Time::frameCount()));
        co_await Child();
        steps.push_back("end@" + std::to_string(Time::frameCount()));
    }
    // Has no end of its own, so only stopping it or losing its owner can remove it from the
    // scheduler.
    FrameTask Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await Wait::NextFrame();
        }
    }
};

TEST_F(EngineTest, FrameTaskWaitsSecondsEndOfFrameWaitObjectAndNestedTask) {
    auto& host = S().Create("h").AddComponent<TaskHost>();
    Flag flag;
    host.StartTask(host.Run(&flag));
    EXPECT_EQ(host.steps, (std::vector<std::string>{"begin@0"}));  // runs to its first wait at once
    Frames(2);                                                     // t = 0.2
    EXPECT_EQ(host.steps.size(), 1u);
    Frames(1);  // t = 0.3: seconds over; the end-of-frame wait completes in the same frame
    EXPECT_EQ(host.steps, (std::vector<std::string>{"begin@0", "seconds@3", "eof@3"}));
    // Frames 4 to 6 pass with the flag still set: the task is polled at least once per frame but
    // logs nothing.
    Frames(3);
    EXPECT_EQ(host.steps.size(), 3u);
    EXPECT_GE(flag.polls, 3);
    flag.wait = false;
    // In frame 7 the flag lets go, and the nested task runs at once up to its own first wait.
    Frames(1);
    EXPECT_EQ(host.steps.back(), "child-begin");
    // In frame 8 the child finishes and the parent resumes in that same frame, hence "end@8" and
    // not "end@9".
    Frames(1);
    EXPECT_EQ(host.steps.back(), "end@8");
    EXPECT_EQ(Engine::Get().Tasks().RunningCount(), 0u);
}

TEST_F(EngineTest, TaskStoppedMidWaitAndWhenOwnerDies) {
    auto& host = S().Create("h").AddComponent<TaskHost>();
    Flag flag;
    TaskId id = host.StartTask(host.Run(&flag));
    EXPECT_TRUE(host.IsTaskRunning(id));
    host.StopTask(id);
    // Five frames are 0.5 s, well past the 0.25 s wait, so a task that had survived the stop would
    // have logged "seconds".
    Frames(5);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"begin@0"}));

    auto& other = S().Create("o").AddComponent<TaskHost>();
    other.StartTask(other.Forever());
    Frames(2);
    // One step comes from starting the task, which runs to its first wait at once, and one from
    // each of the two frames.
    EXPECT_EQ(other.steps.size(), 3u);
    other.gameObject()->Destroy();
    Frames(1);  // destroyed at the end of this frame
    Frames(3);
    EXPECT_EQ(Engine::Get().Tasks().RunningCount(), 0u);
}

TEST_F(EngineTest, DelayedCallsByNameAndCancellation) {
    // Delayed calls are looked up by name, so the names are registered in the constructor, before
    // anything can invoke them.
    struct Caller : Component {
        int a = 0, b = 0;
        Caller() {
            RegisterInvokable("A", [this] { ++a; });
            RegisterInvokable("B", [this] { ++b; });
        }
    };
    auto& c = S().Create("c").AddComponent<Caller>();
    c.Invoke("A", 0.35f);
    c.Invoke("B", 0.35f);
    EXPECT_TRUE(c.IsInvoking("B"));
    c.CancelInvoke("B");
    EXPECT_FALSE(c.IsInvoking("B"));
    // After three frames 0.3 s have passed and the 0.35 s call is not yet due; the fourth frame
    // reaches 0.4 s and fires it. The five frames further down show that it does not repeat.
    Frames(3);
    EXPECT_EQ(c.a, 0);
    Frames(1);
    EXPECT_EQ(c.a, 1);
    EXPECT_EQ(c.b, 0);
    Frames(5);
    EXPECT_EQ(c.a, 1);
}

TEST_F(EngineTest, HitTestPicksTopmostOfMaskedLayersAndIgnoresInactive) {
    // Each box is 2 by 2 around its object, so one at the origin covers -1 to 1 on both axes. All
    // are made at the same depth, which leaves the sorting order to decide which is on top.
    auto make = [&](const char* name, int layer, int order, float z) -> SceneObject& {
        auto& o = S().Create(name, nullptr, {0, 0, z});
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>(Vec2{2, 2});
        o.AddComponent<SpriteRenderer>(nullptr, order);
        return o;
    };
    make("board", Layers::Board, 0, 0);
    auto& low = make("tileLow", Layers::Tile, 1, 0);
    auto& high = make("tileHigh", Layers::Tile, 2, 0);
    make("far", Layers::Tile, 0, 0).transform().SetPosition({10, 10, 0});

    auto* hit = Physics::HitTest({0.5f, 0.5f}, Layers::GetMask({"Tile"}));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject(), &high);
    high.SetActive(false);
    EXPECT_EQ(Physics::HitTest({0.5f, 0.5f}, Layers::GetMask({"Tile"}))->gameObject(), &low);
    EXPECT_EQ(Physics::HitTest({0.5f, 0.5f}, Layers::GetMask({"Board"}))->gameObject()->name(), "board");
    // x = 1.5 lies beyond the right edge at 1, so neither tile at the origin is hit.
    EXPECT_EQ(Physics::HitTest({1.5f, 0.5f}, Layers::GetMask({"Tile"})), nullptr);
}

TEST_F(EngineTest, ScreenWorldRoundTripAtTwoWindowSizes) {
    auto& camObj = S().Create("cam", nullptr, {1, -2, -10});
    // The second argument is the world width that must stay visible; a narrow window enlarges the
    // view to fit it.
    auto& cam = camObj.AddComponent<Camera>(5.0f, 17.0f);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 800}}) {
        Screen::SetSize(w, h);
        const Vec3 world = cam.ScreenToWorldPoint({w / 2.0f, h / 2.0f});
        EXPECT_NEAR(world.x, 1, 1e-4);
        EXPECT_NEAR(world.y, -2, 1e-4);
        for (Vec3 p : {Vec3{3.5f, 1.25f, 0}, Vec3{-7, -4, 0}}) {
            const Vec3 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
        }
        // The top edge is orthographicSize above the centre, unless the width had to be fitted.
        const float top = cam.ScreenToWorldPoint({w / 2.0f, 0}).y;
        // At 1280x720 the limit is 720 * 1.7 = 1224 pixels, so the width fits and the half height
        // stays 5. At 800x800 the limit is 1360, so the half height grows to 8.5 * 800 / 800 =
        // 8.5.
        EXPECT_NEAR(top - (-2), w >= h * 17.0f / 10.0f ? 5.0f : 8.5f * h / w, 1e-3);
    }
    // The window size is global, so it is put back for the tests that follow.
    Screen::SetSize(1280, 720);
}

}  // namespace

namespace {
TEST_F(EngineTest, ComponentRemovesItselfAtEndOfFrameAndObjectStays) {
    auto& o = S().Create("o");
    auto& keep = o.AddComponent<Recorder>("keep");
    auto& gone = o.AddComponent<Recorder>("gone");
    Frames(1);
    g_log.clear();
    // Called between frames, yet the component still gets one more Update, because removal waits
    // for the end of the next frame.
    gone.DestroySelf();
    Frames(1);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"keep.Update", "gone.Update", "gone.OnDisable", "gone.OnDestroy"}));
    EXPECT_EQ(o.GetComponent<Recorder>(), &keep);
    EXPECT_EQ(o.GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(S().Find("o"), &o);
}
}  // namespace

// A launch without --seed seeds from the system's entropy: two launches get different seeds, and
// seeding with a logged value replays that stream. The cosmetic generator follows the same seed
// but never moves the shared one.
TEST(RandomTest, EntropySeedsDifferAndASeedReplaysBothStreams) {
    const uint64_t a = Random::EntropySeed(), b = Random::EntropySeed();
    EXPECT_NE(a, b);

    // Seeds once, then alternates draws from the two generators, so any effect of one on the other
    // would change the sequences compared below.
    auto streams = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<int> game, cosmetic;
        for (int i = 0; i < 8; ++i) {
            game.push_back(Random::Range(0, 1000));
            cosmetic.push_back(CosmeticRandom::Range(0, 1000));
        }
        return std::make_pair(game, cosmetic);
    };
    const auto first = streams(a);
    EXPECT_EQ(streams(a), first);
    EXPECT_NE(streams(b).first, first.first);
    EXPECT_NE(first.first, first.second);  // the cosmetic stream is not a copy of the game's

    // Drawn alone, the game stream is the one drawn between cosmetic draws above.
    Random::Seed(a);
    std::vector<int> game;
    for (int i = 0; i < 8; ++i) game.push_back(Random::Range(0, 1000));
    EXPECT_EQ(game, first.first);
    // The count starts again at zero with each seeding.
    EXPECT_EQ(Random::DrawCount(), 8u);
}

// A saved state continues both streams exactly where they stood, whatever was drawn in between,
// and the all-zero state (on which the generator would stick) is refused.
TEST(RandomTest, RestoredStateContinuesBothStreams) {
    Random::Seed(77);
    for (int i = 0; i < 5; ++i) {
        Random::Range(0, 10);
        CosmeticRandom::Range(0, 10);
    }
    const RandomState game = Random::SaveState(), cosmetic = CosmeticRandom::SaveState();
    // Alternates the generators, so a single list shows whether both resumed at the right place.
    auto draw = [] {
        std::vector<int> out;
        for (int i = 0; i < 6; ++i) {
            out.push_back(Random::Range(0, 1 << 30));
            out.push_back(CosmeticRandom::Range(0, 1 << 30));
        }
        return out;
    };
    // Drawing moves both streams past the saved point, so the later match depends on the restore.
    const std::vector<int> expected = draw();
    Random::Seed(1234);  // anything else in between
    draw();
    ASSERT_TRUE(Random::RestoreState(game));
    ASSERT_TRUE(CosmeticRandom::RestoreState(cosmetic));
    // The draw count is restored with the state. It is 5 and not 10, because the cosmetic draws
    // made alongside are not counted.
    EXPECT_EQ(Random::DrawCount(), 5u);
    EXPECT_EQ(draw(), expected);

    const RandomState before = Random::SaveState();
    EXPECT_FALSE(Random::RestoreState(RandomState{}));
    // A refused restore must leave the current stream untouched, not half overwritten.
    EXPECT_EQ(Random::SaveState(), before);
}
