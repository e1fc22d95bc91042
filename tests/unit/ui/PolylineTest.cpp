// The line primitive: a UI polyline's points follow its rectangle and become one stroke per
// segment; the CPU device draws a stroke as an anti-aliased capsule; the frame signature tells
// strokes apart; a device without a stroke of its own falls back to a turned quad.
#include <cmath>

#include "UIFixture.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/ImageRenderDevice.h"
#include "engine/ui/UIPolyline.h"
#include "engine/ui/UISystem.h"

namespace uitest {
namespace {

// Records strokes apart from the other calls.
class LineRecorder : public RecordingDevice {
  public:
    using RecordingDevice::RecordingDevice;
    struct Stroke {
        Vec2 a, b;
        float thickness;
        Color color;
    };
    void DrawLine(Vec2 a, Vec2 b, float thickness, Color c) override {
        strokes.push_back({a, b, thickness, c});
    }
    std::vector<Stroke> strokes;
};

class PolylineTest : public UITest {};

TEST_F(PolylineTest, PointsAreFractionsOfTheRectangleAndEachSegmentIsOneStroke) {
    auto& canvas = MakeCanvas();
    // Screen 540..740 x 310..410 at 1280x720 (one pixel per canvas unit).
    auto& rt = Widget(canvas, "Chart", {0, 0}, {200, 100});
    auto& line = rt.gameObject()->AddComponent<UIPolyline>(std::vector<Vec2>{{0, 0}, {0.5f, 1}, {1, 0.25f}},
                                                           3.0f, Color{1, 0.5f, 0, 1});
    LineRecorder dev;
    UISystem::Get().Draw(dev);
    ASSERT_EQ(dev.strokes.size(), 2u);
    EXPECT_TRUE(dev.calls.empty()) << "no quads for a device with strokes";
    const Vec2 expected[] = {{540, 410}, {640, 310}, {740, 385}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(dev.strokes[i].a.x, expected[i].x, 0.01f);
        EXPECT_NEAR(dev.strokes[i].a.y, expected[i].y, 0.01f);
        EXPECT_NEAR(dev.strokes[i].b.x, expected[i + 1].x, 0.01f);
        EXPECT_NEAR(dev.strokes[i].b.y, expected[i + 1].y, 0.01f);
        EXPECT_FLOAT_EQ(dev.strokes[i].thickness, 3.0f);
    }

    // The rectangle and the window scale the line; a single point is a dot; no point, no stroke.
    LineRecorder large(2560, 1440);
    UISystem::Get().Draw(large);
    ASSERT_EQ(large.strokes.size(), 2u);
    EXPECT_NEAR(large.strokes[0].a.x, 1080, 0.01f);
    EXPECT_NEAR(large.strokes[0].a.y, 820, 0.01f);
    EXPECT_FLOAT_EQ(large.strokes[0].thickness, 6.0f);
    line.SetPoints({{0.5f, 0.5f}});
    dev.strokes.clear();
    UISystem::Get().Draw(dev);
    ASSERT_EQ(dev.strokes.size(), 1u);
    EXPECT_EQ(dev.strokes[0].a, dev.strokes[0].b);
    line.SetPoints({});
    dev.strokes.clear();
    UISystem::Get().Draw(dev);
    EXPECT_TRUE(dev.strokes.empty());
}

TEST_F(PolylineTest, TheCpuDeviceCoversTheCapsuleAndNothingElse) {
    ImageRenderDevice dev(64, 32);
    dev.Clear(Color{0, 0, 0, 1});
    // Along the edge between rows 15 and 16, 5 pixels across: rows 14..17 inside, 18 on the edge.
    dev.DrawLine({8, 16}, {56, 16}, 5, Color{1, 1, 1, 1});
    const auto red = [&](int x, int y) { return dev.image().at(x, y).r; };
    EXPECT_EQ(red(32, 16), 255) << "on the line";
    EXPECT_EQ(red(32, 14), 255) << "within half the thickness";
    EXPECT_EQ(red(32, 20), 0) << "beyond it";
    EXPECT_EQ(red(6, 16), 255) << "the round end reaches past the end point";
    EXPECT_EQ(red(2, 16), 0);
    EXPECT_EQ(red(6, 12), 0) << "but is round, not square";
    const int edge = red(32, 18);  // the pixel centre on the stroke's edge
    EXPECT_GT(edge, 100);
    EXPECT_LT(edge, 155) << "edges are blended";

    // A diagonal stroke, clipped to the left half.
    dev.Clear(Color{0, 0, 0, 1});
    const Rect clip{0, 0, 32, 32};
    dev.SetClip(&clip);
    dev.DrawLine({0, 0}, {63, 31}, 4, Color{1, 0, 0, 1});
    dev.SetClip(nullptr);
    EXPECT_EQ(red(20, 10), 255);
    EXPECT_EQ(red(44, 22), 0) << "outside the clip";
    EXPECT_EQ(red(20, 20), 0) << "off the line";
}

TEST_F(PolylineTest, SignaturesTellStrokesApartAndTheFallbackIsATurnedQuad) {
    const auto signature = [](Vec2 a, Vec2 b, float t, Color c) {
        FrameSignature s(100, 100);
        s.DrawLine(a, b, t, c);
        return s.value();
    };
    const uint64_t base = signature({0, 0}, {10, 10}, 2, Color::White());
    EXPECT_EQ(base, signature({0, 0}, {10, 10}, 2, Color::White()));
    EXPECT_NE(base, signature({0, 0}, {10, 11}, 2, Color::White()));
    EXPECT_NE(base, signature({0, 0}, {10, 10}, 3, Color::White()));
    EXPECT_NE(base, signature({0, 0}, {10, 10}, 2, Color{1, 1, 0, 1}));

    // A device that only draws quads: the stroke is a quad from end to end, turned to its angle.
    RecordingDevice quads;
    quads.RenderDevice::DrawLine({100, 100}, {100, 140}, 4, Color::White());
    ASSERT_EQ(quads.calls.size(), 1u);
    ExpectRectNear(quads.calls[0].dst, {80, 118, 40, 4});  // centre (100, 120), length 40 by 4
    EXPECT_FLOAT_EQ(std::fabs(quads.calls[0].rotation), 90.0f) << "turned upright";
}

}  // namespace
}  // namespace uitest
