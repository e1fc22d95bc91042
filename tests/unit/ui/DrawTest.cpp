// Drawing through a recording device: order, transparency, tints, text and icons, fills.
#include <map>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TransparencyGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"

namespace uitest {
namespace {

// Glyph images as wide as the fallback measures them, one per string and size.
class FakeFonts : public TextRasterizer {
  public:
    ImagePtr Render(const std::string& s, int px, bool bold) override {
        auto& img = cache[{s, px}];
        if (!img) {
            const Vec2 m = Measure(s, px, bold);
            img = std::make_shared<Image>(static_cast<int>(m.x), static_cast<int>(m.y),
                                          Rgba8{255, 255, 255, 255});
        }
        rendered.push_back(s);
        return img;
    }
    Vec2 Measure(const std::string& s, int px, bool) override {
        return {static_cast<float>(s.size()) * px / 2.0f, static_cast<float>(LineHeight(px, false))};
    }
    int LineHeight(int px, bool) override { return px + px / 4; }
    std::map<std::pair<std::string, int>, ImagePtr> cache;
    std::vector<std::string> rendered;
};

class DrawTest : public UITest {
  protected:
    void TearDown() override {
        Fonts::Install(nullptr);
        Text::SetDefaultIcons({});
        UITest::TearDown();
    }
    static SpritePtr Square(int size) {
        return MakeSprite(std::make_shared<Image>(size, size, Rgba8{255, 255, 255, 255}));
    }
    using K = RecordingDevice::Call::Kind;
};

TEST_F(DrawTest, ParentsBeforeChildrenCanvasesBySortOrderAndGroupAlphaMultiplies) {
    auto& top = MakeCanvas(2, "Top");
    auto& bottom = MakeCanvas(1, "Bottom");
    auto& over = Widget(top, "Over", {0, 0}, {10, 10});
    over.gameObject()->AddComponent<UIImage>(nullptr, Color{0, 0, 1, 1});
    auto& panel = Widget(bottom, "Panel", {0, 0}, {400, 300});
    panel.gameObject()->AddComponent<UIImage>(nullptr, Color{1, 0, 0, 0.8f});
    panel.gameObject()->AddComponent<TransparencyGroup>(0.5f);
    auto& inner = Widget(*panel.gameObject(), "Inner", {0, 0}, {100, 100});
    inner.gameObject()->AddComponent<UIImage>(nullptr, Color{0, 1, 0, 1});
    inner.gameObject()->AddComponent<TransparencyGroup>(0.5f);
    auto& hidden = Widget(*panel.gameObject(), "Hidden", {0, 0}, {100, 100});
    hidden.gameObject()->AddComponent<UIImage>();
    hidden.gameObject()->SetActive(false);
    auto& off = Widget(*panel.gameObject(), "Off", {0, 0}, {100, 100});
    off.gameObject()->AddComponent<UIImage>().SetEnabled(false);

    RecordingDevice dev;
    UISystem::Get().Draw(dev);
    ASSERT_EQ(dev.calls.size(), 3u);
    EXPECT_EQ(dev.calls[0].color, (Color{1, 0, 0, 0.4f}));   // panel: 0.8 x 0.5
    EXPECT_EQ(dev.calls[1].color, (Color{0, 1, 0, 0.25f}));  // inner: 0.5 x 0.5
    EXPECT_EQ(dev.calls[2].color, (Color{0, 0, 1, 1}));      // the higher canvas last
    ExpectRectNear(dev.calls[0].dst, {440, 210, 400, 300});

    // A fully faded group draws nothing below it.
    panel.gameObject()->GetComponent<TransparencyGroup>()->SetAlpha(0);
    dev.calls.clear();
    UISystem::Get().Draw(dev);
    ASSERT_EQ(dev.calls.size(), 1u);
    // Drawing follows the device's size (1920x1080: everything 1.5 times larger).
    RecordingDevice big(1920, 1080);
    UISystem::Get().Draw(big);
    ExpectRectNear(big.calls[0].dst, {952.5f, 532.5f, 15, 15});
}

TEST_F(DrawTest, ButtonTintMultipliesTheImageColour) {
    auto& canvas = MakeCanvas();
    auto& rt = Widget(canvas, "Button", {0, 0}, {200, 100});
    rt.gameObject()->AddComponent<UIImage>(nullptr, Color{1, 1, 1, 1});
    auto& b = rt.gameObject()->AddComponent<Button>();
    b.SetInteractable(false);
    Frame();
    RecordingDevice dev;
    UISystem::Get().Draw(dev);
    ASSERT_EQ(dev.calls.size(), 1u);
    EXPECT_EQ(dev.calls[0].color, b.colors().disabled);
}

TEST_F(DrawTest, TextGlyphsTintedAndInlineIconAtTextHeight) {
    FakeFonts fonts;
    Fonts::Install(&fonts);
    const SpritePtr coin = Square(32);
    Text::SetDefaultIcons({coin});
    auto& canvas = MakeCanvas();
    auto& rt = Widget(canvas, "Gold", {0, 0}, {400, 40});  // screen 440..840 x 340..380
    auto& text = rt.gameObject()->AddComponent<Text>("<sprite=0>1.250 <color=#FF0000>Min</color>", 20,
                                                     Color{1, 1, 0, 1}, Text::Anchor::UpperLeft);
    rt.gameObject()->AddComponent<TransparencyGroup>(0.5f);

    RecordingDevice dev;
    UISystem::Get().Draw(dev);
    ASSERT_EQ(dev.calls.size(), 3u);
    const auto& icon = dev.calls[0];
    EXPECT_EQ(icon.image, coin->image().get());
    // Text height 20 (line 25): the icon is 20x20, centred in the line (y 342.5, on a whole pixel).
    ExpectRectNear(icon.dst, {440, 343, 20, 20});
    EXPECT_FLOAT_EQ(icon.color.a, 0.5f);
    const auto& number = dev.calls[1];
    EXPECT_EQ(fonts.rendered[0], "1.250 ");
    ExpectRectNear(number.dst, {460, 340, 60, 25});
    EXPECT_EQ(number.color, (Color{1, 1, 0, 0.5f}));
    const auto& red = dev.calls[2];
    EXPECT_EQ(fonts.rendered[1], "Min");
    EXPECT_FLOAT_EQ(red.dst.x, 520);
    EXPECT_EQ(red.color, (Color{1, 0, 0, 0.5f}));

    // A text scaled by its widget draws the same glyph images larger (no re-rasterising).
    rt.gameObject()->transform().SetLocalScale(2);
    dev.calls.clear();
    UISystem::Get().Draw(dev);
    ASSERT_EQ(dev.calls.size(), 3u);
    EXPECT_FLOAT_EQ(dev.calls[1].dst.width, 120);
    EXPECT_EQ(fonts.cache.size(), 2u);
    // New text is laid out afresh.
    text.SetText("A");
    dev.calls.clear();
    UISystem::Get().Draw(dev);
    ASSERT_EQ(dev.calls.size(), 1u);
    EXPECT_EQ(fonts.rendered.back(), "A");
}

TEST_F(DrawTest, FilledSlicedAndPreservedAspectImages) {
    auto& canvas = MakeCanvas();
    auto& rt = Widget(canvas, "Bar", {0, 0}, {200, 20});  // screen 540..740 x 350..370
    const SpritePtr sprite = MakeSprite(std::make_shared<Image>(100, 10, Rgba8{255, 255, 255, 255}));
    auto& img = rt.gameObject()->AddComponent<UIImage>(sprite);
    img.SetType(UIImage::Type::Filled);
    img.SetFillMethod(UIImage::FillMethod::Horizontal);
    img.SetFillAmount(0.25f);
    RecordingDevice dev;
    UISystem::Get().Draw(dev);
    ASSERT_EQ(dev.calls.size(), 1u);
    ExpectRectNear(dev.calls[0].dst, {540, 350, 50, 20});
    ExpectRectNear(dev.calls[0].src, {0, 0, 25, 10});
    img.SetFillOrigin(UIImage::FillOrigin::Right);
    dev.calls.clear();
    UISystem::Get().Draw(dev);
    ExpectRectNear(dev.calls[0].dst, {690, 350, 50, 20});
    ExpectRectNear(dev.calls[0].src, {75, 0, 25, 10});
    img.SetFillAmount(0);
    dev.calls.clear();
    UISystem::Get().Draw(dev);
    EXPECT_TRUE(dev.calls.empty());

    // Nine-slice: nine parts, the corners keep their size and the middle stretches.
    img.SetSprite(Square(30));
    img.SetSliced(10);
    dev.calls.clear();
    UISystem::Get().Draw(dev);
    ASSERT_EQ(dev.calls.size(), 6u);  // a 20-high bar is all border: no middle row
    rt.SetSizeDelta({200, 40});       // screen 540..740 x 340..380
    dev.calls.clear();
    UISystem::Get().Draw(dev);
    ASSERT_EQ(dev.calls.size(), 9u);
    ExpectRectNear(dev.calls[0].dst, {540, 340, 10, 10});
    ExpectRectNear(dev.calls[0].src, {0, 0, 10, 10});
    ExpectRectNear(dev.calls[4].dst, {550, 350, 180, 20});
    ExpectRectNear(dev.calls[4].src, {10, 10, 10, 10});
    ExpectRectNear(dev.calls[8].dst, {730, 370, 10, 10});

    // Preserve aspect fits a square picture inside the bar, centred.
    img.SetType(UIImage::Type::Simple);
    img.SetPreserveAspect(true);
    dev.calls.clear();
    UISystem::Get().Draw(dev);
    ExpectRectNear(dev.calls[0].dst, {620, 340, 40, 40});
}

TEST_F(DrawTest, RadialFillSweepsFromTheOrigin) {
    const Image src(16, 16, Rgba8{255, 255, 255, 255});
    auto alpha = [](const Image& m, int x, int y) { return m.at(x, y).a; };
    // A quarter from the top, clockwise: the top-right quarter.
    const Image q = UIImage::RadialMask(src, 0.25f, UIImage::FillOrigin::Top, true);
    EXPECT_EQ(alpha(q, 12, 3), 255);
    EXPECT_EQ(alpha(q, 3, 3), 0);
    EXPECT_EQ(alpha(q, 12, 12), 0);
    EXPECT_EQ(alpha(q, 3, 12), 0);
    // Counter-clockwise the top-left one.
    const Image ccw = UIImage::RadialMask(src, 0.25f, UIImage::FillOrigin::Top, false);
    EXPECT_EQ(alpha(ccw, 3, 3), 255);
    EXPECT_EQ(alpha(ccw, 12, 3), 0);
    // Three quarters from the bottom, clockwise: all but the bottom-right quarter.
    const Image t = UIImage::RadialMask(src, 0.75f, UIImage::FillOrigin::Bottom, true);
    EXPECT_EQ(alpha(t, 3, 12), 255);
    EXPECT_EQ(alpha(t, 3, 3), 255);
    EXPECT_EQ(alpha(t, 12, 3), 255);
    EXPECT_EQ(alpha(t, 12, 12), 0);

    // A radial timer without a sprite draws a masked white square, remade only when the amount moves.
    auto& canvas = MakeCanvas();
    auto& rt = Widget(canvas, "Timer", {0, 0}, {64, 64});
    auto& img = rt.gameObject()->AddComponent<UIImage>();
    img.SetType(UIImage::Type::Filled);
    img.SetFillMethod(UIImage::FillMethod::Radial360);
    img.SetFillOrigin(UIImage::FillOrigin::Top);
    img.SetFillAmount(0.5f);
    RecordingDevice dev;
    UISystem::Get().Draw(dev);
    UISystem::Get().Draw(dev);
    ASSERT_EQ(dev.calls.size(), 2u);
    EXPECT_EQ(dev.calls[0].kind, K::Image);
    EXPECT_EQ(dev.calls[0].image, dev.calls[1].image);
    const Image& mask = *dev.calls[0].image;
    EXPECT_EQ(mask.at(48, 32).a, 255);  // right half
    EXPECT_EQ(mask.at(15, 32).a, 0);
}

TEST_F(DrawTest, DefaultPanelSpriteIsARoundedRectangle) {
    const SpritePtr s = UIImage::RoundedRectSprite();
    ASSERT_TRUE(s && s->image());
    const Image& img = *s->image();
    ASSERT_GT(img.width(), 2 * static_cast<int>(UIImage::kRoundedRectRadius));
    EXPECT_EQ(img.at(img.width() / 2, img.height() / 2), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(img.at(img.width() / 2, 0).a, 255);  // the straight edge reaches the border
    EXPECT_EQ(img.at(0, 0).a, 0);                  // the corner is cut
    EXPECT_EQ(UIImage::RoundedRectSprite(), s);    // made once
}

}  // namespace
}  // namespace uitest
