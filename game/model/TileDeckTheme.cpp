/*
 * Holds a fixed table of tile looks and turns a row of it into colours, rectangles and paint
 * calls. A deck index comes from the live profile or from the stored one, and ForDeck range-checks
 * it before handing out a reference to its row. ApplyColors copies the row's face colours into a
 * tile theme, while the painting methods read the row directly and draw on the Painter they are
 * given. On a face, PaintUnderNumber has to run before the number is drawn, or a plate would cover
 * it. PlateRect supplies both the drawn plate and the area the number must fit, so the two agree.
 */
#include "game/model/TileDeckTheme.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Painter.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/ProfileOwner.h"
#include "game/profile/ProfileStore.h"

namespace okey {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using NS = TileDeckTheme::NumberStyle;
using BP = TileDeckTheme::BackPattern;

// Channels run from 0 to 255 and are not clamped; 51 becomes 0.2. Alpha is fixed at opaque.
constexpr Color Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

// clang-format off
const std::array<TileDeckTheme, TileDeckTheme::kCount> kDecks{{
    // name key       config  body              black            blue              red              yellow           joker
    {"Deck_Name_0", true,  Rgb(255, 255, 255), Rgb(33, 33, 33), Rgb(21, 101, 192), Rgb(198, 40, 40), Rgb(230, 150, 0), Rgb(46, 125, 50),
     NS::Classic,    BP::Plain,    Rgb(214, 200, 168), Rgb(170, 150, 112)},
    // Marble: cool grey-blue body, framed numbers, navy back with silver stripes.
    {"Deck_Name_1", false, Rgb(222, 232, 246), Rgb(20, 24, 32), Rgb(16, 84, 200), Rgb(200, 30, 60), Rgb(196, 116, 0), Rgb(90, 60, 170),
     NS::Framed,     BP::Stripes,  Rgb(40, 62, 112), Rgb(170, 190, 226)},
    // Jade: mint body, numbers on plates, green back with light dots.
    {"Deck_Name_2", false, Rgb(214, 244, 226), Rgb(28, 34, 30), Rgb(18, 90, 190), Rgb(196, 36, 36), Rgb(206, 128, 0), Rgb(150, 40, 120),
     NS::Plate,      BP::Dots,     Rgb(22, 110, 78), Rgb(176, 232, 200)},
    // Rose: warm pink body, underlined numbers, wine back with gold diamonds.
    {"Deck_Name_3", false, Rgb(255, 226, 226), Rgb(40, 26, 30), Rgb(30, 80, 190), Rgb(186, 20, 40), Rgb(200, 120, 0), Rgb(20, 120, 120),
     NS::Underlined, BP::Diamonds, Rgb(128, 30, 56), Rgb(238, 196, 110)},
    // Sand: golden body, shadowed numbers, brown back with a checker.
    {"Deck_Name_4", false, Rgb(250, 232, 186), Rgb(26, 22, 18), Rgb(14, 80, 170), Rgb(180, 30, 24), Rgb(196, 110, 0), Rgb(30, 100, 160),
     NS::Shadowed,   BP::Checks,   Rgb(120, 74, 36), Rgb(170, 118, 66)},
}};
// clang-format on

Color Shade(Color c, float f) {
    // Alpha is kept, so a factor below 1 darkens without making the colour see-through.
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// Line a-b cut to the rectangle (Liang-Barsky); false when nothing of it is inside.
bool ClipLine(Vec2& a, Vec2& b, Rect r) {
    // The part of the line still kept, as fractions of the way from a (0) to b (1).
    float t0 = 0, t1 = 1;
    const float dx = b.x - a.x, dy = b.y - a.y;
    // One entry per edge: left, right, top, bottom. A negative p means the line heads inward
    // across that edge; a negative q means a lies outside it.
    const std::array<float, 4> p{-dx, dx, -dy, dy};
    const std::array<float, 4> q{a.x - r.x, r.x + r.width - a.x, a.y - r.y, r.y + r.height - a.y};
    for (size_t i = 0; i < 4; ++i) {
        // Parallel to this edge, so there is no crossing to divide for: the line is either wholly
        // outside it or not limited by it.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        // The line leaves through one edge before it enters through another, so it misses the
        // rectangle; a and b are still untouched here.
        if (t0 > t1) return false;
    }
    // Held apart because b's new value must still be worked out from the old a.
    const Vec2 start{a.x + t0 * dx, a.y + t0 * dy};
    b = {a.x + t1 * dx, a.y + t1 * dy};
    a = start;
    return true;
}

}  // namespace

const TileDeckTheme& TileDeckTheme::ForDeck(int deckIndex) {
    // Checked before the cast below, which would turn a negative index into a huge one.
    if (deckIndex < 0 || deckIndex >= kCount) {
        engine::Log::Warn("tile deck {} does not exist; the classic deck is used", deckIndex);
        return kDecks[0];
    }
    return kDecks[static_cast<size_t>(deckIndex)];
}

int TileDeckTheme::ActiveDeckIndex(bool readDevice) {
    // A live profile wins whatever readDevice says. The index is passed on unchecked; ForDeck
    // deals with one out of range.
    if (const ProfileOwner* store = ProfileOwner::Inst()) return store->PlayerData().CurrentDeckIndex;
    if (!readDevice) return 0;
    // The live profile is loaded later in this frame; only peek, so that what the real load does
    // with the file (moving a damaged one aside, telling the player) still happens there.
    const std::optional<PlayerSaveData> stored =
        ProfileStore::FromSettings(engine::Platform::PersistentDataPath(), BuildSettings::Current())
            .PeekStored();
    return stored ? stored->CurrentDeckIndex : 0;
}

void TileDeckTheme::ApplyColors(TileConfiguration::TileTheme& theme) const {
    // Row 0's face colours therefore never reach a theme through here. The back colours are not
    // copied for any deck, as PaintBackPanel reads them from the row.
    if (UseConfigColors) return;
    theme.BodyColor = Body;
    theme.Black = Black;
    theme.Blue = Blue;
    theme.Red = Red;
    theme.Yellow = Yellow;
    theme.JokerColor = Joker;
}

Rect TileDeckTheme::PlateRect(Rect box, int number) {
    // Two digits get nearly the whole box, one digit about two thirds, centred. In a box 100 wide,
    // 12 gets a plate 96 wide starting 2 in, and 7 gets one 66 wide starting 17 in.
    const float plateW = number >= 10 ? box.width - 4 : box.width * 0.66f;
    return {box.x + (box.width - plateW) * 0.5f, box.y + 6, plateW, box.height - 8};
}

Rect TileDeckTheme::NumberArea(Rect box, int number) const {
    // Room left between the number and a frame's inner edge or a plate's edge.
    constexpr float kPadding = 4.0f;
    const Rect plate = PlateRect(box, number);
    switch (Number) {
        case NumberStyle::Framed: {
            // Gives 2 + 4 = 6 on each side: for number 12 in a 100 by 120 box the plate is 96 by
            // 112 and the area 84 by 100.
            const float in = kFrameWidth * 0.5f + kPadding;
            return {plate.x + in, plate.y + in, plate.width - 2 * in, plate.height - 2 * in};
        }
        case NumberStyle::Plate:
            return {plate.x + kPadding, plate.y + kPadding, plate.width - 2 * kPadding,
                    plate.height - 2 * kPadding};
        default: {
            // The face's width is worked out from the box, taking its left margin to be repeated
            // on the right. With x 10 and width 100 the face is 120, so the area is cut to 91.2
            // and centred in the box.
            const float width = std::min(box.width, (box.x * 2 + box.width) * 0.76f);
            return {box.x + (box.width - width) * 0.5f, box.y, width, box.height};
        }
    }
}

void TileDeckTheme::PaintUnderNumber(engine::Painter& p, Rect box, Color ink, int number) const {
    const Rect plate = PlateRect(box, number);
    switch (Number) {
        case NumberStyle::Framed:
            p.StrokeRoundedRect(plate, 10, kFrameWidth, ink);
            break;
        case NumberStyle::Plate:
            p.FillRoundedRect(plate, 12, Shade(ink, 0.92f));
            break;
        default:
            break;
    }
}

// Pass PaintUnderNumber the original ink, not this result: the plate is filled from it and would
// otherwise be as light as the number.
Color TileDeckTheme::NumberInk(Color ink) const {
    // On a plate the number is the body's light colour.
    return Number == NumberStyle::Plate ? Color{1.0f, 0.99f, 0.96f, 1.0f} : ink;
}

void TileDeckTheme::PaintOverNumber(engine::Painter& p, Rect box, Color ink) const {
    // The bar is centred (22% free on both sides) and starts 2 above the box's bottom, so it
    // reaches 5 below the box. The radius is half its height, which rounds the ends fully.
    if (Number == NumberStyle::Underlined)
        p.FillRoundedRect({box.x + box.width * 0.22f, box.y + box.height - 2, box.width * 0.56f, 7}, 3.5f,
                          ink);
}

void TileDeckTheme::PaintBackPanel(engine::Painter& p, Rect r) const {
    p.FillRoundedRect(r, 8, BackColor);
    // The pattern keeps 5 from the panel's edge. That margin also takes up the small overhang of
    // stripes, dots and diamonds beyond this inner rectangle.
    const Rect in{r.x + 5, r.y + 5, r.width - 10, r.height - 10};
    switch (Back) {
        case BackPattern::Plain:
            break;
        case BackPattern::Stripes:
            // Each stripe climbs at 45 degrees from the bottom edge, moving right by the full
            // height. Starting at minus the height fills the upper left corner too: for 100 by 60,
            // c runs from -60 to 96, and ClipLine trims what sticks out.
            for (float c = -in.height; c < in.width; c += 13) {
                Vec2 a{in.x + c, in.y + in.height}, b{in.x + c + in.height, in.y};
                if (ClipLine(a, b, in)) p.Line(a, b, 4.0f, BackAccent);
            }
            break;
        case BackPattern::Dots:
            for (float y = in.y + 7; y < in.y + in.height - 3; y += 14)
                for (float x = in.x + 7; x < in.x + in.width - 3; x += 14)
                    p.FillCircle({x, y}, 3.6f, BackAccent);
            break;
        case BackPattern::Diamonds:
            // Odd rows start 18 in instead of 9, half a step of 18, which staggers the diamonds.
            // The row counter is a float only because it shares y's declaration.
            for (float y = in.y + 10, row = 0; y < in.y + in.height - 6; y += 18, ++row)
                for (float x = in.x + (static_cast<int>(row) % 2 ? 18.0f : 9.0f); x < in.x + in.width - 6;
                     x += 18)
                    p.FillPolygon({{x, y - 8}, {x + 6, y}, {x, y + 8}, {x - 6, y}}, BackAccent);
            break;
        case BackPattern::Checks: {
            const float s = 12;
            for (int j = 0; in.y + static_cast<float>(j) * s < in.y + in.height; ++j)
                for (int i = 0; in.x + static_cast<float>(i) * s < in.x + in.width; ++i) {
                    // Skipped cells show the BackColor already filled in.
                    if ((i + j) % 2) continue;
                    const float x = in.x + static_cast<float>(i) * s, y = in.y + static_cast<float>(j) * s;
                    // The last column and row are cut at the edge: with an inner width of 100, the
                    // ninth cell starts at 96 and is 4 wide.
                    p.FillRect({x, y, std::min(s, in.x + in.width - x), std::min(s, in.y + in.height - y)},
                               BackAccent);
                }
            break;
        }
    }
    // Drawn last so that the border lies over the fill. The plain back has no pattern to carry the
    // accent, so its border does.
    p.StrokeRoundedRect(r, 8, 2.0f, Back == BackPattern::Plain ? BackAccent : Shade(BackColor, 0.7f));
}

}  // namespace okey
