// Rich text parsing and layout with the font metrics installed (here the estimating fallback, so
// the expectations are computed from Fonts::Get() rather than written as pixel constants).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Fonts.h"
#include "engine/ui/RichText.h"

namespace uitest {
namespace {

using namespace engine;
using Span = RichText::Span;

// Expected positions are built from the width that the installed font reports. The default of 20
// matches the base size the tests pass to Parse, so W("Max ") is the width of that text before a
// size tag applies.
float W(const std::string& s, int px = 20, bool bold = false) {
    return Fonts::Get().Measure(s, px, bold).x;
}
// The cast keeps expectations such as (LH() - 20) / 2 in floating point, so an odd difference
// doesn't lose its half.
float LH(int px = 20, bool bold = false) {
    return static_cast<float>(Fonts::Get().LineHeight(px, bold));
}

// One line per span: kind, text, size, bold, colour.
std::string Describe(const std::vector<Span>& spans) {
    std::string out;
    for (const Span& s : spans) {
        if (!out.empty()) out += " | ";
        switch (s.kind) {
            case Span::Kind::Text:
                out += "'" + s.text + "'";
                break;
            case Span::Kind::Icon:
                out += "icon" + std::to_string(s.icon);
                break;
            case Span::Kind::LineBreak:
                out += "br";
                break;
        }
        // The size follows icons and breaks as well as text, so a line break at the base size
        // reads "br 20". The cast drops any fraction.
        out += " " + std::to_string(static_cast<int>(s.size));
        if (s.bold) out += " b";
        // Colour is written only when the span carries its own. Channels are rounded, not
        // truncated, so the 80 in #FF8000 reads 128 even if the float product lands just under it.
        if (s.hasColor)
            out += " #" + std::to_string(std::lround(s.color.r * 255)) + "," +
                   std::to_string(std::lround(s.color.g * 255)) + "," +
                   std::to_string(std::lround(s.color.b * 255));
    }
    return out;
}

TEST(RichTextParse, TagsAndWhatIsLeftLiteral) {
    // The font is shared state, so each test installs the fallback itself and doesn't depend on
    // which test ran before.
    Fonts::Install(nullptr);
    struct Case {
        const char* in;
        const char* spans;
    };
    // Relative sizes work from the enclosing size, not the base: +10 on 20 gives 30, then 50% of
    // that gives 15. An unclosed tag holds to the end of the text. Neighbouring runs with the same
    // style come out as one span, as 'itu' shows.
    const Case cases[] = {
        {"plain", "'plain' 20"},
        {"<b>Al</b>i", "'Al' 20 b | 'i' 20"},
        {"<color=#FF8000>R</color>G", "'R' 20 #255,128,0 | 'G' 20"},
        {"<color=red><b>x</b></color>", "'x' 20 b #255,0,0"},
        {"<size=30>S</size>s", "'S' 30 | 's' 20"},
        {"<size=+10>a<size=50%>b</size></size>", "'a' 30 | 'b' 15"},
        {"<size=99999>big", "'big' 500"},  // absurd sizes are capped
        {"Min 500<sprite=0>", "'Min 500' 20 | icon0 20"},
        {"<sprite index=2>x", "icon2 20 | 'x' 20"},
        {"a\nb<br>c", "'a' 20 | br 20 | 'b' 20 | br 20 | 'c' 20"},
        // Not ours, malformed or unbalanced: shown as written.
        {"<unknown>x", "'<unknown>x' 20"},
        {"a < b > c", "'a < b > c' 20"},
        {"<color=#GG0000>x", "'<color=#GG0000>x' 20"},
        {"<sprite=x>", "'<sprite=x>' 20"},
        {"<b", "'<b' 20"},
        {"</b></color></size>x", "'x' 20"},
        {"<noparse><b></noparse>!", "'<b>!' 20"},
        {"<i>it</i><u>u</u>", "'itu' 20"},
    };
    for (const Case& k : cases) EXPECT_EQ(Describe(RichText::Parse(k.in, 20, false)), k.spans) << k.in;
    // Without rich text everything is literal.
    EXPECT_EQ(Describe(RichText::Parse("<b>x</b>", 20, false, false)), "'<b>x</b>' 20");
    // A name typed by the player stays literal inside rich text once escaped.
    const std::string name = "<b>Ali</noparse><size=200>";
    // The name holds a closing noparse tag followed by a size tag, so merely wrapping it in
    // noparse would end early and let size 200 through. The result must be a single span at size
    // 20, still bold from the outer tag.
    EXPECT_EQ(Describe(RichText::Parse("<b>" + RichText::Escape(name) + "</b>", 20, false)),
              "'" + name + "' 20 b");
}

TEST(RichTextLayout, InlineIconTakesATextHighSlotAndShiftsWhatFollows) {
    Fonts::Install(nullptr);
    RichText::Params p;
    p.boxWidth = 1000;
    p.boxHeight = 100;
    // Two aspects show that only the width follows the aspect: the slot is 20 by 20, then 40 wide
    // by 20 high.
    for (float aspect : {1.0f, 2.0f}) {
        SCOPED_TRACE(aspect);
        p.iconAspects = {aspect};
        const auto layout = RichText::Arrange(RichText::Parse("Max <sprite=0>1.000", 20, false), p);
        ASSERT_EQ(layout.pieces.size(), 3u);
        const auto& text = layout.pieces[0];
        const auto& icon = layout.pieces[1];
        const auto& after = layout.pieces[2];
        EXPECT_EQ(text.text, "Max ");
        EXPECT_EQ(icon.kind, RichText::Piece::Kind::Icon);
        EXPECT_EQ(icon.icon, 0);
        EXPECT_FLOAT_EQ(icon.x, W("Max "));
        EXPECT_FLOAT_EQ(icon.height, 20);
        EXPECT_FLOAT_EQ(icon.width, 20 * aspect);
        // Centred in the line box.
        EXPECT_FLOAT_EQ(icon.y, (LH() - 20) / 2);
        EXPECT_EQ(after.text, "1.000");
        EXPECT_FLOAT_EQ(after.x, W("Max ") + 20 * aspect);
        EXPECT_FLOAT_EQ(layout.width, W("Max ") + 20 * aspect + W("1.000"));
    }
    // An icon the text has not got takes no room.
    p.iconAspects = {};
    // With no aspect for sprite 0, its piece is dropped altogether and "130" starts at the left
    // edge.
    const auto none = RichText::Arrange(RichText::Parse("<sprite=0>130", 20, false), p);
    ASSERT_EQ(none.pieces.size(), 1u);
    EXPECT_FLOAT_EQ(none.pieces[0].x, 0);
    // The icon scales with the size in force and with the canvas scale.
    p.iconAspects = {1};
    p.scale = 1.5f;
    const auto big = RichText::Arrange(RichText::Parse("<size=40><sprite=0></size>", 20, false), p);
    ASSERT_EQ(big.pieces.size(), 1u);
    // Size 40 times scale 1.5 gives 60.
    EXPECT_FLOAT_EQ(big.pieces[0].height, 60);
}

// Pieces sit in one flat list and each line names a range of it. The texts are joined with nothing
// added, so the spaces compared are those the layout kept; an empty line gives an empty string.
std::vector<std::string> LineTexts(const RichText::Layout& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines) {
        std::string s;
        for (size_t i = line.firstPiece; i < line.firstPiece + line.pieceCount; ++i) s += l.pieces[i].text;
        out.push_back(s);
    }
    return out;
}

TEST(RichTextLayout, WrapsAtSpacesBreaksLongWordsAndAligns) {
    Fonts::Install(nullptr);
    RichText::Params p;
    p.boxHeight = 200;
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const float w5 = W("hello");
    // In the first case the box is one unit too narrow for "hello world", so "world" moves down
    // and shares its line with "foo". A box exactly as wide as "hello" still holds it, so the
    // limit is inclusive. The space at a wrap is dropped, while spaces inside a line stay. A word
    // with no space is cut after the last letter that fits.
    const Case cases[] = {
        {"hello world foo", w5 + W(" world") - 1, {"hello", "world foo"}},
        {"hello world foo", w5, {"hello", "world", "foo"}},
        {"hello   world", 10000, {"hello   world"}},
        {"abcdefghijkl", W("abcdefgh"), {"abcdefgh", "ijkl"}},
        {"a\n\nb", 10000, {"a", "", "b"}},
        {"<b>bold</b> and <color=#00FF00>green</color>", 10000, {"bold and green"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        p.boxWidth = k.width;
        const auto layout = RichText::Arrange(RichText::Parse(k.text, 20, false), p);
        EXPECT_EQ(LineTexts(layout), k.lines);
        // This also catches a wrapped space being counted in the line's width: "hello" in a box of
        // its own width would then exceed it. The margin absorbs float rounding.
        for (const auto& line : layout.lines) EXPECT_LE(line.width, k.width + 0.01f);
    }
    // Lines stack by line height; an empty line is as high as the text.
    p.boxWidth = 10000;
    const auto three = RichText::Arrange(RichText::Parse("a\n\nb", 20, false), p);
    ASSERT_EQ(three.lines.size(), 3u);
    EXPECT_FLOAT_EQ(three.lines[2].y, 2 * LH());
    EXPECT_FLOAT_EQ(three.height, 3 * LH());

    // Alignment: centred both ways, and right/bottom.
    p.boxWidth = 300;
    p.boxHeight = 100;
    p.hAlign = RichText::HAlign::Center;
    p.vAlign = RichText::VAlign::Middle;
    auto c = RichText::Arrange(RichText::Parse("Quit", 20, false), p);
    // Piece positions already include the alignment offset, measured from the box's top left
    // corner.
    EXPECT_FLOAT_EQ(c.pieces[0].x, (300 - W("Quit")) / 2);
    EXPECT_FLOAT_EQ(c.pieces[0].y, (100 - LH()) / 2);
    p.hAlign = RichText::HAlign::Right;
    p.vAlign = RichText::VAlign::Bottom;
    c = RichText::Arrange(RichText::Parse("Quit", 20, false), p);
    EXPECT_FLOAT_EQ(c.pieces[0].x, 300 - W("Quit"));
    EXPECT_FLOAT_EQ(c.pieces[0].y, 100 - LH());
    // Mixed sizes on one line sit on the line's bottom.
    p.hAlign = RichText::HAlign::Left;
    p.vAlign = RichText::VAlign::Top;
    c = RichText::Arrange(RichText::Parse("a<size=40>B</size>", 20, false), p);
    ASSERT_EQ(c.pieces.size(), 2u);
    EXPECT_FLOAT_EQ(c.lines[0].height, LH(40));
    // The tallest piece sets the line height, and the smaller one is pushed down by the difference
    // between the two line heights.
    EXPECT_FLOAT_EQ(c.pieces[0].y, LH(40) - LH(20));
    EXPECT_FLOAT_EQ(c.pieces[1].x, W("a"));
    // Nothing to show: no lines.
    EXPECT_TRUE(RichText::Arrange(RichText::Parse("", 20, false), p).lines.empty());
}

TEST(RichTextLayout, BestFitShrinksUntilTheTextFits) {
    Fonts::Install(nullptr);
    RichText::Params p;
    // Without wrapping, text that is too wide overflows instead of moving to another line, so
    // shrinking is the only way to fit.
    p.wrap = false;
    // The box is exactly as wide as the text at 16, so 20 overflows and the search between 20 and
    // 8 should stop at 16.
    p.boxWidth = W("abcdefghij", 16);
    p.boxHeight = 100;
    const auto spans = RichText::Parse("abcdefghij", 20, false);
    EXPECT_TRUE(RichText::Arrange(spans, p).overflows);
    float fitted = 0;
    const auto fit = RichText::ArrangeToFit(spans, p, 20, 8, &fitted);
    EXPECT_FALSE(fit.overflows);
    EXPECT_FLOAT_EQ(fitted, 16);
    // The pieces must carry the reduced size too, not just the reported value.
    EXPECT_EQ(fit.pieces[0].pixelSize, 16);
    // A box too small for the minimum keeps the minimum.
    p.boxWidth = 5;
    RichText::ArrangeToFit(spans, p, 20, 8, &fitted);
    EXPECT_FLOAT_EQ(fitted, 8);
}

}  // namespace
}  // namespace uitest
