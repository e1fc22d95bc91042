#pragma once
// A text rasteriser with exactly predictable output, so drawing code can be checked pixel by pixel:
// every code point is a solid white block half the pixel size wide and the pixel size high, and
// the line is exactly the pixel size high.
#include <string>
#include <vector>

#include "engine/render/Fonts.h"

namespace enginetest {

class FakeRasterizer final : public engine::TextRasterizer {
  public:
    static int CodePoints(const std::string& s) {
        int n = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) ++n;
        return n;
    }
    engine::ImagePtr Render(const std::string& utf8, int pixelSize, bool) override {
        requestedSizes.push_back(pixelSize);
        const int w = CodePoints(utf8) * (pixelSize / 2);
        return std::make_shared<engine::Image>(w, pixelSize, engine::Rgba8{255, 255, 255, 255});
    }
    engine::Vec2 Measure(const std::string& utf8, int pixelSize, bool) override {
        return {static_cast<float>(CodePoints(utf8) * (pixelSize / 2)), static_cast<float>(pixelSize)};
    }
    int LineHeight(int pixelSize, bool) override { return pixelSize; }
    std::vector<int> requestedSizes;
};

// Installs a FakeRasterizer for the life of the guard.
struct FakeFonts {
    FakeRasterizer fake;
    FakeFonts() { engine::Fonts::Install(&fake); }
    ~FakeFonts() { engine::Fonts::Install(nullptr); }
};

}  // namespace enginetest
