// The world pass: sprites and world text land where the camera puts them (pivot, rotation, scale),
// in DrawKey order, per camera viewport with its culling mask; a small zoom camera magnifies.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "FakeRasterizer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/render/WorldText.h"

using namespace engine;

namespace {

constexpr Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

SpritePtr Solid(int w, int h, Rgba8 c, float ppu = 10, Vec2 pivot = {0.5f, 0.5f}) {
    return MakeSprite(std::make_shared<Image>(w, h, c), ppu, pivot);
}

struct Box {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;  // inclusive pixel bounds
    bool empty() const { return x0 > x1; }
};

// Bounds of the pixels close to a colour.
Box Find(const Image& img, Rgba8 c) {
    Box b;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Rgba8 p = img.at(x, y);
            if (std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) > 60) continue;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    return b;
}

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Get().Shutdown();
        Time::Reset();
        Screen::SetSize(200, 100);
        Engine::Get().RegisterScene(0, "render", [](Scene&) {});
        Engine::Get().LoadScene(0);
        auto& camObj = S().Create("cam", nullptr, {0, 0, -10});
        cam = &camObj.AddComponent<Camera>(5.0f);  // 10 units over 100 px: 0.1 unit per pixel
        cam->SetBackgroundColor(Color::Black());
        cam->SetMain();
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Screen::SetSize(1280, 720);
    }
    Scene& S() { return *Engine::Get().ActiveScene(); }
    Image Draw() {
        ImageRenderDevice dev(Screen::width(), Screen::height());
        WorldRenderer::Draw(dev);
        return dev.image();
    }
    Camera* cam = nullptr;
};

TEST_F(RenderTest, SpriteLandsWherePivotRotationAndScaleSay) {
    struct Case {
        const char* name;
        Vec2 pixels;  // sprite image size at 10 px per unit
        Vec2 pivot;
        float rotation, scale;
        Box expect;
    };
    // The object stands at world (2, 1): screen (120, 40).
    const Case cases[] = {
        {"centred 1x1", {10, 10}, {0.5f, 0.5f}, 0, 1, {115, 35, 124, 44}},
        {"pivot bottom-left", {10, 10}, {0, 0}, 0, 1, {120, 30, 129, 39}},
        {"pivot top-right", {10, 10}, {1, 1}, 0, 1, {110, 40, 119, 49}},
        {"2x1 turned 90", {20, 10}, {0.5f, 0.5f}, 90, 1, {115, 30, 124, 49}},
        {"scaled twice", {10, 10}, {0.5f, 0.5f}, 0, 2, {110, 30, 129, 49}},
        // Pivot at the left end, turned a quarter counter-clockwise: the bar points up from the object.
        {"2x1 pivot left, turned 90", {20, 10}, {0, 0.5f}, 90, 1, {115, 20, 124, 39}},
    };
    for (const Case& c : cases) {
        SetUp();
        auto& o = S().Create("sprite", nullptr, {2, 1, 0});
        o.AddComponent<SpriteRenderer>(
            Solid(static_cast<int>(c.pixels.x), static_cast<int>(c.pixels.y), kRed, 10, c.pivot));
        o.transform().SetLocalRotation(c.rotation);
        o.transform().SetLocalScale(c.scale);
        const Box b = Find(Draw(), kRed);
        ASSERT_FALSE(b.empty()) << c.name;
        EXPECT_NEAR(b.x0, c.expect.x0, 1) << c.name;
        EXPECT_NEAR(b.y0, c.expect.y0, 1) << c.name;
        EXPECT_NEAR(b.x1, c.expect.x1, 1) << c.name;
        EXPECT_NEAR(b.y1, c.expect.y1, 1) << c.name;
    }
}

TEST_F(RenderTest, DrawOrderFollowsDrawKeyAndCullingMaskAndActivity) {
    auto& red = S().Create("red", nullptr, {0, 0, 0});
    auto& redR = red.AddComponent<SpriteRenderer>(Solid(10, 10, kRed), 1);
    auto& green = S().Create("green", nullptr, {0, 0, 0});
    auto& greenR = green.AddComponent<SpriteRenderer>(Solid(10, 10, kGreen), 2);
    EXPECT_EQ(Draw().at(100, 50), kGreen);
    greenR.SetSortingOrder(0);
    EXPECT_EQ(Draw().at(100, 50), kRed);

    // Equal order: the nearer one (smaller z) draws later.
    greenR.SetSortingOrder(1);
    green.transform().SetPosition({0, 0, -1});
    EXPECT_EQ(Draw().at(100, 50), kGreen);
    green.transform().SetPosition({0, 0, 1});
    EXPECT_EQ(Draw().at(100, 50), kRed);

    // A sorting group draws its members as one unit at the group's order, whatever their own order.
    auto& group = S().Create("group", nullptr, {0, 0, 0});
    group.AddComponent<SortingGroup>(5);
    S().Create("blue", &group, {0, 0, 0}).AddComponent<SpriteRenderer>(Solid(10, 10, kBlue), -100);
    EXPECT_EQ(Draw().at(100, 50), kBlue);
    group.GetComponent<SortingGroup>()->SetSortingOrder(0);
    EXPECT_EQ(Draw().at(100, 50), kRed);
    group.SetActive(false);

    // Only layers in the camera's mask are drawn; hidden objects and disabled renderers never are.
    red.SetLayer(Layers::Tile);
    cam->SetCullingMask(Layers::Everything & ~Layers::Bit(Layers::Tile));
    EXPECT_EQ(Draw().at(100, 50), kGreen);
    green.SetActive(false);
    EXPECT_EQ(Draw().at(100, 50), kBlack);
    cam->SetCullingMask(Layers::Everything);
    redR.SetEnabled(false);
    EXPECT_EQ(Draw().at(100, 50), kBlack);
    redR.SetEnabled(true);
    redR.SetColor({0.5f, 1, 1, 1});  // tint
    EXPECT_EQ(Draw().at(100, 50), (Rgba8{128, 0, 0, 255}));
}

TEST_F(RenderTest, SmallZoomCameraMagnifiesPartOfTheWorldInItsViewport) {
    S().Create("sprite", nullptr, {2, 1, 0}).AddComponent<SpriteRenderer>(Solid(10, 10, kRed));
    // Top-right quarter of the window, 1 world unit high, centred on the sprite.
    auto& zoomObj = S().Create("zoom", nullptr, {2, 1, -10});
    auto& zoom = zoomObj.AddComponent<Camera>(0.5f);
    zoom.SetViewport({0.75f, 0.75f, 0.25f, 0.25f});
    zoom.SetDepth(1);
    zoom.SetBackgroundColor({0, 0, 1, 1});
    const Image img = Draw();

    const Box main = Find(img, kRed);
    EXPECT_EQ(img.at(120, 40), kRed);  // the main view still shows it at 10 px
    // In the zoom view (x 150..199, y 0..24) the 1-unit sprite fills the 25 px height.
    EXPECT_EQ(img.at(175, 12), kRed);
    EXPECT_EQ(img.at(163, 1), kRed);
    EXPECT_EQ(img.at(186, 23), kRed);
    EXPECT_EQ(img.at(152, 2), kBlue);  // the zoom camera cleared its own viewport only
    EXPECT_EQ(img.at(197, 22), kBlue);
    EXPECT_EQ(img.at(148, 12), kBlack);  // and drew nothing outside it
    EXPECT_EQ(img.at(175, 27), kBlack);
    EXPECT_EQ(main.x1, 186);  // the magnified copy is the rightmost red
    EXPECT_EQ(WorldRenderer::LastDrawCount(), 2);
}

TEST_F(RenderTest, WorldTextIsRasterisedAtItsOnScreenPixelSizeAndAligned) {
    enginetest::FakeFonts fonts;
    auto& o = S().Create("label", nullptr, {0, 0, 0});
    auto& text = o.AddComponent<WorldText>("ab", 1.0f, Color{0, 1, 0, 1});  // 1 unit = 10 px high
    Box b = Find(Draw(), kGreen);
    EXPECT_EQ(fonts.fake.requestedSizes.back(), 10);
    EXPECT_EQ(b.x0, 95);
    EXPECT_EQ(b.x1, 104);
    EXPECT_EQ(b.y0, 45);
    EXPECT_EQ(b.y1, 54);

    text.SetAlignment(TextAlign::Left);
    b = Find(Draw(), kGreen);
    EXPECT_EQ(b.x0, 100);
    EXPECT_EQ(b.x1, 109);
    text.SetAlignment(TextAlign::Right);
    b = Find(Draw(), kGreen);
    EXPECT_EQ(b.x1, 99);

    // Two lines stack around the anchor.
    text.SetAlignment(TextAlign::Center);
    text.SetText("ab\nab");
    b = Find(Draw(), kGreen);
    EXPECT_EQ(b.y0, 40);
    EXPECT_EQ(b.y1, 59);

    // Under a camera showing a quarter of the height the same text is rasterised four times larger,
    // not scaled up.
    text.SetText("ab");
    cam->SetOrthographicSize(1.25f);
    b = Find(Draw(), kGreen);
    EXPECT_EQ(fonts.fake.requestedSizes.back(), 40);
    EXPECT_EQ(b.x1 - b.x0 + 1, 40);

    // Text sorts with sprites by the same key.
    cam->SetOrthographicSize(5.0f);
    S().Create("over", nullptr, {0, 0, 0}).AddComponent<SpriteRenderer>(Solid(40, 40, kRed), 1);
    EXPECT_EQ(Draw().at(100, 50), kRed);
    text.SetSortingOrder(2);
    EXPECT_EQ(Draw().at(100, 50), kGreen);
}

TEST_F(RenderTest, NoCameraClearsToBlackAndDestroyedCameraIsSkipped) {
    S().Create("sprite", nullptr, {0, 0, 0}).AddComponent<SpriteRenderer>(Solid(10, 10, kRed));
    cam->gameObject()->Destroy();
    Engine::Get().Tick();
    const Image img = Draw();
    EXPECT_TRUE(Find(img, kRed).empty());
    EXPECT_EQ(img.at(5, 5), kBlack);
}

}  // namespace
