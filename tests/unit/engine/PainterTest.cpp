// Coverage of the procedural-art painter: areas and edges of the anti-aliased shapes, blending,
// text placement through the installed rasteriser, the fallback font metrics and the PNG writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "FakeRasterizer.h"
#include "engine/render/Fonts.h"
#include "engine/render/Painter.h"
#include "engine/render/PngWriter.h"

using namespace engine;

namespace {

// The tests paint onto small images and check the pixels against geometry worked out by hand.
// Summing alpha as fractions of a pixel turns an opaque shape into its area, so soft edges count
// for the part they cover. Painters live in an inner block, so they are gone before the image is
// read. Text tests depend on the globally installed rasteriser and therefore install the one they
// need first. The PNG test decodes the written file with its own small reader, so a mistake in the
// writer cannot cancel itself out.
double Coverage(const Image& img) {
    double sum = 0;
    for (const Rgba8& p : img.pixels()) sum += p.a / 255.0;
    return sum;
}

int PartialPixels(const Image& img) {
    int n = 0;
    for (const Rgba8& p : img.pixels()) n += (p.a > 0 && p.a < 255);
    return n;
}

constexpr float kPi = 3.14159265f;
const Color kWhite = Color::White();

TEST(PainterTest, ShapeAreasMatchGeometryAndEdgesAreSoft) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; they use only
        // their painter and namespace-scope constants.
        void (*paint)(Painter&);
        double area;
        double tolerance;  // relative
    };
    const Case cases[] = {
        {"circle r=20",
         [](Painter& p) {
             p.FillCircle({32, 32}, 20, kWhite);
         },
         kPi * 400, 0.01},
        {"ring r=20 w=4",
         [](Painter& p) {
             // The stroke is centred on the radius, from 18 to 22: pi * (484 - 324) = 160 pi, the
             // same as 2 pi * 20 * 4.
             p.StrokeCircle({32, 32}, 20, 4, kWhite);
         },
         2 * kPi * 20 * 4, 0.02},
        {"ellipse 24x12",
         [](Painter& p) {
             p.FillEllipse({32, 32}, {24, 12}, kWhite);
         },
         kPi * 24 * 12, 0.01},
        {"rounded rect 40x30 r=8",
         [](Painter& p) {
             // Each corner loses a square of side 8 minus a quarter disc. Together that is (4 -
             // pi) * 64, about 55, leaving about 1145 of 1200.
             p.FillRoundedRect({10, 10, 40, 30}, 8, kWhite);
         },
         40 * 30 - (4 - kPi) * 64, 0.01},
        {"gradient rounded rect",
         [](Painter& p) {
             // Both end colours are opaque, so the alpha sum is the same as for the plain fill.
             p.FillRoundedRectGradient({10, 10, 40, 30}, 8, kWhite, Color{1, 0, 0, 1});
         },
         40 * 30 - (4 - kPi) * 64, 0.01},
        {"rounded stroke",
         [](Painter& p) {
             // A width of 2 reaches one pixel to each side of the outline: 1344 - 1064 = 280.
             p.StrokeRoundedRect({10, 10, 40, 30}, 0, 2, kWhite);
         },
         // outer 42x32 minus inner 38x28
         42 * 32 - 38 * 28, 0.02},
        {"triangle",
         [](Painter& p) {
             p.FillPolygon({{4, 4}, {54, 4}, {4, 44}}, kWhite);
         },
         50 * 40 / 2.0, 0.01},
        {"concave L",
         [](Painter& p) {
             // Edges parallel to the axes are soft only off the pixel grid, hence the half-pixel
             // offsets. The area is a 30x10 bar plus a 10x30 leg, 600 in all.
             p.FillPolygon({{10.5f, 10.5f},
                            {40.5f, 10.5f},
                            {40.5f, 20.5f},
                            {20.5f, 20.5f},
                            {20.5f, 50.5f},
                            {10.5f, 50.5f}},
                           kWhite);
         },
         30 * 10 + 10 * 30, 0.01},
        {"line with round caps",
         [](Painter& p) {
             // The two caps are half discs of radius 3 and together add 9 pi, about 28, to the 240
             // of the body.
             p.Line({10, 30}, {50, 30}, 6, kWhite);
         },
         40 * 6 + kPi * 9, 0.02},
    };
    for (const Case& c : cases) {
        Image img(64, 64);
        {
            Painter p(img);
            c.paint(p);
        }
        EXPECT_NEAR(Coverage(img), c.area, c.area * c.tolerance) << c.name;
        EXPECT_GT(PartialPixels(img), 0) << c.name << ": edges should be anti-aliased";
    }
}

TEST(PainterTest, RectangleCoverageIsExactOnFractionalEdges) {
    Image img(6, 2);
    {
        Painter p(img);
        // Spans x from 1.5 to 3.5, so pixels 1 and 3 are half covered: 127.5 rounds to 128. Row 1
        // stays empty.
        p.FillRect({1.5f, 0, 2, 1}, kWhite);
    }
    EXPECT_EQ(img.at(0, 0).a, 0);
    EXPECT_EQ(img.at(1, 0).a, 128);
    EXPECT_EQ(img.at(2, 0).a, 255);
    EXPECT_EQ(img.at(3, 0).a, 128);
    EXPECT_EQ(img.at(4, 0).a, 0);
    EXPECT_EQ(img.at(2, 1).a, 0);
}

TEST(PainterTest, SelfOverlappingOutlineFillsByNonZeroWinding) {
    // A five-pointed star drawn in one stroke: its centre is wound twice and must be filled.
    std::vector<Vec2> star;
    // Steps of 144 degrees visit every second corner of a pentagon, starting at the top because y
    // grows downwards.
    for (int i = 0; i < 5; ++i) {
        const float a = (-90.0f + i * 144.0f) * kPi / 180.0f;
        star.push_back({32 + 28 * std::cos(a), 32 + 28 * std::sin(a)});
    }
    Image img(64, 64);
    {
        Painter p(img);
        p.FillPolygon(star, kWhite);
    }
    // This pixel lies in the inner pentagon, which an even-odd rule would leave empty.
    EXPECT_EQ(img.at(32, 34).a, 255);
    EXPECT_EQ(img.at(2, 2).a, 0);
}

TEST(PainterTest, BlendsOverWhatIsThereWithStraightAlpha) {
    Image img(2, 1);
    img.at(0, 0) = {0, 0, 255, 255};  // opaque blue
    {
        Painter p(img);
        p.FillRect({0, 0, 2, 1}, Color{1, 0, 0, 0.5f});
    }
    // Half of red and half of blue each give 127.5, rounded to 128, and the pixel stays opaque.
    EXPECT_EQ(img.at(0, 0), (Rgba8{128, 0, 128, 255}));
    // Over a transparent pixel the colour is kept as is; only alpha carries the half.
    EXPECT_EQ(img.at(1, 0), (Rgba8{255, 0, 0, 128}));

    Image grad(4, 10);
    {
        Painter p(grad);
        p.FillRoundedRectGradient({0, 0, 4, 10}, 0, Color{1, 1, 1, 1}, Color{0, 0, 0, 1});
    }
    // A linear ramp sampled mid-row gives about 242 in the first row and 13 in the last, so the
    // limits leave some slack.
    EXPECT_GT(grad.at(1, 0).r, 230);
    EXPECT_LT(grad.at(1, 9).r, 25);
    EXPECT_GT(grad.at(1, 4).r, grad.at(1, 5).r);
}

TEST(PainterTest, TextIsPlacedByAlignmentThroughTheInstalledRasterizer) {
    enginetest::FakeFonts fonts;
    struct Case {
        TextAlign align;
        int expectLeft;
    };
    // "abcd" at 10 px is 20 px wide in the fake font.
    for (Case c : {Case{TextAlign::Left, 30}, Case{TextAlign::Center, 20}, Case{TextAlign::Right, 10}}) {
        Image img(64, 32);
        float w = 0;
        {
            Painter p(img);
            // x = 30 is the left edge, the middle or the right edge of the text. With a width of 4
            // * 5 = 20, the block starts at 30, 20 or 10.
            w = p.Text("abcd", 30, 5, 10, Color{1, 0, 0, 1}, c.align);
        }
        EXPECT_EQ(w, 20);
        // The block fills 20 columns and rows 5 to 14. The checks take two opposite corners inside
        // it and the pixels just outside.
        EXPECT_EQ(img.at(c.expectLeft, 5).a, 255);
        EXPECT_EQ(img.at(c.expectLeft + 19, 14).a, 255);
        EXPECT_EQ(img.at(c.expectLeft - 1, 5).a, 0);
        EXPECT_EQ(img.at(c.expectLeft + 20, 5).a, 0);
        EXPECT_EQ(img.at(c.expectLeft, 15).a, 0);
        EXPECT_EQ(img.at(c.expectLeft + 5, 8), (Rgba8{255, 0, 0, 255}));  // white glyphs take the colour
    }
    Image img(40, 40);
    {
        Painter p(img);
        // Centring 10 pixels in 40 leaves 15 on each side, so pixels 15 to 24 are filled.
        p.TextCentered("ab", {0, 0, 40, 40}, 10, kWhite);  // 10x10 block in the middle
    }
    EXPECT_EQ(img.at(15, 15).a, 255);
    EXPECT_EQ(img.at(24, 24).a, 255);
    EXPECT_EQ(img.at(14, 15).a, 0);
    EXPECT_EQ(img.at(15, 25).a, 0);
}

TEST(PainterTest, FallbackFontMeasuresCodePointsAndDrawsNothing) {
    // Puts the fallback in place whatever ran before; Get must come after this call.
    Fonts::Install(nullptr);
    TextRasterizer& f = Fonts::Get();
    // "Şişli" is 7 bytes but 5 letters.
    EXPECT_EQ(f.Measure("Şişli", 20, false).x, f.Measure("abcde", 20, false).x);
    EXPECT_GT(f.Measure("abcde", 20, false).x, f.Measure("abc", 20, false).x);
    EXPECT_GE(f.LineHeight(20, false), 20);
    Image img(64, 32);
    float w = 0;
    {
        Painter p(img);
        w = p.Text("Şişli", 0, 0, 20, kWhite);
    }
    // The width is still returned when nothing is drawn, so layout based on it works without a
    // real font.
    EXPECT_EQ(w, f.Measure("Şişli", 20, false).x);
    EXPECT_EQ(Coverage(img), 0);
}

// Reads back what PngWriter wrote: chunk layout, CRCs, and the stored deflate blocks.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}
// The bitwise form of the CRC-32 that PNG uses: slow, but short enough to check by eye and free of
// tables.
uint32_t Crc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

TEST(PainterTest, PngWriterOutputDecodesToTheSamePixels) {
    // 200x120 RGBA is 96 KB of scanlines: more than one stored block.
    Image img(200, 120);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.at(x, y) = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y),
                            static_cast<uint8_t>(255 - x)};
    const std::string path = ::testing::TempDir() + "painter_png_test.png";
    ASSERT_TRUE(PngWriter::Write(img, path));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(f.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(f.begin(), f.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    std::vector<uint8_t> z;
    size_t at = 8;
    bool sawEnd = false;
    // A chunk has 12 bytes around its data: length, type and CRC, 4 each. The length is checked
    // against the file size before anything in the chunk is read.
    while (at + 12 <= f.size()) {
        const uint32_t len = Be32(f, at);
        const std::string type(f.begin() + static_cast<long>(at) + 4, f.begin() + static_cast<long>(at) + 8);
        ASSERT_LE(at + 12 + len, f.size());
        // The CRC covers the type and the data but not the length field, hence the start at +4 and
        // the size len + 4.
        EXPECT_EQ(Crc(&f[at + 4], len + 4), Be32(f, at + 8 + len)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(Be32(f, at + 8), 200u);
            EXPECT_EQ(Be32(f, at + 12), 120u);
        }
        // The compressed stream may be split over several IDAT chunks, so their data is joined
        // before decoding.
        if (type == "IDAT")
            z.insert(z.end(), f.begin() + static_cast<long>(at) + 8,
                     f.begin() + static_cast<long>(at + 8 + len));
        if (type == "IEND") sawEnd = true;
        at += 12 + len;
    }
    EXPECT_TRUE(sawEnd);
    std::vector<uint8_t> raw;
    // Skips the two-byte zlib header.
    size_t p = 2;
    for (bool final = false; !final;) {
        ASSERT_LT(p + 5, z.size());
        // Bit 0 marks the last block. Stored blocks are byte-aligned: one header byte, a two-byte
        // length with the low byte first, its complement, then the raw bytes.
        final = z[p] & 1;
        const size_t n = z[p + 1] | (z[p + 2] << 8);
        // A length that does not match its complement means the walk has lost its place in the
        // stream.
        EXPECT_EQ(n ^ 0xFFFF, static_cast<size_t>(z[p + 3] | (z[p + 4] << 8)));
        raw.insert(raw.end(), z.begin() + static_cast<long>(p + 5), z.begin() + static_cast<long>(p + 5 + n));
        p += 5 + n;
    }
    // Each row is one filter byte plus 800 bytes of pixels: 120 * 801 = 96120, more than the 65535
    // a single stored block can hold.
    ASSERT_EQ(raw.size(), static_cast<size_t>(120 * (200 * 4 + 1)));
    for (int y : {0, 57, 119}) {
        for (int x : {0, 99, 199}) {
            // Skips whole rows, then the row's filter byte, then four bytes per pixel: for x = 99,
            // y = 57 that is 45657 + 1 + 396 = 46054. Comparing the bytes directly works only for
            // rows stored unfiltered.
            const size_t o = static_cast<size_t>(y) * (200 * 4 + 1) + 1 + static_cast<size_t>(x) * 4;
            EXPECT_EQ((Rgba8{raw[o], raw[o + 1], raw[o + 2], raw[o + 3]}), img.at(x, y)) << x << "," << y;
        }
    }
    std::remove(path.c_str());
}

}  // namespace
