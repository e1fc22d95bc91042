#pragma once
// Rich text of the UI: parsing of the simple tag set and line layout. Both are pure functions of
// their inputs and the installed font metrics (Fonts::Get()), so layout is testable without a window.
//
// Tags: <b>…</b>, <color=#RRGGBB>…</color> (also #RGB, #RRGGBBAA and a few names), <size=N>…</size>
// (N in font units; +N, -N and N% are relative), <sprite=N> (icon N of the text's icon list, drawn
// inline at text height), <br>, and <noparse>…</noparse> for literal text. <i> and <u> are accepted
// and ignored. Anything else that looks like a tag is shown as it is written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class RichText {
  public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    // One styled run of parsed text, an inline icon, or a line break.
    struct Span {
        enum class Kind { Text, Icon, LineBreak };
        Kind kind = Kind::Text;
        std::string text;  // Text: UTF-8, no line breaks
        float size = 0;    // font size in layout units
        bool bold = false;
        bool hasColor = false;  // a <color> tag is in force; otherwise the widget's colour applies
        Color color;
        int icon = -1;  // Icon: index into the icon list
    };

    // Parses text at a base size and weight. With rich false the text is taken literally (only
    // '\n' breaks lines).
    static std::vector<Span> Parse(std::string_view text, float baseSize, bool baseBold, bool rich = true);
    // Makes arbitrary text (a player's name) show literally inside rich text.
    static std::string Escape(std::string_view plain);

    struct Params {
        float boxWidth = 0;   // pixels; with wrap, lines break to fit it
        float boxHeight = 0;  // pixels; used for vertical alignment and the fit test
        float scale = 1;      // pixels per font unit
        bool wrap = true;
        HAlign hAlign = HAlign::Left;
        VAlign vAlign = VAlign::Top;
        float lineSpacing = 1;
        std::vector<float> iconAspects;  // width / height of each icon; icons not listed take no room
    };

    // A positioned run: glyphs of one style or one icon. Pixels, relative to the box's top-left, y down.
    struct Piece {
        enum class Kind { Glyphs, Icon };
        Kind kind = Kind::Glyphs;
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        bool hasColor = false;
        Color color;
        int icon = -1;
        float x = 0, y = 0, width = 0, height = 0;
        int line = 0;
    };
    struct Line {
        float x = 0, y = 0, width = 0, height = 0;
        size_t firstPiece = 0, pieceCount = 0;
    };
    struct Layout {
        std::vector<Piece> pieces;
        std::vector<Line> lines;
        float width = 0, height = 0;  // of the text block
        // True when the block is taller than the box, or (without wrap) wider.
        bool overflows = false;
    };

    static Layout Arrange(const std::vector<Span>& spans, const Params& params);
    // Best fit: tries the base size, then one font unit smaller at a time down to minSize, and
    // returns the first layout that fits (or the one at minSize). Sizes of <size> runs shrink in
    // proportion. fittedSize receives the base size used.
    static Layout ArrangeToFit(const std::vector<Span>& spans, const Params& params, float baseSize,
                               float minSize, float* fittedSize = nullptr);

    static int PixelSize(float size, float scale);
};

}  // namespace engine
