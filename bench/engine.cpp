// One frame of the app loop with a busy scene: 300 scene objects (106 moving sprites the size of
// tiles, 20 world-text labels, the rest plain per-frame updates) and a canvas with a few buttons.
// Measured without drawing (the headless backend), with our CPU reference renderer, and with SDL's
// software renderer at 1280x720 on the dummy video driver.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

using namespace engine;

namespace {

// Follows a smooth closed-in path, x within -7 to 7 and y within -4 to 4, so its sprite has a new
// place and angle on nearly every frame and cannot be treated as standing still. The position is
// computed from the engine's time and not added up, so a frame's result does not depend on the
// frames before it.
class Mover : public Component {
  public:
    explicit Mover(float phase) : phase_(phase) {}
    void Update() override {
        const float t = static_cast<float>(Time::time()) + phase_;
        // The unequal rates 0.7 and 1.1 keep x and y from moving in step, so the path crosses
        // itself instead of repeating one oval.
        transform()->SetLocalPosition({7.0f * std::sin(t * 0.7f), 4.0f * std::cos(t * 1.1f), 0});
        transform()->SetLocalRotation(10.0f * std::sin(t));
    }

  private:
    float phase_;
};

// Stands for an object without a picture: its cost is one virtual Update that adds to a float.
class Ticker : public Component {
  public:
    void Update() override { value_ += Time::deltaTime(); }

  private:
    float value_ = 0;
};

// The object count must stay at 300: 1 camera, 106 tiles, 20 labels, 164 plain objects and 9 for
// the canvas with its 4 buttons and their 4 texts.
void BuildBusyScene(Scene& s) {
    s.Create("cam", nullptr, {0, 0, -10}).AddComponent<Camera>(5.0f, 16.0f).SetMain();
    // One picture is painted once and shared by all 106 tiles, so the scene measures drawing and
    // not the painting of faces.
    auto face = std::make_shared<Image>(64, 84);
    {
        Painter p(*face);
        p.FillRoundedRectGradient({1, 1, 62, 82}, 8, Color::Rgb(255, 250, 236), Color::Rgb(226, 214, 188));
        p.FillCircle({32, 70}, 5, Color::Rgb(200, 40, 40));
    }
    const SpritePtr tile = MakeSprite(face, 100);
    for (int i = 0; i < 106; ++i) {
        auto& o = s.Create("tile" + std::to_string(i));
        o.AddComponent<SpriteRenderer>(tile, i);
        // Phases run from 0 to 38.85 in steps of 0.37, which spreads the tiles along the path
        // instead of stacking them on one spot.
        o.AddComponent<Mover>(i * 0.37f);
    }
    // A row from x = -7.0 to 6.3, just above the tiles' highest y of 4.0, with texts from "0" to
    // "323".
    for (int i = 0; i < 20; ++i)
        s.Create("label" + std::to_string(i), nullptr, {-7.0f + i * 0.7f, 4.2f, 0})
            .AddComponent<WorldText>(std::to_string(i * 17), 0.3f);
    // 300 - 1 - 106 - 20 - 9 = 164. The 9 are the canvas objects made below, so a change to the
    // buttons has to change this number too.
    for (int i = 0; i < 300 - 1 - 106 - 20 - 9; ++i)
        s.Create("obj" + std::to_string(i)).AddComponent<Ticker>();

    auto& canvasObj = s.Create("Canvas");
    canvasObj.AddComponent<Canvas>();
    for (int i = 0; i < 4; ++i) {
        // Left to right at x = 120, 340, 560 and 780; with a width of 200 that leaves 20 between
        // neighbours.
        auto& b = RectTransform::Create(s, "Button" + std::to_string(i), &canvasObj, {0, 0}, {0, 0},
                                        {120.0f + i * 220, 60}, {200, 70});
        b.gameObject()->AddComponent<UIImage>(nullptr, Color::Rgb(230, 160, 40));
        b.gameObject()->AddComponent<Button>();
        auto& label = RectTransform::Create(s, "Text", b.gameObject());
        label.Stretch();
        label.gameObject()->AddComponent<Text>("Play " + std::to_string(i), 28, Color::Black());
    }
}

// The engine is one object for the whole process, and the benchmark library may call a function
// several times while it looks for an iteration count. Each call therefore drops the last scene
// and resets the time first, and the scene must be registered before it is loaded.
void Setup() {
    Engine::Get().Shutdown();
    Time::Reset();
    Engine::Get().RegisterScene(0, "bench", BuildBusyScene);
    Engine::Get().LoadScene(0);
}

Application::Options Endless() {
    Application::Options o;
    o.virtualClock = true;
    return o;
}

void BM_FrameNoDrawing(benchmark::State& state) {
    HeadlessBackend backend(1280, 720, false);
    Setup();
    Application app(backend, Endless());
    for (auto _ : state) app.RunFrame();
    // Read before Shutdown, while the scene still exists.
    state.counters["objects"] = static_cast<double>(Engine::Get().ActiveScene()->objects().size());
    Engine::Get().Shutdown();
}
BENCHMARK(BM_FrameNoDrawing)->Unit(benchmark::kMicrosecond);

void BM_FrameCpuReferenceRenderer(benchmark::State& state) {
    HeadlessBackend backend(1280, 720, true);
    Setup();
    Application app(backend, Endless());
    for (auto _ : state) app.RunFrame();
    Engine::Get().Shutdown();
}
BENCHMARK(BM_FrameCpuReferenceRenderer)->Unit(benchmark::kMillisecond);

// Engine::Tick alone on a scene shaped like the table's: 240 objects in trees four deep, a
// quarter of the trees hidden, most components without an Update of their own, and a canvas of
// 40 panels with a button and a label each (one panel in four hidden; 361 objects in all), so
// the UI's pointer walk and the widgets' state run too.
class Marker : public Component {};

void BuildTickScene(Scene& s) {
    int made = 0;
    for (int tree = 0; made < 240; ++tree) {
        SceneObject& root = s.Create("tree" + std::to_string(tree));
        SceneObject* parent = &root;
        for (int depth = 0; depth < 3; ++depth) {
            SceneObject& o = s.Create("node", parent);
            o.AddComponent<Marker>();
            if (depth == 2) o.AddComponent<Ticker>();
            parent = &o;
        }
        made += 4;
        if (tree % 4 == 3) root.SetActive(false);
    }
    auto& canvasObj = s.Create("Canvas");
    canvasObj.AddComponent<Canvas>();
    for (int i = 0; i < 40; ++i) {
        auto& panel = RectTransform::Create(s, "Panel", &canvasObj, {0, 0}, {0, 0},
                                            {20.0f + (i % 8) * 150, 20.0f + (i / 8) * 130}, {140, 120});
        panel.gameObject()->AddComponent<UIImage>(nullptr, Color::Rgb(40, 40, 60));
        auto& b = RectTransform::Create(s, "Button", panel.gameObject(), {0, 0}, {0, 0}, {70, 40}, {120, 50});
        b.gameObject()->AddComponent<UIImage>(nullptr, Color::Rgb(230, 160, 40));
        b.gameObject()->AddComponent<Button>();
        auto& label = RectTransform::Create(s, "Text", b.gameObject());
        label.Stretch();
        label.gameObject()->AddComponent<Text>("Go", 20, Color::Black());
        if (i % 4 == 3) panel.gameObject()->SetActive(false);
    }
}

void BM_EngineTick(benchmark::State& state) {
    Engine::Get().Shutdown();
    Time::Reset();
    Time::SetVirtual(true, 1.0f / 60.0f);
    Engine::Get().RegisterScene(0, "tick", BuildTickScene);
    Engine::Get().LoadScene(0);
    for (auto _ : state) Engine::Get().Tick();
    state.counters["objects"] = static_cast<double>(Engine::Get().ActiveScene()->objects().size());
    state.counters["components"] = static_cast<double>(Engine::Get().AllComponents().size());
    Engine::Get().Shutdown();
}
BENCHMARK(BM_EngineTick)->Unit(benchmark::kMicrosecond);

void BM_FrameSdlSoftwareRenderer(benchmark::State& state) {
    SdlBackend backend;
    SdlBackend::Config config;
    config.headless = true;
    config.audio = false;
    // SkipWithError only marks the run as failed, so the return is needed to keep the timed loop
    // from being reached. The engine has not been set up yet at this point.
    if (!backend.Init(config)) {
        state.SkipWithError("SDL could not start");
        return;
    }
    Setup();
    Application app(backend, Endless());
    for (auto _ : state) app.RunFrame();
    // The engine goes down first, so the scene is let go while the backend still runs.
    Engine::Get().Shutdown();
    backend.Shutdown();
}
BENCHMARK(BM_FrameSdlSoftwareRenderer)->Unit(benchmark::kMillisecond);

// A drag at 1920x1080: a felt, 106 tiles at rest and one tile following the pointer in a circle,
// on SDL's software renderer. What stays the same comes from the layer (LayerCache), so a frame
// costs the copy of the layer and the moving tile.
void BuildDragScene(Scene& s) {
    s.Create("cam", nullptr, {0, 0, -10}).AddComponent<Camera>(5.0f, 16.0f).SetMain();
    auto felt = std::make_shared<Image>(728, 416);
    Painter(*felt).FillRoundedRectGradient({0, 0, 728, 416}, 0, Color::Rgb(30, 110, 60),
                                           Color::Rgb(20, 80, 45));
    s.Create("felt").AddComponent<SpriteRenderer>(MakeSprite(felt, 40), -10);
    auto face = std::make_shared<Image>(64, 84);
    {
        Painter p(*face);
        p.FillRoundedRectGradient({1, 1, 62, 82}, 8, Color::Rgb(255, 250, 236), Color::Rgb(226, 214, 188));
        p.FillCircle({32, 70}, 5, Color::Rgb(200, 40, 40));
    }
    const SpritePtr tile = MakeSprite(face, 100);
    // Rows of 22, so i = 47 is column 3 of row 2, at x = -5.75 and y = -2. The fifth row holds the
    // last 18 tiles.
    for (int i = 0; i < 106; ++i)
        s.Create("tile" + std::to_string(i), nullptr, {-8.0f + (i % 22) * 0.75f, -4.0f + (i / 22) * 1.0f, 0})
            .AddComponent<SpriteRenderer>(tile, i);
    auto& dragged = s.Create("dragged");
    // 1000 is beyond the 0 to 105 given to the resting tiles, as the felt's -10 is below them.
    dragged.AddComponent<SpriteRenderer>(tile, 1000);
    dragged.AddComponent<Mover>(0.0f);
}

void BM_DragFrameSdlSoftware1920x1080(benchmark::State& state) {
    SdlBackend backend;
    SdlBackend::Config config;
    config.headless = true;
    config.audio = false;
    config.width = 1920;
    config.height = 1080;
    config.sizeGiven = true;
    if (!backend.Init(config)) {
        state.SkipWithError("SDL could not start");
        return;
    }
    Engine::Get().Shutdown();
    Time::Reset();
    Engine::Get().RegisterScene(0, "drag", BuildDragScene);
    Engine::Get().LoadScene(0);
    Application app(backend, Endless());
    for (int i = 0; i < 5; ++i) app.RunFrame();  // the layer is drawn once the rest stands still
    for (auto _ : state) app.RunFrame();
    state.counters["fromLayer"] = app.lastFrameFromLayer() ? 1.0 : 0.0;
    Engine::Get().Shutdown();
    backend.Shutdown();
}
BENCHMARK(BM_DragFrameSdlSoftware1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace
