// Per-frame cost of the screen-space UI on a menu-sized tree: 30 room tiles in a scroll list, each
// with a sliced panel, three texts with the inline coin icon and a button, plus a header.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// Draws nothing and counts the image and rectangle calls, so the draw benchmarks time the UI's own
// work and not the filling of pixels. Clears and clip changes are not counted.
class NullDevice : public RenderDevice {
  public:
    int width() const override { return 1280; }
    int height() const override { return 720; }
    void Clear(Color) override {}
    void DrawImage(const Image&, Rect, Vec2, Vec2, float, Color) override { ++calls; }
    void FillRect(Rect, Color) override { ++calls; }
    void SetClip(const Rect*) override {}
    int64_t calls = 0;
};

void BuildMenu(Scene& s) {
    const SpritePtr coin = MakeSprite(std::make_shared<Image>(32, 32, Rgba8{255, 200, 0, 255}));
    // The coin becomes icon 0, the one that the sprite=0 marks in the texts below refer to.
    Text::SetDefaultIcons({coin});
    auto& canvas = s.Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& header = RectTransform::Create(s, "Header", &canvas, {0, 1}, {1, 1}, {0, 0}, {0, 80}, {0.5f, 1});
    header.gameObject()
        ->AddComponent<UIImage>(UIImage::RoundedRectSprite())
        .SetSliced(UIImage::kRoundedRectRadius);
    for (const char* t : {"Oyuncu", "Seviye 12", "<sprite=0>12.345.678"}) {
        auto& rt = RectTransform::Of(s.Create(t, header.gameObject()));
        rt.gameObject()->AddComponent<Text>(t, 28);
    }
    auto& view = RectTransform::Create(s, "Rooms", &canvas, {0, 0}, {1, 1}, {0, -40}, {-100, -180});
    view.gameObject()->AddComponent<UIImage>(nullptr, Color{0, 0, 0, 0.3f});
    view.gameObject()->AddComponent<ScrollList>();
    // Rooms are 120 high and placed every 130, which leaves a gap of 10, so 30 of them need 30 x
    // 130 = 3900 of content height. The step here and the one in the loop must change together.
    auto& content = RectTransform::Create(s, "Content", view.gameObject(), {0, 1}, {1, 1}, {0, 0},
                                          {0, 30 * 130.0f}, {0.5f, 1});
    for (int i = 0; i < 30; ++i) {
        auto& room = RectTransform::Create(s, "Room", content.gameObject(), {0, 1}, {1, 1}, {0, -130.0f * i},
                                           {-40, 120}, {0.5f, 1});
        room.gameObject()
            ->AddComponent<UIImage>(UIImage::RoundedRectSprite())
            .SetSliced(UIImage::kRoundedRectRadius);
        room.gameObject()->AddComponent<Button>();
        const char* texts[] = {"Min 1.000<sprite=0>", "Max 5.000<sprite=0>", "Seviye 40"};
        // The anchors make three equal columns: the middle text, k = 1, runs from 1/3 to 2/3 of
        // the tile's width and needs no offset or size of its own.
        for (int k = 0; k < 3; ++k) {
            auto& t = RectTransform::Create(s, "T", room.gameObject(), {k / 3.0f, 0}, {(k + 1) / 3.0f, 1},
                                            {0, 0}, {0, 0});
            t.gameObject()->AddComponent<Text>(texts[k], 26);
        }
    }
}

// Keeps the menu scene loaded for one benchmark run. The engine is shared by the whole process, so
// the shutdown on entry drops what an earlier benchmark left. The clock, screen size and fonts are
// set before LoadScene so that the menu is built under them.
struct MenuFixture {
    MenuFixture() {
        Engine::Get().Shutdown();
        Time::SetVirtual(true);
        Screen::SetSize(1280, 720);
        Fonts::Install(nullptr);
        Engine::Get().RegisterScene(0, "bench-menu", BuildMenu);
        Engine::Get().LoadScene(0);
    }
    ~MenuFixture() { Engine::Get().Shutdown(); }
};

void BM_UIPointerFrame(benchmark::State& state) {
    MenuFixture menu;
    // The pointer moves once, to (640, 400), and then stays there; the loop times the UI's frame
    // start alone, with no new input.
    Input::BeginFrame();
    Input::OnPointerMove({640, 400});
    for (auto _ : state) UISystem::Get().BeginFrame();
}
BENCHMARK(BM_UIPointerFrame);

void BM_UIDraw(benchmark::State& state) {
    MenuFixture menu;
    NullDevice dev;
    for (auto _ : state) UISystem::Get().Draw(dev);
    // The device counts over all iterations, so the division gives the average for one frame.
    state.counters["quads/frame"] = static_cast<double>(dev.calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UIDraw);

void BM_RichTextArrange(benchmark::State& state) {
    Fonts::Install(nullptr);
    RichText::Params p;
    p.boxWidth = 300;
    p.boxHeight = 100;
    p.iconAspects = {1};
    const std::string text = "<b>Ayşe</b> <color=#FFCC00>101</color> ile açtı ve <sprite=0>1.250 kazandı";
    // The text is parsed again on every pass, so parsing and arranging are both timed.
    for (auto _ : state) benchmark::DoNotOptimize(RichText::Arrange(RichText::Parse(text, 24, false), p));
}
BENCHMARK(BM_RichTextArrange);

// A radial timer whose fill moves every frame: the cost of one frame's mask update and draw.
void BM_RadialTimerFrame(benchmark::State& state) {
    Engine::Get().Shutdown();
    Screen::SetSize(1280, 720);
    const int size = static_cast<int>(state.range(0));
    // size is captured by value, so the builder doesn't depend on this function's local. It
    // changes only the picture; the timer's rectangle stays 128 x 128.
    Engine::Get().RegisterScene(0, "bench-timer", [size](Scene& s) {
        auto& canvas = s.Create("Canvas");
        canvas.AddComponent<Canvas>();
        auto& rt = RectTransform::Create(s, "Timer", &canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {128, 128});
        auto& img = rt.gameObject()->AddComponent<UIImage>(
            MakeSprite(std::make_shared<Image>(size, size, Rgba8{255, 255, 255, 255})));
        img.SetType(UIImage::Type::Filled);
        img.SetFillMethod(UIImage::FillMethod::Radial360);
        img.SetFillOrigin(UIImage::FillOrigin::Top);
    });
    Engine::Get().LoadScene(0);
    // The timer is the only UIImage this scene creates. The pointer must not be used after the
    // Shutdown below.
    auto* img = Engine::Get().FindObjectOfType<UIImage>();
    NullDevice dev;
    float f = 0;
    for (auto _ : state) {
        // The fill grows by 0.01 a frame and restarts at 0.01 once it has reached 0.99, so two
        // frames in a row never have the same fill.
        f = f >= 0.99f ? 0.01f : f + 0.01f;
        img->SetFillAmount(f);
        UISystem::Get().Draw(dev);
    }
    Engine::Get().Shutdown();
}
BENCHMARK(BM_RadialTimerFrame)->Arg(64)->Arg(128);

// Building a mask from scratch (the first frame of a timer, or a new size).
void BM_RadialMaskFromScratch(benchmark::State& state) {
    const Image src(128, 128, Rgba8{255, 255, 255, 255});
    for (auto _ : state)
        benchmark::DoNotOptimize(UIImage::RadialMask(src, 0.3f, UIImage::FillOrigin::Top, true));
}
BENCHMARK(BM_RadialMaskFromScratch);

}  // namespace
