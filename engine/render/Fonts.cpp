#include "engine/render/Fonts.h"

#include <cmath>

namespace engine {
namespace {

// Counts code points, not bytes, so "Şişli" measures as five letters.
int CodePoints(const std::string& utf8) {
    int n = 0;
    for (unsigned char ch : utf8)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// Measures text as DejaVu Sans would roughly lay it out (average advance 0.6 em, line 1.17 em)
// and draws nothing. It lets layout code run where no font library is loaded.
class EstimatingRasterizer final : public TextRasterizer {
  public:
    ImagePtr Render(const std::string&, int, bool) override {
        static const ImagePtr empty = std::make_shared<Image>();
        return empty;
    }
    Vec2 Measure(const std::string& utf8, int pixelSize, bool bold) override {
        const float advance = pixelSize * (bold ? 0.65f : 0.6f);
        return {std::ceil(CodePoints(utf8) * advance), static_cast<float>(LineHeight(pixelSize, bold))};
    }
    int LineHeight(int pixelSize, bool) override {
        return static_cast<int>(std::ceil((pixelSize > 0 ? pixelSize : 0) * 1.17f));
    }
};

EstimatingRasterizer& Fallback() {
    static EstimatingRasterizer r;
    return r;
}

TextRasterizer* g_installed = nullptr;

}  // namespace

TextRasterizer& Fonts::Get() {
    return g_installed ? *g_installed : Fallback();
}

void Fonts::Install(TextRasterizer* r) {
    g_installed = r;
}

}  // namespace engine
