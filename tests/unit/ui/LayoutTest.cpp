// Rect transform layout: fixed and stretching anchors, pivots and widget scale, on the reference
// window and on windows of other shapes.
#include "UIFixture.h"

namespace uitest {
namespace {

class LayoutTest : public UITest {};

TEST_F(LayoutTest, AnchorsPivotsAndStretchAcrossWindowSizes) {
    auto& canvas = MakeCanvas();
    // A: fixed 200x100 panel off the centre. B: stretches inside A with insets. C: pinned to A's
    // top-left corner by a top-left pivot. D: a bar across the bottom of the canvas.
    auto& a = Widget(canvas, "A", {10, 20}, {200, 100});
    auto& b = RectTransform::Of(S().Create("B", a.gameObject()));
    b.Stretch(10, 5, 10, 5);
    auto& c = RectTransform::Create(S(), "C", a.gameObject(), {0, 1}, {0, 1}, {5, -5}, {50, 20}, {0, 1});
    auto& d = RectTransform::Create(S(), "D", &canvas, {0, 0}, {1, 0}, {0, 0}, {0, 50}, {0.5f, 0});

    struct Case {
        int w, h;
        Rect a, b, c, d;  // expected screen rectangles (pixels, y down)
    };
    const Case cases[] = {
        // The reference window: canvas units are pixels.
        {1280, 720, {550, 290, 200, 100}, {560, 295, 180, 90}, {555, 295, 50, 20}, {0, 670, 1280, 50}},
        // Same shape, larger: everything scales by 1.5.
        {1920,
         1080,
         {825, 435, 300, 150},
         {840, 442.5f, 270, 135},
         {832.5f, 442.5f, 75, 30},
         {0, 1005, 1920, 75}},
        // 4:3: the width fits (scale 0.8), the canvas grows to 1280x960 units; the centre moves.
        {1024, 768, {440, 328, 160, 80}, {448, 332, 144, 72}, {444, 332, 40, 16}, {0, 728, 1024, 40}},
        // Ultra-wide: height decides, the canvas widens to 2560 units and the bar stretches with it.
        {2560, 720, {1190, 290, 200, 100}, {1200, 295, 180, 90}, {1195, 295, 50, 20}, {0, 670, 2560, 50}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.w << "x" << k.h);
        Screen::SetSize(k.w, k.h);
        ExpectRectNear(a.ScreenRect(), k.a);
        ExpectRectNear(b.ScreenRect(), k.b);
        ExpectRectNear(c.ScreenRect(), k.c);
        ExpectRectNear(d.ScreenRect(), k.d);
        // The reference area is always wholly inside the window.
        const Vec2 size = canvas.GetComponent<Canvas>()->Size();
        EXPECT_GE(size.x, 1280 - 0.01f);
        EXPECT_GE(size.y, 720 - 0.01f);
    }
}

TEST_F(LayoutTest, WidgetScaleActsAboutThePivotAndCarriesToChildren) {
    auto& canvas = MakeCanvas();
    auto& a = Widget(canvas, "A", {10, 20}, {200, 100});
    auto& c = RectTransform::Create(S(), "C", a.gameObject(), {0, 1}, {0, 1}, {5, -5}, {50, 20}, {0, 1});
    a.gameObject()->transform().SetLocalScale(2);
    ExpectRectNear(a.CanvasRect(), {450, 280, 400, 200});
    // C keeps its place relative to A's top-left corner, scaled with A.
    ExpectRectNear(c.CanvasRect(), {460, 430, 100, 40});

    // Moving a widget onto a canvas point (a tween's target) accounts for the scaled parent.
    const Vec2 target{700, 300};
    c.SetAnchoredPosition(c.AnchoredPositionForCanvasPoint(target));
    EXPECT_NEAR(c.PivotCanvasPoint().x, target.x, 1e-3);
    EXPECT_NEAR(c.PivotCanvasPoint().y, target.y, 1e-3);
}

TEST_F(LayoutTest, OffsetsAndSizeDeltaAgree) {
    auto& canvas = MakeCanvas();
    auto& r = RectTransform::Create(S(), "R", &canvas, {0.25f, 0}, {0.75f, 1}, {0, 0}, {0, 0}, {0.3f, 0.8f});
    r.SetOffsets({4, 6}, {-8, -10});
    EXPECT_EQ(r.offsetMin(), (Vec2{4, 6}));
    EXPECT_EQ(r.offsetMax(), (Vec2{-8, -10}));
    ExpectRectNear(r.CanvasRect(), {320 + 4, 6, 640 - 12, 720 - 16});
    // A container grown by sizeDelta only (the score table's rows) keeps its anchors.
    auto& rows = RectTransform::Create(S(), "Rows", &canvas, {0, 1}, {1, 1}, {0, 0}, {0, 350}, {0.5f, 1});
    EXPECT_NEAR(rows.size().y, 350, 1e-3);
    EXPECT_NEAR(rows.size().x, 1280, 1e-3);
}

TEST_F(LayoutTest, ScreenAndCanvasPointsConvertBothWays) {
    Canvas c(0, Canvas::ScaleMode::Fit);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{3000, 1000}}) {
        const Vec2 screen{123, 456};
        const Vec2 back = c.CanvasToScreen(c.ScreenToCanvas(screen, w, h), w, h);
        EXPECT_NEAR(back.x, screen.x, 1e-3);
        EXPECT_NEAR(back.y, screen.y, 1e-3);
        // The window's bottom-left corner is the canvas origin.
        EXPECT_NEAR(c.ScreenToCanvas({0, static_cast<float>(h)}, w, h).y, 0, 1e-3);
    }
    Canvas matchHeight(0, Canvas::ScaleMode::MatchHeight);
    EXPECT_NEAR(matchHeight.ScaleFactor(1024, 768), 768.0f / 720.0f, 1e-5);
    EXPECT_NEAR(c.ScaleFactor(1024, 768), 0.8f, 1e-5);
}

}  // namespace
}  // namespace uitest
