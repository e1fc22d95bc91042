#pragma once
// Shared set-up of the UI tests: a fresh engine with an empty scene, a virtual clock, a
// 1280x720 window, the estimating font fallback, and helpers that feed pointer frames the way the
// app loop does (Input::BeginFrame, the events of the frame, Engine::Tick).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

class UITest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Get().Shutdown();
        Time::Reset();
        Time::SetVirtual(true, 1.0f / 16.0f);  // exact in binary, so elapsed times add up exactly
        Screen::SetSize(1280, 720);
        Fonts::Install(nullptr);
        ResetPointer();
        Engine::Get().RegisterScene(0, "ui-test", [](Scene&) {});
        Engine::Get().LoadScene(0);
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        ResetPointer();
        Screen::SetSize(1280, 720);
        Time::SetVirtual(true, 1.0f / 60.0f);
    }
    static void ResetPointer() {
        Input::BeginFrame();
        Input::OnPointerRelease({-1000, -1000});
        Input::BeginFrame();
    }

    Scene& S() { return *Engine::Get().ActiveScene(); }
    SceneObject& MakeCanvas(int sortOrder = 0, const std::string& name = "Canvas") {
        auto& o = S().Create(name);
        o.AddComponent<Canvas>(sortOrder);
        return o;
    }
    // A widget with a fixed size centred on an anchor point of its parent.
    RectTransform& Widget(SceneObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                          Vec2 anchor = {0.5f, 0.5f}) {
        return RectTransform::Create(S(), name, &parent, anchor, anchor, pos, size);
    }

    // One frame each, as the app loop runs them.
    static void Frame() {
        Input::BeginFrame();
        Engine::Get().Tick();
    }
    static void Press(Vec2 p) {
        Input::BeginFrame();
        Input::OnPointerPress(p);
        Engine::Get().Tick();
    }
    static void MoveTo(Vec2 p) {
        Input::BeginFrame();
        Input::OnPointerMove(p);
        Engine::Get().Tick();
    }
    static void Release(Vec2 p) {
        Input::BeginFrame();
        Input::OnPointerRelease(p);
        Engine::Get().Tick();
    }
    static void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
};

// A RenderDevice that records what is drawn.
class RecordingDevice : public RenderDevice {
  public:
    struct Call {
        enum class Kind { Image, Fill, Clip, Unclip };
        Kind kind;
        const Image* image = nullptr;
        Rect src;
        Rect dst;  // Image: from centre and size; Fill: the rectangle; Clip: the clip
        Color color;
        float rotation = 0;  // Image: degrees, counter-clockwise on screen
    };
    RecordingDevice(int w = 1280, int h = 720) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    void Clear(Color) override {}
    void DrawImage(const Image& image, Rect src, Vec2 center, Vec2 size, float rotation,
                   Color tint) override {
        calls.push_back({Call::Kind::Image,
                         &image,
                         src,
                         {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y},
                         tint,
                         rotation});
    }
    void FillRect(Rect r, Color c) override { calls.push_back({Call::Kind::Fill, nullptr, {}, r, c}); }
    void SetClip(const Rect* r) override {
        if (r)
            calls.push_back({Call::Kind::Clip, nullptr, {}, *r, {}});
        else
            calls.push_back({Call::Kind::Unclip, nullptr, {}, {}, {}});
    }
    std::vector<Call> calls;

  private:
    int w_, h_;
};

inline void ExpectRectNear(Rect a, Rect b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.width, b.width, eps);
    EXPECT_NEAR(a.height, b.height, eps);
}

}  // namespace uitest
