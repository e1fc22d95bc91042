// Pointer routing: clicks, what blocks the world, what lets the pointer through, topmost wins,
// sliders, toggles and scroll lists.
#include <functional>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/TransparencyGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"

namespace uitest {
namespace {

class PointerTest : public UITest {
  protected:
    // A 200x100 button at the centre of the canvas (screen 540..740 x 310..410), with a label.
    Button& MakeButton(SceneObject& parent, const std::string& name, int* clicks, Vec2 pos = {0, 0}) {
        auto& rt = Widget(parent, name, pos, {200, 100});
        rt.gameObject()->AddComponent<UIImage>();
        auto& b = rt.gameObject()->AddComponent<Button>();
        auto& label = RectTransform::Of(S().Create("Label", rt.gameObject()));
        label.gameObject()->AddComponent<Text>("OK");
        b.onClick().AddListener([clicks] { ++*clicks; });
        return b;
    }
    static constexpr Vec2 kCentre{640, 360};
    static constexpr Vec2 kAway{100, 100};
};

TEST_F(PointerTest, ClickFiresOnceOnReleaseOverThePressedButton) {
    auto& canvas = MakeCanvas();
    int clicks = 0, sounds = 0;
    auto& button = MakeButton(canvas, "Button", &clicks);
    button.SetClickSound([&] { ++sounds; });

    Press(kCentre);
    EXPECT_TRUE(Input::PointerOverUI());
    EXPECT_EQ(clicks, 0);
    Frame();  // held
    EXPECT_TRUE(Input::PointerOverUI());
    Release(kCentre + Vec2{50, 20});  // still inside
    EXPECT_TRUE(Input::PointerOverUI());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, 1);
    Frames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Input::PointerOverUI());

    // Released elsewhere: no click, but the world still ignores the release of a UI press.
    Press(kCentre);
    MoveTo(kAway);
    Release(kAway);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::PointerOverUI());
    // Pressed elsewhere and released over the button: no click, the press belonged to the world.
    Press(kAway);
    EXPECT_FALSE(Input::PointerOverUI());
    Release(kCentre);
    EXPECT_EQ(clicks, 1);
    // Press and release within one frame (a quick tap) still clicks.
    Input::BeginFrame();
    Input::OnPointerPress(kCentre);
    Input::OnPointerRelease(kCentre);
    Engine::Get().Tick();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, CreatingACanvasPutsTheSystemInTheLoop) {
    Engine::Get().RemoveSystem(&UISystem::Get());
    auto& canvas = MakeCanvas();
    int clicks = 0;
    MakeButton(canvas, "Button", &clicks);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, HiddenOrLockedButtonsDoNotFireAndMostDoNotBlock) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& panel, Button&)> change;
        bool blocks;  // whether the world is told to ignore the press
        bool fires;
    };
    const Case cases[] = {
        {"inactive", [](SceneObject&, Button& b) { b.gameObject()->SetActive(false); }, false, false},
        {"parent inactive", [](SceneObject& p, Button&) { p.SetActive(false); }, false, false},
        {"not interactable", [](SceneObject&, Button& b) { b.SetInteractable(false); }, false, false},
        {"group does not block",
         [](SceneObject& p, Button&) { p.AddComponent<TransparencyGroup>(1.0f, true, false); }, false, false},
        {"group faded out", [](SceneObject& p, Button&) { p.AddComponent<TransparencyGroup>(0.0f); }, false,
         false},
        {"group not interactable",
         [](SceneObject& p, Button&) { p.AddComponent<TransparencyGroup>(1.0f, false, true); }, false, false},
        // A locked panel with a picture still covers what is behind it, like a modal dialog.
        {"panel in a group not interactable",
         [](SceneObject& p, Button&) {
             p.AddComponent<UIImage>();
             p.AddComponent<TransparencyGroup>(1.0f, false, true);
         },
         true, false},
        {"disabled group has no effect",
         [](SceneObject& p, Button&) {
             p.AddComponent<TransparencyGroup>(1.0f, false, false).SetEnabled(false);
         },
         true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Engine::Get().LoadScene(0);
        auto& canvas = MakeCanvas();
        auto& panel = RectTransform::Of(S().Create("Panel", &canvas));  // no graphic: never blocks itself
        int clicks = 0;
        auto& button = MakeButton(*panel.gameObject(), "Button", &clicks);
        k.change(*panel.gameObject(), button);
        Press(kCentre);
        EXPECT_EQ(Input::PointerOverUI(), k.blocks);
        Release(kCentre);
        EXPECT_EQ(clicks, k.fires ? 1 : 0);
    }
}

TEST_F(PointerTest, TopmostWidgetWinsWithinAndAcrossCanvases) {
    auto& low = MakeCanvas(0, "Low");
    auto& high = MakeCanvas(5, "High");
    int a = 0, b = 0, c = 0;
    MakeButton(high, "OnHigh", &c, {300, 0});  // created first, but on the higher canvas
    MakeButton(low, "First", &a);
    MakeButton(low, "Second", &b, {50, 0});                    // overlaps First and is drawn after it
    auto& cover = Widget(low, "Cover", {600, 0}, {300, 300});  // a plain panel over the others' right
    cover.gameObject()->AddComponent<UIImage>();
    MakeButton(low, "UnderHigh", &a, {300, 0});

    Tap(kCentre + Vec2{20, 0});  // both First and Second: Second is on top
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    Tap(kCentre + Vec2{-80, 0});  // only First
    EXPECT_EQ(a, 1);
    Tap(kCentre + Vec2{300, 0});  // the high canvas covers the low one
    EXPECT_EQ(c, 1);
    EXPECT_EQ(a, 1);
    Press(kCentre + Vec2{600, 0});  // the plain panel takes the press from the world, nothing fires
    EXPECT_TRUE(Input::PointerOverUI());
    Release(kCentre + Vec2{600, 0});
    EXPECT_EQ(a + b + c, 3);
    // The hit reports the element and the widget that takes it.
    const auto hit = UISystem::Get().Raycast(kCentre + Vec2{-80, 0});
    ASSERT_TRUE(hit.blocking());
    EXPECT_EQ(hit.object->name(), "First");
    EXPECT_EQ(hit.selectable, hit.object->GetComponent<Button>());
}

TEST_F(PointerTest, PressOnAChildImageClicksTheButtonAroundIt) {
    auto& canvas = MakeCanvas();
    int clicks = 0;
    auto& button = MakeButton(canvas, "Button", &clicks);
    auto& icon = Widget(*button.gameObject(), "Icon", {-60, 0}, {40, 40});
    icon.gameObject()->AddComponent<UIImage>();
    const Vec2 onIcon = kCentre + Vec2{-60, 0};
    EXPECT_EQ(UISystem::Get().Raycast(onIcon).object, icon.gameObject());
    Tap(onIcon);
    EXPECT_EQ(clicks, 1);
    // While pressed the button shows its pressed tint.
    Press(kCentre);
    EXPECT_EQ(button.state(), Selectable::State::Pressed);
    EXPECT_EQ(button.gameObject()->GetComponent<UIImage>()->stateTint(), button.colors().pressed);
    Release(kCentre);
    button.SetInteractable(false);
    Frame();
    EXPECT_EQ(button.state(), Selectable::State::Disabled);
}

TEST_F(PointerTest, SliderFollowsPressAndDrag) {
    auto& canvas = MakeCanvas();
    // 400 wide: screen x 440..840.
    auto& rt = Widget(canvas, "Slider", {0, 0}, {400, 40});
    rt.gameObject()->AddComponent<UIImage>();
    auto& fill = RectTransform::Of(S().Create("Fill", rt.gameObject()));
    auto& slider = rt.gameObject()->AddComponent<Slider>(10.0, 50.0, 10.0, true);
    slider.SetFillRect(&fill);
    std::vector<double> seen;
    slider.onValueChanged().AddListener([&](double v) { seen.push_back(v); });

    Press({440 + 100, 360});  // a quarter of the way
    EXPECT_DOUBLE_EQ(slider.value(), 20);
    EXPECT_TRUE(Input::PointerOverUI());
    MoveTo({440 + 150, 380});  // 0.375 -> 25, vertical wobble does not matter
    EXPECT_DOUBLE_EQ(slider.value(), 25);
    MoveTo({2000, 360});  // past the end
    EXPECT_DOUBLE_EQ(slider.value(), 50);
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 1.0f);
    Release({2000, 360});
    MoveTo({440, 360});  // not held any more
    EXPECT_DOUBLE_EQ(slider.value(), 50);
    EXPECT_EQ(seen, (std::vector<double>{20, 25, 50}));
    slider.SetValue(30);
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.5f);

    // Gold amounts past 2^24 stay exact (a float slider would show 123456792 here).
    slider.SetMaxValue(123456789);
    slider.SetValue(123456789);
    EXPECT_EQ(static_cast<long long>(slider.value()), 123456789LL);
    // Narrowing the range pulls the value in.
    slider.SetMaxValue(40);
    EXPECT_DOUBLE_EQ(slider.value(), 40);
}

TEST_F(PointerTest, TogglesInAGroupAreExclusive) {
    auto& canvas = MakeCanvas();
    auto& group = canvas.AddComponent<ToggleGroup>(false);
    auto makeToggle = [&](const char* name, Vec2 pos, bool on) -> Toggle& {
        auto& rt = Widget(canvas, name, pos, {100, 100});
        rt.gameObject()->AddComponent<UIImage>();
        auto& check = RectTransform::Of(S().Create("Check", rt.gameObject()));
        auto& img = check.gameObject()->AddComponent<UIImage>();
        auto& t = rt.gameObject()->AddComponent<Toggle>(on);
        t.SetGraphic(&img);
        t.SetGroup(&group);
        return t;
    };
    auto& normal = makeToggle("Normal", {-100, 0}, true);
    auto& folding = makeToggle("Folding", {100, 0}, false);
    std::vector<std::string> events;
    normal.onValueChanged().AddListener(
        [&](bool on) { events.push_back(std::string("normal=") + (on ? "1" : "0")); });
    folding.onValueChanged().AddListener(
        [&](bool on) { events.push_back(std::string("folding=") + (on ? "1" : "0")); });
    EXPECT_FALSE(folding.graphic()->enabled());

    Tap(kCentre + Vec2{100, 0});
    EXPECT_TRUE(folding.isOn());
    EXPECT_FALSE(normal.isOn());
    EXPECT_TRUE(folding.graphic()->enabled());
    EXPECT_FALSE(normal.graphic()->enabled());
    Tap(kCentre + Vec2{100, 0});  // the one that is on cannot be switched off
    EXPECT_TRUE(folding.isOn());
    EXPECT_EQ(events, (std::vector<std::string>{"normal=0", "folding=1"}));
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{&folding}));

    // Without a group a toggle flips both ways.
    folding.SetGroup(nullptr);
    Tap(kCentre + Vec2{100, 0});
    EXPECT_FALSE(folding.isOn());
}

class ScrollTest : public PointerTest {
  protected:
    // A 300x200 viewport at the centre (screen 490..790 x 260..460) over a 500-unit-tall content
    // holding a button at the top and one far below the visible part.
    void SetUp() override {
        PointerTest::SetUp();
        auto& canvas = MakeCanvas();
        auto& view = Widget(canvas, "View", {0, 0}, {300, 200});
        view.gameObject()->AddComponent<UIImage>();
        list = &view.gameObject()->AddComponent<ScrollList>();
        content = &RectTransform::Create(S(), "Content", view.gameObject(), {0, 1}, {1, 1}, {0, 0}, {0, 500},
                                         {0.5f, 1});
        auto& top = RectTransform::Create(S(), "Top", content->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -50},
                                          {200, 60});
        top.gameObject()->AddComponent<UIImage>();
        top.gameObject()->AddComponent<Button>().onClick().AddListener([this] { ++topClicks; });
        auto& deep = RectTransform::Create(S(), "Deep", content->gameObject(), {0.5f, 1}, {0.5f, 1},
                                           {0, -400}, {200, 60});
        deep.gameObject()->AddComponent<UIImage>();
        deep.gameObject()->AddComponent<Button>().onClick().AddListener([this] { ++deepClicks; });
    }
    ScrollList* list = nullptr;
    RectTransform* content = nullptr;
    int topClicks = 0, deepClicks = 0;
    static constexpr Vec2 kTop{640, 310};  // the top button's centre on screen before scrolling
};

TEST_F(ScrollTest, TapClicksButDragScrollsWithinTheEnds) {
    Tap(kTop);
    EXPECT_EQ(topClicks, 1);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 1.0f);

    // A drag that starts on a button scrolls and does not click it.
    Press(kTop);
    MoveTo(kTop + Vec2{0, -4});  // under the drag threshold: nothing moves yet
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
    MoveTo(kTop + Vec2{0, -100});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100.0f);
    Release(kTop + Vec2{0, -100});
    EXPECT_EQ(topClicks, 1);

    // Past the end it stops at content height - viewport height.
    Press(kTop);
    MoveTo(kTop + Vec2{0, -1000});
    Release(kTop + Vec2{0, -1000});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300.0f);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0.0f);

    // Wheel up by one notch moves back by the sensitivity.
    UISystem::Get().AddWheel(1);
    MoveTo({640, 360});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 250.0f);
}

TEST_F(ScrollTest, ContentOutsideTheViewportIsClippedForThePointerAndTheDrawing) {
    // The deep button's centre lies below the viewport (screen y 660): it cannot be pressed there.
    const Vec2 deep{640, 660};
    EXPECT_FALSE(UISystem::Get().Raycast(deep).blocking());
    Tap(deep);
    EXPECT_EQ(deepClicks, 0);
    // Scrolled into view it can.
    list->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300.0f);
    Tap(deep + Vec2{0, -300});
    EXPECT_EQ(deepClicks, 1);

    RecordingDevice dev;
    UISystem::Get().Draw(dev);
    using K = RecordingDevice::Call::Kind;
    // The viewport (a plain colour), the clip to the viewport, the content's two buttons, no clip.
    ASSERT_EQ(dev.calls.size(), 5u);
    EXPECT_EQ(dev.calls[0].kind, K::Fill);
    ASSERT_EQ(dev.calls[1].kind, K::Clip);
    ExpectRectNear(dev.calls[1].dst, {490, 260, 300, 200});
    EXPECT_EQ(dev.calls[2].kind, K::Fill);
    EXPECT_EQ(dev.calls[3].kind, K::Fill);
    EXPECT_EQ(dev.calls[4].kind, K::Unclip);
    // Content shrinking below the viewport puts it back at the top.
    content->SetSizeDelta({0, 100});
    Frame();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
}

}  // namespace
}  // namespace uitest
