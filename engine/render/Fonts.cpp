#include "engine/render/Fonts.h"

#include <cmath>
#include <mutex>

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

// Hands every call to the installed rasteriser one at a time, so art can be painted on several
// threads at start-up while font libraries and their caches see a single caller.
class SerializedRasterizer final : public TextRasterizer {
  public:
    ImagePtr Render(const std::string& utf8, int pixelSize, bool bold) override {
        std::lock_guard lock(mutex_);
        return Target().Render(utf8, pixelSize, bold);
    }
    Vec2 Measure(const std::string& utf8, int pixelSize, bool bold) override {
        std::lock_guard lock(mutex_);
        return Target().Measure(utf8, pixelSize, bold);
    }
    int LineHeight(int pixelSize, bool bold) override {
        std::lock_guard lock(mutex_);
        return Target().LineHeight(pixelSize, bold);
    }

  private:
    static TextRasterizer& Target() { return g_installed ? *g_installed : Fallback(); }
    std::mutex mutex_;
};

}  // namespace

TextRasterizer& Fonts::Get() {
    static SerializedRasterizer serialized;
    return serialized;
}

void Fonts::Install(TextRasterizer* r) {
    g_installed = r;
}

TextRasterizer* Fonts::Installed() {
    return g_installed;
}

}  // namespace engine
