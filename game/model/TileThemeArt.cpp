/*
 * Paints the game's table art in memory and wraps each picture as a sprite. PaintTheme is the main
 * path: it applies the deck's colours, paints one shared body, lets worker threads copy that body
 * and draw a face, the joker or the back on it, then registers the results on the calling thread
 * and stores their handles in the theme. The workers share the theme, deck and body for reading
 * and each writes its own result slot. Numbers are drawn with a font when one can render,
 * otherwise with built-in stroked digits. The other pieces are independent pictures with fixed
 * sizes and colours that the caller must register.
 */
#include "game/model/TileThemeArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Parallel.h"
#include "engine/render/Fonts.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "game/model/SpriteRegistry.h"

namespace okey {

using engine::Color;
using engine::Painter;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kW = static_cast<float>(TileThemeArt::kFaceWidth);
constexpr float kH = static_cast<float>(TileThemeArt::kFaceHeight);
// Faces are drawn at 200 pixels per world unit; the tile renderers draw them at the tile's size.
constexpr float kPixelsPerUnit = 200.0f;

// Multiplies channel by channel, alpha included, so a white opaque tint leaves a colour unchanged
// and a darker tint can only darken it.
Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Scales brightness but keeps alpha. Nothing is clamped, so a factor above 1 can push a channel
// past 1.
Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The ivory body every face and back shares, tinted by the theme's body colour.
void PaintBody(Painter& p, Color bodyTint) {
    // The tint reaches only the gradient; the edge shadow and the outline keep fixed colours in
    // every theme.
    const Color ivoryTop = Mul(Color::Rgb(255, 251, 238), bodyTint);
    const Color ivoryBottom = Mul(Color::Rgb(240, 228, 200), bodyTint);
    // Must be painted before the body, which covers most of it. The shadow ends at y = 3 + 157 =
    // 160 and the body at 1 + 155 = 156, so a 4-pixel strip stays visible along the bottom and
    // gives the tile its thickness.
    p.FillRoundedRect({1, 3, kW - 2, kH - 3}, 12, Color::Rgb(120, 100, 70, 150));  // edge shadow
    p.FillRoundedRectGradient({1, 1, kW - 2, kH - 5}, 12, ivoryTop, ivoryBottom);
    p.StrokeRoundedRect({1, 1, kW - 2, kH - 5}, 12, 2.0f, Color::Rgb(150, 128, 92));
}

// Tests by rendering one bold digit: a null or empty picture means text would not appear, and
// callers then draw shapes instead.
bool FontsDraw() {
    const engine::ImagePtr probe = engine::Fonts::Get().Render("8", 40, true);
    return probe && !probe->empty();
}

// Stroked digits for when no font rasteriser is installed: polylines on a unit box (x right,
// y down), drawn with round-capped thick lines.
using Stroke = std::vector<Vec2>;
// Indexed by the digit itself; each entry holds one or more polylines of at least two points. The
// table is a function-local static, so C++ builds it once even when several painting threads
// arrive together, and afterwards it is only read.
const std::array<std::vector<Stroke>, 10>& DigitStrokes() {
    static const std::array<std::vector<Stroke>, 10> strokes = {{
        {{{0.5f, 0},
          {0.9f, 0.15f},
          {1, 0.5f},
          {0.9f, 0.85f},
          {0.5f, 1},
          {0.1f, 0.85f},
          {0, 0.5f},
          {0.1f, 0.15f},
          {0.5f, 0}}},
        {{{0.2f, 0.2f}, {0.55f, 0}, {0.55f, 1}}, {{0.2f, 1}, {0.9f, 1}}},
        {{{0.05f, 0.22f},
          {0.3f, 0.02f},
          {0.7f, 0.02f},
          {0.95f, 0.25f},
          {0.9f, 0.48f},
          {0.05f, 1},
          {0.98f, 1}}},
        {{{0.05f, 0.12f}, {0.35f, 0}, {0.8f, 0.05f}, {0.92f, 0.25f}, {0.75f, 0.45f}, {0.4f, 0.48f}},
         {{0.75f, 0.5f}, {0.97f, 0.72f}, {0.85f, 0.95f}, {0.45f, 1}, {0.05f, 0.88f}}},
        {{{0.72f, 1}, {0.72f, 0}, {0.02f, 0.7f}, {1, 0.7f}}},
        {{{0.9f, 0},
          {0.15f, 0},
          {0.08f, 0.45f},
          {0.5f, 0.38f},
          {0.92f, 0.55f},
          {0.92f, 0.85f},
          {0.5f, 1},
          {0.05f, 0.9f}}},
        {{{0.85f, 0.05f},
          {0.4f, 0.05f},
          {0.08f, 0.45f},
          {0.05f, 0.8f},
          {0.35f, 1},
          {0.75f, 1},
          {0.95f, 0.78f},
          {0.85f, 0.52f},
          {0.5f, 0.45f},
          {0.1f, 0.6f}}},
        {{{0.02f, 0}, {0.98f, 0}, {0.35f, 1}}},
        {{{0.5f, 0.47f},
          {0.15f, 0.35f},
          {0.15f, 0.1f},
          {0.5f, 0},
          {0.85f, 0.1f},
          {0.85f, 0.35f},
          {0.5f, 0.47f},
          {0.05f, 0.65f},
          {0.1f, 0.92f},
          {0.5f, 1},
          {0.9f, 0.92f},
          {0.95f, 0.65f},
          {0.5f, 0.47f}}},
        {{{0.9f, 0.4f},
          {0.5f, 0.55f},
          {0.15f, 0.45f},
          {0.05f, 0.2f},
          {0.3f, 0},
          {0.7f, 0},
          {0.95f, 0.2f},
          {0.92f, 0.55f},
          {0.6f, 0.95f},
          {0.15f, 0.95f}}},
    }};
    return strokes;
}

// Splits the box evenly among the decimal digits, with a gap of 12% of the box width between them.
// For 13 in a box 70 wide, the gap is 8.4, each digit is (70 - 8.4) / 2 = 30.8 wide, and the 3
// starts 39.2 from the left. A single digit has no gap and fills the box. Number must not be
// negative, as a minus sign would give an index outside the digit table.
void StrokedNumber(Painter& p, int number, Rect box, float width, Color c) {
    const std::string text = std::to_string(number);
    const float gap = box.width * 0.12f;
    const float digitW =
        (box.width - gap * static_cast<float>(text.size() - 1)) / static_cast<float>(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const int d = text[i] - '0';
        const float x0 = box.x + static_cast<float>(i) * (digitW + gap);
        for (const Stroke& s : DigitStrokes()[static_cast<size_t>(d)]) {
            for (size_t k = 1; k < s.size(); ++k) {
                const Vec2 a{x0 + s[k - 1].x * digitW, box.y + s[k - 1].y * box.height};
                const Vec2 b{x0 + s[k].x * digitW, box.y + s[k].y * box.height};
                p.Line(a, b, width, c);
                // A disc as wide as the line closes the notch where two segments meet at an angle
                // and rounds the end of the stroke.
                p.FillCircle(b, width * 0.5f, c);
            }
            // The loop puts discs on segment ends only, so the first point gets its own here.
            p.FillCircle({x0 + s[0].x * digitW, box.y + s[0].y * box.height}, width * 0.5f, c);
        }
    }
}

// The small colour mark: Black circle, Blue triangle, Red square, Yellow diamond.
void PaintColorMark(Painter& p, TileEColor color, Vec2 c, float r, Color fill) {
    // There is no default case: a value outside these four colours paints no mark. Since y grows
    // downward, subtracting from c.y moves a point up, which makes the triangle point upward.
    switch (color) {
        case TileEColor::Black:
            p.FillCircle(c, r, fill);
            break;
        case TileEColor::Blue:
            p.FillPolygon(
                {{c.x, c.y - r * 1.1f}, {c.x + r * 1.1f, c.y + r * 0.8f}, {c.x - r * 1.1f, c.y + r * 0.8f}},
                fill);
            break;
        case TileEColor::Red:
            p.FillRect({c.x - r * 0.85f, c.y - r * 0.85f, r * 1.7f, r * 1.7f}, fill);
            break;
        case TileEColor::Yellow:
            p.FillPolygon({{c.x, c.y - r * 1.2f}, {c.x + r, c.y}, {c.x, c.y + r * 1.2f}, {c.x - r, c.y}},
                          fill);
            break;
    }
}

// Returns points * 2 corners, alternating outer and inner radius, starting at the top because
// -pi/2 points up when y grows downward. With 5 points there are 10 corners, 36 degrees apart.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a =
            -engine::math::kPi / 2 + static_cast<float>(i) * engine::math::kPi / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return out;
}

// A new picture with the body painted on: a copy of body when one is given (the same pixels as
// painting it again, at a fraction of the cost), otherwise painted here.
engine::ImagePtr WithBody(const TileConfiguration::TileTheme& theme, const engine::Image* body) {
    auto image = std::make_shared<engine::Image>(TileThemeArt::kFaceWidth, TileThemeArt::kFaceHeight);
    // A body of another size is ignored and the body is painted afresh, so the result keeps the
    // face size. The caller must have painted the given body with the same BodyColor; that is not
    // checked.
    if (body && body->width() == image->width() && body->height() == image->height()) {
        image->pixels() = body->pixels();
    } else {
        Painter p(*image);
        PaintBody(p, theme.BodyColor);
    }
    return image;
}

// The pixels per unit set the sprite's natural size: a 100 x 160 face at the default 200 comes out
// 0.5 x 0.8 world units.
engine::SpritePtr Finish(engine::ImagePtr image, const std::string& name, float ppu = kPixelsPerUnit) {
    return engine::MakeSprite(std::move(image), ppu, {0.5f, 0.5f}, name);
}

}  // namespace

int TileThemeArt::NumberFontSize(const std::string& text, int largest, float width) {
    // Steps down one pixel at a time and stops at 8 even if the text is still too wide, so very
    // narrow areas can overflow. A largest of 8 or less is returned without measuring.
    int size = largest;
    while (size > 8 && engine::Fonts::Get().Measure(text, size, true).x > width) --size;
    return size;
}

engine::SpritePtr TileThemeArt::PaintFace(const TileConfiguration::TileTheme& theme, int number,
                                          TileEColor color, const TileDeckTheme& deck,
                                          const engine::Image* body) {
    auto image = WithBody(theme, body);
    {
        // The painting order matters, since later layers cover earlier ones: the deck's decoration
        // under the number, the shadow, the number, the decoration over it, then the colour mark.
        Painter p(*image);
        const Color ink = theme.GetColor(color);
        const Rect numberBox = TileThemeArt::kNumberBox;
        deck.PaintUnderNumber(p, numberBox, ink, number);
        const Color numberInk = deck.NumberInk(ink);
        const bool shadowed = deck.Number == TileDeckTheme::NumberStyle::Shadowed;
        const Color shadow = Color::Rgb(60, 40, 20, 110);
        // The number's ink stays inside the deck's area for it (a frame's inside, a plate, or
        // three quarters of the face): a wide number is drawn smaller.
        const Rect area = deck.NumberArea(numberBox, number);
        // Takes its horizontal extent from the deck's area but its vertical one from the number
        // box, so font-drawn numbers are centred at the same height whatever area the deck gives.
        const Rect centred{area.x, numberBox.y, area.width, numberBox.height};
        // A shadow falls 3 pixels right of and below the number and must stay inside too.
        constexpr float kShadowOffset = 3.0f;
        // Twice the offset, because the number is centred: giving up 6 pixels of width leaves 3 on
        // each side, and the shadow uses the 3 on the right.
        const float shadowRoom = shadowed ? 2 * kShadowOffset : 0.0f;
        if (FontsDraw()) {
            const std::string text = std::to_string(number);
            // Two-digit numbers start from a smaller size, 68 instead of 88, and either shrinks
            // further if the area demands it.
            const int size = NumberFontSize(text, number >= 10 ? 68 : 88, area.width - shadowRoom);
            if (shadowed)
                p.TextCentered(
                    text,
                    {centred.x + kShadowOffset, centred.y + kShadowOffset, centred.width, centred.height},
                    size, shadow, true);
            p.TextCentered(text, centred, size, numberInk, true);
        } else {
            constexpr float kStroke = 11.0f;
            // For a shadowed 12 in an area 88 wide, 88 - 11 - 6 = 71 is available, so the
            // preferred 70 stands; a narrower area squeezes the digits instead.
            const float w = std::min(number >= 10 ? 70.0f : 42.0f, area.width - kStroke - shadowRoom);
            // The strokes' round ends reach half a stroke beyond the digits' box.
            const float h = std::min(72.0f, area.height - kStroke - shadowRoom);
            const float x = area.x + (area.width - w) * 0.5f;
            // Lifts a shadowed number by half the offset so that number and shadow together are
            // centred. With an area 92 high and h = 72, y is (92 - 72 - 3) / 2 = 8.5 below the
            // area's top.
            const float y = area.y + (area.height - h - (shadowed ? kShadowOffset : 0.0f)) * 0.5f;
            if (shadowed)
                StrokedNumber(p, number, {x + kShadowOffset, y + kShadowOffset, w, h}, kStroke, shadow);
            StrokedNumber(p, number, {x, y, w, h}, kStroke, numberInk);
        }
        deck.PaintOverNumber(p, numberBox, ink);
        // Centred at y = 124, the mark stays clear of the number box, which ends at 102; even the
        // tallest shape, the diamond, reaches up only 14.4 pixels.
        PaintColorMark(p, color, {kW * 0.5f, 124}, 12, ink);
    }
    return Finish(image, "tile " + std::to_string(static_cast<int>(color)) + "-" + std::to_string(number));
}

engine::SpritePtr TileThemeArt::PaintJoker(const TileConfiguration::TileTheme& theme,
                                           const engine::Image* body) {
    auto image = WithBody(theme, body);
    {
        Painter p(*image);
        // The ground takes the theme's joker colour, while the star, frame and lettering have
        // fixed colours.
        const Color ink = theme.JokerColor;
        // A framed star on a green ground: nothing like a number face.
        p.FillRoundedRect({10, 12, kW - 20, kH - 30}, 10, Shade(ink, 1.0f));
        p.StrokeRoundedRect({15, 17, kW - 30, kH - 40}, 7, 2.5f, Color::Rgb(255, 236, 150));
        p.FillPolygon(StarPoints({kW * 0.5f, 62}, 32, 13, 5), Color::Rgb(255, 214, 64));
        if (FontsDraw()) {
            p.TextCentered("JOKER", {10, 100, kW - 20, 28}, 20, Color::White(), true);
        } else {
            // Without a font, three white dots at x = 32, 50 and 68 take the place of the word.
            for (int i = 0; i < 3; ++i)
                p.FillCircle({kW * 0.5f + static_cast<float>(i - 1) * 18.0f, 114}, 5, Color::White());
        }
    }
    return Finish(image, "joker");
}

engine::SpritePtr TileThemeArt::PaintBack(const TileConfiguration::TileTheme& theme,
                                          const TileDeckTheme& deck, const engine::Image* body) {
    auto image = WithBody(theme, body);
    {
        Painter p(*image);
        // An inset panel in the deck's pattern: a face-down tile shows no number and no mark.
        deck.PaintBackPanel(p, {12, 12, kW - 24, kH - 29});
    }
    return Finish(image, "tile back");
}

engine::SpritePtr TileThemeArt::PaintPuttableMarker() {
    auto image = std::make_shared<engine::Image>(48, 48);
    {
        // The green disc is 3 pixels smaller in radius than the white one beneath, which leaves a
        // white ring around the badge.
        Painter p(*image);
        p.FillCircle({24, 24}, 22, Color::Rgb(255, 255, 255));
        p.FillCircle({24, 24}, 19, Color::Rgb(46, 160, 67));
        // An upward arrow: "can go up onto the table".
        p.FillPolygon({{24, 9}, {36, 23}, {29, 23}, {29, 37}, {19, 37}, {19, 23}, {12, 23}}, Color::White());
    }
    return Finish(image, "puttable marker", 200.0f);
}

engine::SpritePtr TileThemeArt::PaintPenaltyMarker() {
    // The casts drop fractions: 100 x 160 at 1.12 gives 112 x 179. Drawn at the same pixels per
    // unit as a face, this leaves a margin of 6 pixels at the sides and 9.5 above and below.
    const int w = static_cast<int>(kFaceWidth * kPenaltyMarkScale);
    const int h = static_cast<int>(kFaceHeight * kPenaltyMarkScale);
    auto image = std::make_shared<engine::Image>(w, h);
    {
        Painter p(*image);
        // The inside of the frame must stay transparent, or the mark would hide the tile it lies
        // on.
        p.Clear(Color::Clear());
        const Color red = Color::Rgb(224, 36, 28);
        // The frame lies just outside the tile's edge, so the face stays whole.
        p.StrokeRoundedRect({3, 3, w - 6.0f, h - 6.0f}, 14, 9, red);
        // A "!" badge over the top-left corner.
        const Vec2 c{22, 22};
        p.FillCircle(c, 20, Color::White());
        p.FillCircle(c, 17, red);
        p.FillRoundedRect({c.x - 3.5f, c.y - 12, 7, 15}, 3, Color::White());
        p.FillCircle({c.x, c.y + 9}, 3.8f, Color::White());
    }
    return Finish(image, "penalty marker", kPixelsPerUnit);
}

void TileThemeArt::PaintTheme(TileConfiguration::TileTheme& theme, const TileDeckTheme& deck) {
    // Has to come first: the shared body and the pictures read their colours from the theme that
    // this call changes.
    deck.ApplyColors(theme);
    // 52 faces, the joker and the back, painted on several threads (each picture is independent)
    // and then registered in a fixed order, so the handles are the same on every run.
    constexpr int kFaces = 4 * 13;
    // Sized in advance so each worker assigns its own element and the vector never grows while
    // threads use it. Slots 0-51 are faces, 52 is the joker and 53 the back.
    std::vector<engine::SpritePtr> painted(kFaces + 2);
    const TileConfiguration::TileTheme& look = theme;
    // Every picture starts from the same body, painted once.
    engine::Image body(kFaceWidth, kFaceHeight);
    {
        Painter p(body);
        PaintBody(p, theme.BodyColor);
    }
    // The index encodes colour and number: i = 30 gives colour 30 / 13 = 2 and number 30 % 13 + 1
    // = 5. The registration loop reverses this with 2 * 13 + 5 - 1 = 30.
    engine::ParallelFor(kFaces + 2, [&](int i) {
        if (i < kFaces)
            painted[static_cast<size_t>(i)] =
                PaintFace(look, i % 13 + 1, static_cast<TileEColor>(i / 13), deck, &body);
        else if (i == kFaces)
            painted[static_cast<size_t>(i)] = PaintJoker(look, &body);
        else
            painted[static_cast<size_t>(i)] = PaintBack(look, deck, &body);
    });
    // This order must match the numeric values of TileEColor, because the workers cast the same
    // index to that enum; a mismatch would file faces under the wrong colour.
    std::array<std::vector<SpriteHandle>*, 4> lists{&theme.BlackSprites, &theme.BlueSprites,
                                                    &theme.RedSprites, &theme.YellowSprites};
    for (int c = 0; c < 4; ++c) {
        // Emptying the list first means that painting a theme again replaces its handles, and
        // number n stays at position n - 1.
        lists[static_cast<size_t>(c)]->clear();
        for (int n = 1; n <= 13; ++n)
            lists[static_cast<size_t>(c)]->push_back(
                SpriteRegistry::Add(std::move(painted[static_cast<size_t>(c * 13 + n - 1)])));
    }
    theme.JokerSprite = SpriteRegistry::Add(std::move(painted[kFaces]));
    theme.BlankSprite = SpriteRegistry::Add(std::move(painted[kFaces + 1]));
}

// 880 x 156 pixels at 80 per unit make a rack 11 units wide and 1.95 high. The ledges are 70
// pixels apart, or 0.875 units, so changing the picture's size or density moves them relative to
// anything placed on the rack.
engine::SpritePtr TileThemeArt::PaintRack() {
    auto image = std::make_shared<engine::Image>(880, 156);
    {
        Painter p(*image);
        p.FillRoundedRectGradient({0, 0, 880, 156}, 18, Color::Rgb(150, 96, 52), Color::Rgb(104, 62, 30));
        p.StrokeRoundedRect({2, 2, 876, 152}, 16, 3, Color::Rgb(70, 40, 18));
        // The two ledges the rows of tiles stand on.
        p.FillRect({14, 74, 852, 6}, Color::Rgb(80, 46, 20));
        p.FillRect({14, 144, 852, 6}, Color::Rgb(80, 46, 20));
    }
    return Finish(image, "rack", 80.0f);
}

// Both states share one size and outline rectangle and differ only in colours and line width, so
// swapping them does not shift the slot.
engine::SpritePtr TileThemeArt::PaintPileSlot(bool highlighted) {
    auto image = std::make_shared<engine::Image>(80, 105);
    {
        Painter p(*image);
        p.FillRoundedRect({2, 2, 76, 101}, 10,
                          highlighted ? Color::Rgb(255, 230, 120, 90) : Color::Rgb(0, 0, 0, 45));
        p.StrokeRoundedRect({2, 2, 76, 101}, 10, highlighted ? 4.0f : 2.0f,
                            highlighted ? Color::Rgb(255, 215, 64) : Color::Rgb(230, 230, 210, 150));
    }
    return Finish(image, highlighted ? "pile (highlighted)" : "pile", 100.0f);
}

engine::SpritePtr TileThemeArt::PaintPutPile(bool highlighted) {
    auto image = std::make_shared<engine::Image>(130, 130);
    {
        Painter p(*image);
        p.FillRoundedRect({3, 3, 124, 124}, 16,
                          highlighted ? Color::Rgb(120, 220, 140, 110) : Color::Rgb(0, 0, 0, 50));
        p.StrokeRoundedRect({3, 3, 124, 124}, 16, highlighted ? 5.0f : 3.0f,
                            highlighted ? Color::Rgb(120, 240, 150) : Color::Rgb(200, 235, 200, 170));
        const Color arrow = highlighted ? Color::Rgb(200, 255, 210) : Color::Rgb(200, 235, 200, 170);
        // The arrow is symmetric about x = 65, the middle of the 130-pixel picture.
        p.FillPolygon({{65, 22}, {95, 58}, {76, 58}, {76, 100}, {54, 100}, {54, 58}, {35, 58}}, arrow);
    }
    return Finish(image, highlighted ? "put pile (highlighted)" : "put pile", 100.0f);
}

// At 40 pixels per unit the cloth covers 11.2 x 5.8 units.
engine::SpritePtr TileThemeArt::PaintCloth() {
    auto image = std::make_shared<engine::Image>(448, 232);
    {
        Painter p(*image);
        p.FillRoundedRectGradient({0, 0, 448, 232}, 14, Color::Rgb(28, 110, 70), Color::Rgb(18, 86, 54));
        p.StrokeRoundedRect({3, 3, 442, 226}, 12, 3, Color::Rgb(214, 180, 90, 200));
    }
    return Finish(image, "table cloth", 40.0f);
}

engine::SpritePtr TileThemeArt::PaintHighlighter() {
    auto image = std::make_shared<engine::Image>(118, 183);
    {
        Painter p(*image);
        // The low alpha keeps whatever lies under the highlight visible.
        p.FillRoundedRect({2, 2, 114, 179}, 14, Color::Rgb(255, 230, 120, 70));
        p.StrokeRoundedRect({2, 2, 114, 179}, 14, 4, Color::Rgb(255, 215, 64, 220));
    }
    return Finish(image, "row highlighter", 100.0f);
}

// Fully transparent, so it shows nothing by itself. 16 pixels at 16 per unit make it exactly one
// unit square, so its scale equals its size in world units.
engine::SpritePtr TileThemeArt::PaintTableBody() {
    auto image = std::make_shared<engine::Image>(16, 16, engine::Rgba8{0, 0, 0, 0});
    return Finish(image, "table body", 16.0f);
}

}  // namespace okey
