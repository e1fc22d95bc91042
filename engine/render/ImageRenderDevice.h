#pragma once
// A RenderDevice that draws into a CPU image: the drawing path of runs with no backend at all
// (unit tests, benchmarks) and a reference for what the SDL renderer shows. Quads are sampled
// bilinearly with clamped edges, tinted and alpha-blended like the SDL renderer does it.
#include <optional>

#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class ImageRenderDevice final : public RenderDevice {
  public:
    ImageRenderDevice(int width, int height);

    int width() const override { return target_.width(); }
    int height() const override { return target_.height(); }
    void Clear(Color c) override;
    void DrawImage(const Image& image, Rect src, Vec2 center, Vec2 size, float rotationDeg,
                   Color tint) override;
    void FillRect(Rect r, Color c) override;
    void SetClip(const Rect* r) override;
    // Anti-aliased: a pixel is covered by how far its centre lies inside the stroke's outline.
    void DrawLine(Vec2 a, Vec2 b, float thickness, Color c) override;

    // The frame drawn so far (opaque where cleared).
    const Image& image() const { return target_; }
    // Quads drawn since construction or the last ResetStats (for tests and benchmarks).
    int drawCalls() const { return drawCalls_; }
    void ResetStats() { drawCalls_ = 0; }

  private:
    // The pixels [x0, x1) x [y0, y1) covering a box, cut to the clip and the target.
    struct PixelBox {
        int x0, y0, x1, y1;
    };
    PixelBox CoveredPixels(float minX, float minY, float maxX, float maxY) const;
    void BlendPixel(int x, int y, float r, float g, float b, float a);
    Image target_;
    std::optional<Rect> clip_;
    int drawCalls_ = 0;
};

}  // namespace engine
