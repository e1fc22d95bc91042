// The frame's cached state: activeInHierarchy kept per object through activation and re-parenting,
// the type lookups behind GetComponent<T>, and destruction and creation in the middle of a frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/unit/engine/EmptySceneTest.h"

using namespace engine;

namespace {

std::vector<std::string> g_hooks;

// Logs its hooks, and on OnEnable/OnDisable what it sees of the object below it, so a test can
// tell whether the subtree was already up to date when the hook ran.
class Probe : public Component {
  public:
    explicit Probe(std::string n, SceneObject* watch = nullptr) : n_(std::move(n)), watch_(watch) {}
    void Awake() override { g_hooks.push_back(n_ + ".Awake"); }
    void OnEnable() override { g_hooks.push_back(n_ + ".OnEnable" + Seen()); }
    void Start() override { g_hooks.push_back(n_ + ".Start"); }
    void Update() override {
        g_hooks.push_back(n_ + ".Update");
        if (onUpdate) {
            auto f = std::move(onUpdate);
            onUpdate = nullptr;
            f(*this);
        }
    }
    void OnDisable() override { g_hooks.push_back(n_ + ".OnDisable" + Seen()); }
    void OnDestroy() override { g_hooks.push_back(n_ + ".OnDestroy"); }
    std::function<void(Probe&)> onUpdate;

  private:
    std::string Seen() const {
        if (!watch_) return {};
        return watch_->activeInHierarchy() ? "(below on)" : "(below off)";
    }
    std::string n_;
    SceneObject* watch_;
};

bool WalkedActive(const SceneObject* o) {
    for (; o; o = o->parent())
        if (!o->activeSelf()) return false;
    return true;
}

class HierarchyTest : public engine::testing::EmptySceneTest {
  protected:
    void SetUp() override {
        g_hooks.clear();
        EmptySceneTest::SetUp();
    }
    // Every object's cached state against a walk up its parents.
    void ExpectCacheMatchesWalk(const std::string& step) {
        for (const auto& o : S().objects())
            EXPECT_EQ(o->activeInHierarchy(), WalkedActive(o.get())) << step << ": " << o->name();
    }
};

TEST_F(HierarchyTest, CachedActivityFollowsEveryChangeOfFlagsAndParents) {
    // root -> a -> b -> c, and a second root r2 (inactive) with a child d.
    SceneObject& root = S().Create("root");
    SceneObject& a = S().Create("a", &root);
    SceneObject& b = S().Create("b", &a);
    SceneObject& c = S().Create("c", &b);
    SceneObject& r2 = S().Create("r2");
    SceneObject& d = S().Create("d", &r2);
    r2.SetActive(false);
    EXPECT_FALSE(S().Create("born hidden", &d).activeInHierarchy());

    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<bool> expected;  // root a b c r2 d
    };
    const std::vector<Step> steps = {
        {"parent off", [&] { a.SetActive(false); }, {true, false, false, false, false, false}},
        {"own flag off below an inactive parent",
         [&] { c.SetActive(false); },
         {true, false, false, false, false, false}},
        {"parent on again, c stays off by its own flag",
         [&] { a.SetActive(true); },
         {true, true, true, false, false, false}},
        {"c on", [&] { c.SetActive(true); }, {true, true, true, true, false, false}},
        {"b under the inactive root", [&] { b.SetParent(&r2); }, {true, true, false, false, false, false}},
        {"that root on", [&] { r2.SetActive(true); }, {true, true, true, true, true, true}},
        {"root off", [&] { root.SetActive(false); }, {false, false, true, true, true, true}},
        {"b back under a by the transform alone",
         [&] { b.transform().SetParent(&a.transform()); },
         {false, false, false, false, true, true}},
        {"d under c", [&] { d.SetParent(&c, false); }, {false, false, false, false, true, false}},
        {"b made a root", [&] { b.SetParent(nullptr); }, {false, false, true, true, true, true}},
        {"a cycle is refused", [&] { b.SetParent(&d); }, {false, false, true, true, true, true}},
        {"root on", [&] { root.SetActive(true); }, {true, true, true, true, true, true}},
    };
    SceneObject* objs[] = {&root, &a, &b, &c, &r2, &d};
    for (const Step& s : steps) {
        s.run();
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(objs[i]->activeInHierarchy(), s.expected[i]) << s.what << ": " << objs[i]->name();
        ExpectCacheMatchesWalk(s.what);
    }
    // The refused cycle left the hierarchy as it was.
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(d.parent(), &c);
}

TEST_F(HierarchyTest, HooksSeeTheWholeSubtreeAlreadyUpdated) {
    SceneObject& top = S().Create("top");
    SceneObject& mid = S().Create("mid", &top);
    SceneObject& leaf = S().Create("leaf", &mid);
    SceneObject& hidden = S().Create("hidden");
    hidden.SetActive(false);
    mid.AddComponent<Probe>("mid", &leaf);
    g_hooks.clear();

    top.SetActive(false);
    mid.SetParent(&hidden);  // still inactive: no hooks
    top.SetActive(true);
    mid.SetParent(&top);  // active again by re-parenting
    mid.SetParent(&hidden);
    hidden.SetActive(true);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"mid.OnDisable(below off)", "mid.OnEnable(below on)",
                                                 "mid.OnDisable(below off)", "mid.OnEnable(below on)"}));
    ExpectCacheMatchesWalk("end");
}

TEST_F(HierarchyTest, ComponentAddedDuringUpdateUnderAnInactiveParentWakesWhenShown) {
    SceneObject& driver = S().Create("driver");
    SceneObject& shelf = S().Create("shelf");
    SceneObject& box = S().Create("box", &shelf);
    shelf.SetActive(false);
    auto& p = driver.AddComponent<Probe>("driver");
    p.onUpdate = [&](Probe&) {
        box.AddComponent<Probe>("boxed");
        shelf.SetActive(true);  // the new component wakes now, starts next frame
    };
    Engine::Get().Tick();
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"driver.Awake", "driver.OnEnable", "driver.Start",
                                                 "driver.Update", "boxed.Awake", "boxed.OnEnable"}));
    g_hooks.clear();
    Engine::Get().Tick();
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"boxed.Start", "driver.Update", "boxed.Update"}));
    ASSERT_NE(box.GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(box.GetComponent<Probe>()->isActiveAndEnabled());
}

TEST_F(HierarchyTest, DestroyDuringUpdateTakesChildrenAddedAfterItToo) {
    SceneObject& killer = S().Create("killer");
    SceneObject& doomed = S().Create("doomed");
    S().Create("child", &doomed).AddComponent<Probe>("child");
    SceneObject& keeper = S().Create("keeper");
    keeper.AddComponent<Probe>("keeper");
    SceneObject& stray = S().Create("stray");
    stray.AddComponent<Probe>("stray");
    auto& k = killer.AddComponent<Probe>("killer");
    k.onUpdate = [&](Probe&) {
        doomed.Destroy();
        // Put under the doomed object after Destroy was asked: it goes with it at the frame's end
        // instead of keeping a parent that is freed.
        stray.SetParent(&doomed);
        S().Create("late", &doomed).AddComponent<Probe>("late");
    };
    g_hooks.clear();
    Engine::Get().Tick();
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"child.Start", "keeper.Start", "stray.Start", "killer.Start",
                                                 "child.Update", "keeper.Update", "stray.Update",
                                                 "killer.Update", "late.Awake", "late.OnEnable",
                                                 "late.OnDisable", "late.OnDestroy", "stray.OnDisable",
                                                 "stray.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
    std::vector<std::string> left;
    for (const auto& o : S().objects()) left.push_back(o->name());
    EXPECT_EQ(left, (std::vector<std::string>{"killer", "keeper"}));
    g_hooks.clear();
    Engine::Get().Tick();
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"keeper.Update", "killer.Update"}));
    ExpectCacheMatchesWalk("after");
}

// Update reached through every way a class can have one.
int g_updates = 0;
class Counts : public Component {
  public:
    void Update() override { ++g_updates; }
};
class InheritsCounts : public Counts {};  // Update from a class between it and Component
class CountsPrivately : public Component {
  private:
    void Update() override { g_updates += 10; }
};
class NoUpdate : public Component {
  public:
    void Start() override { g_hooks.push_back("NoUpdate.Start"); }
};

TEST_F(HierarchyTest, UpdateReachesEveryClassWithOneAndStartStillRunsForThoseWithout) {
    SceneObject& o = S().Create("o");
    o.AddComponent<NoUpdate>();
    o.AddComponent<Counts>();
    o.AddComponent<InheritsCounts>();
    o.AddComponent<CountsPrivately>();
    g_updates = 0;
    g_hooks.clear();
    Engine::Get().Tick();
    EXPECT_EQ(g_updates, 12);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"NoUpdate.Start"}));
    o.GetComponent<InheritsCounts>()->SetEnabled(false);
    Engine::Get().Tick();
    EXPECT_EQ(g_updates, 12 + 11);
}

// Classes for the lookup table: a chain, a sibling, and one whose Component base is not first.
class Base : public Component {};
class Middle : public Base {};
class Leaf final : public Middle {};
class Other : public Component {};
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
class TaggedComponent : public Tagged, public Component {};

template <typename T>
void ExpectSameAsDynamicCast(const SceneObject& o, const char* type) {
    for (const auto& c : o.components()) {
        Component* raw = c.get();
        // Twice: the first question fills the table, the second reads it.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(ComponentAs<T>(raw), dynamic_cast<T*>(raw)) << type << " round " << round;
            EXPECT_EQ(ComponentAs<T>(static_cast<const Component*>(raw)), dynamic_cast<const T*>(raw))
                << type << " const, round " << round;
        }
    }
}

TEST_F(HierarchyTest, TypeLookupsAnswerAsDynamicCastForEveryPair) {
    SceneObject& o = S().Create("o");
    o.AddComponent<Other>();
    o.AddComponent<Leaf>();
    o.AddComponent<Base>();
    o.AddComponent<TaggedComponent>();
    o.AddComponent<Middle>();
    ExpectSameAsDynamicCast<Component>(o, "Component");
    ExpectSameAsDynamicCast<Base>(o, "Base");
    ExpectSameAsDynamicCast<Middle>(o, "Middle");
    ExpectSameAsDynamicCast<Leaf>(o, "Leaf");
    ExpectSameAsDynamicCast<Other>(o, "Other");
    ExpectSameAsDynamicCast<Tagged>(o, "Tagged");
    ExpectSameAsDynamicCast<TaggedComponent>(o, "TaggedComponent");

    // The lookups on the object, first match in the order added.
    EXPECT_EQ(o.GetComponent<Base>(), static_cast<Base*>(o.components()[1].get()));
    EXPECT_EQ(o.GetComponents<Base>().size(), 3u);
    EXPECT_EQ(o.GetComponents<Middle>().size(), 2u);
    ASSERT_NE(o.GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(o.GetComponent<Tagged>()->tag, 7);  // the interface at its own offset
    EXPECT_EQ(o.GetComponent<Tagged>(), static_cast<Tagged*>(o.GetComponent<TaggedComponent>()));
    EXPECT_EQ(Engine::Get().FindObjectOfType<Middle>(), o.GetComponent<Leaf>());
    EXPECT_EQ(Engine::Get().FindObjectsOfType<Other>().size(), 1u);

    // A component built outside any object still answers (by dynamic_cast).
    Leaf loose;
    EXPECT_EQ(ComponentAs<Base>(static_cast<Component*>(&loose)), static_cast<Base*>(&loose));
    EXPECT_EQ(ComponentAs<Other>(static_cast<Component*>(&loose)), nullptr);
}

}  // namespace
