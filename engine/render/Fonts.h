#pragma once
// Text shaping and rasterising services (DejaVu Sans, which covers the Turkish letters). The SDL
// backend installs a real rasteriser; without one, text is measured with a fixed-advance estimate
// and renders as nothing, so layout code still runs in plain unit tests.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

class TextRasterizer {
  public:
    virtual ~TextRasterizer() = default;
    // White glyphs with coverage in alpha, tight to the line box (height = LineHeight). Cached.
    virtual ImagePtr Render(const std::string& utf8, int pixelSize, bool bold) = 0;
    // Width and line height in pixels.
    virtual Vec2 Measure(const std::string& utf8, int pixelSize, bool bold) = 0;
    virtual int LineHeight(int pixelSize, bool bold) = 0;
};

class Fonts {
  public:
    // The installed one, or the estimating fallback, behind a lock: safe to call from any thread.
    static TextRasterizer& Get();
    static void Install(TextRasterizer* r);  // not owned; null restores the fallback
    static TextRasterizer* Installed();      // what Install set (null: the fallback)
};

}  // namespace engine
