#pragma once
// A UI picture: a sprite (or a plain colour when it has none) in its RectTransform's rectangle.
//   Simple   the sprite stretched to the rectangle (or fitted, with preserveAspect)
//   Sliced   nine-slice: corners of sliceBorder source pixels keep their size, edges and centre stretch
//   Filled   only fillAmount (0..1) of it: a bar growing from one side (Horizontal, Vertical) or a
//            clock hand sweeping from fillOrigin (Radial360), as the game's timers show
#include <memory>
#include <vector>

#include "engine/core/FrameDemand.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UIImage : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal fills from Left or Right, Vertical from Bottom or Top; Radial360 starts at that side.
    enum class FillOrigin { Left, Right, Bottom, Top };

    explicit UIImage(SpritePtr sprite = nullptr, Color color = Color::White());

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { FrameDemand::Set(sprite_, std::move(s), gameObject()); }
    Type type() const { return type_; }
    void SetType(Type t) { FrameDemand::Set(type_, t, gameObject()); }
    void SetFillMethod(FillMethod m) { FrameDemand::Set(fillMethod_, m, gameObject()); }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { FrameDemand::Set(fillOrigin_, o, gameObject()); }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { FrameDemand::Set(preserveAspect_, p, gameObject()); }
    // Nine-slice border in source pixels, and how many canvas units one source pixel of it spans.
    float sliceBorder() const { return sliceBorder_; }
    void SetSliced(float borderPixels, float unitsPerPixel = 1.0f);

    // Where the sprite is drawn inside a pixel rectangle (fitted when preserveAspect).
    Rect DrawRect(Rect pixelRect) const;
    void DrawGraphic(const DrawContext& ctx) const override;

    // A white rounded rectangle, made once, for panels and buttons (use with SetSliced(radius)).
    static SpritePtr RoundedRectSprite();
    static constexpr float kRoundedRectRadius = 12.0f;

    // The radial mask of an image: pixels outside the swept part made transparent. Exposed for tests.
    static Image RadialMask(const Image& source, float amount, FillOrigin origin, bool clockwise);

    // Per-pixel sweep angles of an image size and start, computed once and reused while a timer runs.
    struct SweepMap {
        int width = 0, height = 0;
        FillOrigin origin = FillOrigin::Top;
        bool clockwise = true;
        std::vector<float> degrees;  // angle from the start, in the sweep's direction, [0, 360)
        std::vector<float> edge;  // pixels per degree at the pixel (its distance from the centre, in radians)
    };
    static SweepMap MakeSweepMap(int width, int height, FillOrigin origin, bool clockwise);
    static void ApplySweep(const SweepMap& map, const Image& source, float amount, Image& out);

  private:
    void DrawSliced(const DrawContext& ctx, const Image& img, Rect r, Color c) const;
    void DrawFilled(const DrawContext& ctx, const Image* img, Rect r, Color c) const;

    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float sliceBorder_ = 0;
    float sliceUnits_ = 1;

    // The last radial mask made, reused while the amount and the source stay the same.
    struct RadialCache {
        SweepMap map;
        std::shared_ptr<Image> image;
        uint64_t sourceId = 0, sourceVersion = 0;
        float amount = -1;
        FillOrigin origin = FillOrigin::Top;
        bool clockwise = true;
    };
    mutable RadialCache radial_;
};

}  // namespace engine
