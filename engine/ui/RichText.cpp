/*
 * Turns tagged text into positioned glyph runs and icons in two stages. Parse walks the UTF-8 text
 * once, keeps the open tags in a ParseState and emits spans, each with its full style, so later
 * steps need no tag knowledge. Arrange cuts those spans into atoms, breaks them greedily into
 * lines, merges them into pieces and aligns the result in the box. ArrangeToFit repeats Arrange at
 * shrinking scales over the same spans. Atoms refer to spans by index, so the span vector must
 * stay unchanged during a layout.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/render/Fonts.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// Compared with the distance from '<' to '>', so a tag body may have at most 63 bytes; a longer
// one shows literally.
constexpr size_t kMaxTagLength = 64;
constexpr float kMinSize = 1.0f;
constexpr float kMaxSize = 500.0f;  // keeps a stray <size=99999> from making glyph images of absurd size

// The cast to unsigned char matters: std::tolower is undefined for negative values, which the
// bytes of non-ASCII UTF-8 can be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips one pair of matching quotes. The size test keeps a lone quote character from counting as
// both its own opening and closing.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Accepts plain digits only, with no sign or blanks. The limit of nine digits keeps n at 999999999
// or less, so the multiplication cannot overflow a 32-bit int.
std::optional<int> ParseInt(std::string_view v) {
    if (v.empty() || v.size() > 9) return std::nullopt;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a listed name in any case. All digits are checked
// first, so pair and single never see the -1 of HexDigit.
std::optional<Color> ParseColor(std::string_view v) {
    v = Unquote(v);
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        for (char c : v)
            if (HexDigit(c) < 0) return std::nullopt;
        auto pair = [&](size_t i) { return HexDigit(v[i]) * 16 + HexDigit(v[i + 1]); };
        // Times 17 doubles the digit, as in CSS: F gives 255 and 8 gives 136, so #F80 equals
        // #FF8800.
        auto single = [&](size_t i) { return HexDigit(v[i]) * 17; };
        if (v.size() == 3) return Color::Rgb(single(0), single(1), single(2));
        if (v.size() == 4) return Color::Rgb(single(0), single(1), single(2), single(3));
        if (v.size() == 6) return Color::Rgb(pair(0), pair(2), pair(4));
        if (v.size() == 8) return Color::Rgb(pair(0), pair(2), pair(4), pair(6));
        return std::nullopt;
    }
    const std::string name = Lower(v);
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"white", Color::White()},           {"black", Color::Black()},
        {"red", Color::Rgb(255, 0, 0)},      {"green", Color::Rgb(0, 255, 0)},
        {"blue", Color::Rgb(0, 0, 255)},     {"yellow", Color::Rgb(255, 255, 0)},
        {"orange", Color::Rgb(255, 128, 0)}, {"purple", Color::Rgb(160, 32, 240)},
    };
    for (const auto& n : kNames)
        if (name == n.name) return n.color;
    return std::nullopt;
}

// Reads the size tag's value against the size in force: N, +N, -N or N%.
std::optional<float> ParseSize(std::string_view v, float current) {
    // With 20 in force, "150%" gives 30, "-5" gives 15 and "+4" gives 24. "-30" would give -10 and
    // is clamped to kMinSize. A sign or percent mark without digits fails in ParseInt.
    v = Unquote(v);
    if (v.empty()) return std::nullopt;
    float result;
    if (v.back() == '%') {
        auto n = ParseInt(v.substr(0, v.size() - 1));
        if (!n) return std::nullopt;
        result = current * static_cast<float>(*n) / 100.0f;
    } else if (v.front() == '+' || v.front() == '-') {
        auto n = ParseInt(v.substr(1));
        if (!n) return std::nullopt;
        result = current + (v.front() == '+' ? 1.0f : -1.0f) * static_cast<float>(*n);
    } else {
        auto n = ParseInt(v);
        if (!n) return std::nullopt;
        result = static_cast<float>(*n);
    }
    return std::clamp(result, kMinSize, kMaxSize);
}

// The style in force while parsing. The bottom entries of sizes and colors are the base values and
// are never popped, so back() is valid once Parse has pushed them; AddChar and ApplyTag must not
// run before that.
struct ParseState {
    std::vector<RichText::Span> spans;
    std::vector<float> sizes;
    std::vector<Color> colors;
    int boldDepth = 0;
    bool baseBold = false;

    float size() const { return sizes.back(); }
    // Base weight and tags are kept apart, so a closing b tag cannot turn off the bold of a widget
    // that is bold by default.
    bool bold() const { return baseBold || boldDepth > 0; }

    void AddChar(char32_t cp) {
        // Dropping the carriage return makes a Windows line ending count as one break.
        if (cp == '\r') return;
        if (cp == '\n') {
            RichText::Span s;
            s.kind = RichText::Span::Kind::LineBreak;
            s.size = size();
            s.bold = bold();
            spans.push_back(std::move(s));
            return;
        }
        // Judged by stack depth and not by colour value, so an explicit white tag still overrides
        // the widget's colour.
        const bool hasColor = colors.size() > 1;
        const Color color = colors.back();
        // Starts a new span only when the style differs from the last text span. Ignored tags such
        // as i therefore do not split a run, and text after a closed and reopened tag of equal
        // style joins the same span.
        if (spans.empty() || spans.back().kind != RichText::Span::Kind::Text || spans.back().size != size() ||
            spans.back().bold != bold() || spans.back().hasColor != hasColor || spans.back().color != color) {
            RichText::Span s;
            s.size = size();
            s.bold = bold();
            s.hasColor = hasColor;
            s.color = color;
            spans.push_back(std::move(s));
        }
        // Tabs become spaces because Arrange recognises only ' ' as a place to break a line.
        Utf8::Append(spans.back().text, cp == '\t' ? U' ' : cp);
    }

    // Applies a tag; false when it is not one of ours (the text then shows literally).
    bool ApplyTag(std::string_view body) {
        // Splits at the first '='; without one, value stays empty. A tag with a bad value also
        // returns false and has changed nothing, so it stays visible as text.
        std::string_view name = body, value;
        if (auto eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            value = body.substr(eq + 1);
        }
        const std::string n = Lower(name);
        if (n == "b" && value.empty()) return ++boldDepth, true;
        // A closing tag without an opening one is swallowed; stopping at 0 keeps it from
        // cancelling a later opening tag.
        if (n == "/b") return boldDepth = std::max(0, boldDepth - 1), true;
        if (n == "i" || n == "/i" || n == "u" || n == "/u") return true;
        if (n == "br") return AddChar('\n'), true;
        if (n == "color") {
            auto c = ParseColor(value);
            if (!c) return false;
            colors.push_back(*c);
            return true;
        }
        if (n == "/color") {
            if (colors.size() > 1) colors.pop_back();
            return true;
        }
        if (n == "size") {
            // Relative sizes build on the innermost open size, so 50% inside 50% of a base of 40
            // gives 10.
            auto s = ParseSize(value, size());
            if (!s) return false;
            sizes.push_back(*s);
            return true;
        }
        if (n == "/size") {
            if (sizes.size() > 1) sizes.pop_back();
            return true;
        }
        std::optional<int> icon;
        // The split at '=' leaves "sprite index" as the name in the longer form, with its inner
        // space. ParseInt refuses signs, so a parsed icon index is never negative, but it may lie
        // beyond the icon list; Arrange deals with that.
        if (n == "sprite") icon = ParseInt(Unquote(value));
        if (n == "sprite index") icon = ParseInt(Unquote(value));
        if (icon) {
            RichText::Span s;
            s.kind = RichText::Span::Kind::Icon;
            s.size = size();
            s.bold = bold();
            s.icon = *icon;
            spans.push_back(std::move(s));
            return true;
        }
        return false;
    }
};

}  // namespace

// Rounds to whole pixels, so 15 units at scale 1.5 (22.5) become 23. A tiny scale can give 0,
// which the measuring code treats as taking no room.
int RichText::PixelSize(float size, float scale) {
    return std::max(0, static_cast<int>(std::lround(size * scale)));
}

// Each '<' is either consumed as a whole tag or added as one ordinary character, after which
// scanning goes on right behind it. Nothing is rejected: malformed markup ends up as visible text.
std::vector<RichText::Span> RichText::Parse(std::string_view text, float baseSize, bool baseBold, bool rich) {
    ParseState st;
    st.sizes.push_back(std::clamp(baseSize, kMinSize, kMaxSize));
    st.colors.push_back(Color::White());
    st.baseBold = baseBold;
    constexpr std::string_view kNoParseEnd = "</noparse>";
    bool noParse = false;
    for (size_t i = 0; i < text.size();) {
        if (rich && text[i] == '<') {
            if (noParse) {
                // Inside noparse only the exact closing tag, in any case, is recognised; other
                // tags are plain characters. Without a closing tag the literal mode lasts to the
                // end of the text.
                if (Lower(text.substr(i, kNoParseEnd.size())) == kNoParseEnd) {
                    noParse = false;
                    i += kNoParseEnd.size();
                    continue;
                }
            } else {
                const size_t close = text.find('>', i + 1);
                const size_t nextOpen = text.find('<', i + 1);
                // A '<' before the next '>' means this one opens no tag: in "a < b <b>c" the first
                // '<' is literal and the second starts a tag. When no further '<' exists, nextOpen
                // is npos, the largest size_t, and the test still passes.
                if (close != std::string_view::npos && close - i <= kMaxTagLength && nextOpen > close) {
                    const std::string_view body = text.substr(i + 1, close - i - 1);
                    if (Lower(body) == "noparse") {
                        noParse = true;
                        i = close + 1;
                        continue;
                    }
                    if (st.ApplyTag(body)) {
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Next moves i past the code point it reads; this is what advances the loop for ordinary
        // text.
        st.AddChar(Utf8::Next(text, i));
    }
    // The explicit move is needed because spans is a member of a local object, which a return
    // statement would otherwise copy.
    return std::move(st.spans);
}

// Only '<' can start a tag, so wrapping that one character is enough. In "<noparse><</noparse>"
// the inner '<' does not match the closing tag and is added as text. The result must go through
// Parse with rich true, otherwise the wrappers show.
std::string RichText::Escape(std::string_view plain) {
    std::string out;
    out.reserve(plain.size());
    for (char c : plain) {
        if (c == '<')
            out += "<noparse><</noparse>";
        else
            out += c;
    }
    return out;
}

namespace {

// The unit of line breaking: a word fragment of one style, a run of spaces, an icon or a break.
struct Atom {
    enum class Kind { Word, Space, Icon, Break };
    Kind kind;
    // Index into the span vector given to Arrange; style and size are looked up there instead of
    // being copied into each atom.
    size_t span;
    std::string text;
    float width = 0;
};

struct Metrics {
    TextRasterizer& fonts = Fonts::Get();
    // Size 0 and empty text are answered here without asking the rasterizer.
    float Width(const std::string& s, int px, bool bold) const {
        return px <= 0 || s.empty() ? 0.0f : fonts.Measure(s, px, bold).x;
    }
    float LineHeight(int px, bool bold) const {
        return px <= 0 ? 0.0f : static_cast<float>(fonts.LineHeight(px, bold));
    }
};

}  // namespace

RichText::Layout RichText::Arrange(const std::vector<Span>& spans, const Params& p) {
    Metrics m;
    auto px = [&](const Span& s) { return PixelSize(s.size, p.scale); };
    auto iconSize = [&](const Span& s) -> Vec2 {
        // An icon stands in a slot as high as the text's font size, as wide as its aspect asks.
        const float h = static_cast<float>(px(s));
        // An icon without a listed aspect gets width 0. At 20 pixels, an aspect of 1.5 gives a
        // slot of 30 x 20.
        const float aspect = s.icon >= 0 && static_cast<size_t>(s.icon) < p.iconAspects.size()
                                 ? p.iconAspects[static_cast<size_t>(s.icon)]
                                 : 0.0f;
        return {h * aspect, h};
    };

    // 1. Atoms.
    std::vector<Atom> atoms;
    for (size_t si = 0; si < spans.size(); ++si) {
        const Span& s = spans[si];
        if (s.kind == Span::Kind::LineBreak) {
            atoms.push_back({Atom::Kind::Break, si, {}, 0});
            continue;
        }
        if (s.kind == Span::Kind::Icon) {
            const Vec2 sz = iconSize(s);
            // Icons without width are dropped here, so they neither leave an empty piece nor
            // affect wrapping or line height.
            if (sz.x > 0) atoms.push_back({Atom::Kind::Icon, si, {}, sz.x});
            continue;
        }
        size_t i = 0;
        while (i < s.text.size()) {
            // Cuts the text into alternating runs of spaces and non-spaces. Comparing bytes is
            // fine in UTF-8, since no byte of a multi-byte character equals a space.
            const bool space = s.text[i] == ' ';
            size_t j = i;
            while (j < s.text.size() && (s.text[j] == ' ') == space) ++j;
            Atom a{space ? Atom::Kind::Space : Atom::Kind::Word, si, s.text.substr(i, j - i), 0};
            a.width = m.Width(a.text, px(s), s.bold);
            atoms.push_back(std::move(a));
            i = j;
        }
    }

    // 2. Greedy line breaking over words (runs of word and icon atoms with no space between).
    std::vector<std::vector<Atom>> lines(1);
    std::vector<size_t> lineSpan(1, 0);  // the span that gives an empty line its height
    float lineW = 0;
    // Spaces wait here until a word follows on the same line. A wrap or a hard break discards
    // them, so lines have no trailing spaces and a wrapped line does not start with any.
    std::vector<Atom> pendingSpaces;
    float pendingW = 0;
    const bool wrap = p.wrap && p.boxWidth > 0;
    // The small slack keeps rounding in the summed widths from wrapping a word that fits exactly.
    const float limit = p.boxWidth + 0.01f;
    // The span passed in only matters if the new line stays empty, when it decides the line's
    // height.
    auto newLine = [&](size_t span) {
        lines.emplace_back();
        lineSpan.push_back(span);
        lineW = 0;
        pendingSpaces.clear();
        pendingW = 0;
    };
    auto place = [&](Atom a) {
        lineW += a.width;
        lines.back().push_back(std::move(a));
    };
    auto flushSpaces = [&] {
        for (auto& s : pendingSpaces) place(std::move(s));
        pendingSpaces.clear();
        pendingW = 0;
    };
    // Places a word too long for any line, breaking it between code points.
    auto placeLong = [&](std::vector<Atom>& word) {
        // Atoms of one word may have different styles, so each is split with its own font,
        // continuing where the one before ended.
        for (Atom& a : word) {
            if (a.kind == Atom::Kind::Icon) {
                if (!lines.back().empty() && lineW + a.width > limit) newLine(a.span);
                place(std::move(a));
                continue;
            }
            const Span& s = spans[a.span];
            std::string rest = a.text;
            // Each round places the whole rest, places a prefix, or opens a fresh line and tries
            // again. If each code point is 20 wide and the box 50, a word of five is split 2, 2,
            // 1.
            while (!rest.empty()) {
                const float restW = m.Width(rest, px(s), s.bold);
                if (lineW + restW <= limit) {
                    place({Atom::Kind::Word, a.span, rest, restW});
                    break;
                }
                size_t fit = 0, fitBytes = 0;
                float fitW = 0;
                for (size_t bytes = 0; bytes < rest.size();) {
                    Utf8::Next(rest, bytes);
                    // Measures the whole prefix from its start instead of adding up single widths,
                    // so the stored width is that of the text as placed.
                    const float w = m.Width(rest.substr(0, bytes), px(s), s.bold);
                    if (lineW + w > limit) break;
                    ++fit;
                    fitBytes = bytes;
                    fitW = w;
                }
                // Nothing fits behind what is already on the line, so the same rest is retried on
                // an empty one. There the branch below places at least one code point, which keeps
                // the loop from running forever.
                if (fit == 0) {
                    if (!lines.back().empty()) {
                        newLine(a.span);
                        continue;
                    }
                    // Not even one code point fits: place one anyway so the text always advances.
                    size_t one = 0;
                    Utf8::Next(rest, one);
                    fitBytes = one;
                    fitW = m.Width(rest.substr(0, one), px(s), s.bold);
                }
                place({Atom::Kind::Word, a.span, rest.substr(0, fitBytes), fitW});
                rest.erase(0, fitBytes);
                // A new line is opened only while text remains, so the next atom can follow on the
                // line where this one ends.
                if (!rest.empty()) newLine(a.span);
            }
        }
    };

    // Each atom is moved from once, and i only goes forward, so atoms must not be read again after
    // this loop.
    for (size_t i = 0; i < atoms.size();) {
        Atom& a = atoms[i];
        if (a.kind == Atom::Kind::Break) {
            newLine(a.span);
            ++i;
            continue;
        }
        if (a.kind == Atom::Kind::Space) {
            pendingW += a.width;
            pendingSpaces.push_back(std::move(a));
            ++i;
            continue;
        }
        std::vector<Atom> word;
        float wordW = 0;
        // Gathers neighbouring word and icon atoms across spans, so a style change or icon inside
        // a word is no place to break.
        while (i < atoms.size() && (atoms[i].kind == Atom::Kind::Word || atoms[i].kind == Atom::Kind::Icon)) {
            wordW += atoms[i].width;
            word.push_back(std::move(atoms[i]));
            ++i;
        }
        // In a box 100 wide, a line at 60 with a pending space of 5 takes a word of 35 but not one
        // of 40; that one starts a new line and the space is dropped. An empty line never wraps
        // here, since a new line would offer no more room.
        if (wrap && !lines.back().empty() && lineW + pendingW + wordW > limit) newLine(word.front().span);
        // Must come after the wrap decision, which either cleared the pending spaces or left them
        // to be placed before the word. On a fresh line after a hard break this keeps leading
        // spaces as an indent.
        flushSpaces();
        if (wrap && lineW + wordW > limit)
            placeLong(word);
        else
            for (Atom& w : word) place(std::move(w));
    }
    // Spaces at the very end stay out of the line (they would only skew the alignment).

    // 3. Pieces: consecutive text atoms of one style merge into one run of glyphs.
    Layout out;
    float y = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        // A text without any content at all has no lines.
        if (lines.size() == 1 && lines[0].empty() && spans.empty()) break;
        Line line;
        line.firstPiece = out.pieces.size();
        float x = 0;
        float height = 0;
        for (size_t k = 0; k < lines[li].size(); ++k) {
            Atom& a = lines[li][k];
            const Span& s = spans[a.span];
            Piece piece;
            piece.pixelSize = px(s);
            piece.bold = s.bold;
            piece.hasColor = s.hasColor;
            piece.color = s.color;
            piece.line = static_cast<int>(li);
            // An icon also counts with the line height of its font size, so a line holding only
            // icons is as high as a line of text.
            const float lh = m.LineHeight(piece.pixelSize, s.bold) * p.lineSpacing;
            height = std::max(height, lh);
            if (a.kind == Atom::Kind::Icon) {
                const Vec2 sz = iconSize(s);
                piece.kind = Piece::Kind::Icon;
                piece.icon = s.icon;
                piece.x = x;
                piece.width = sz.x;
                piece.height = sz.y;
                x += sz.x;
                out.pieces.push_back(std::move(piece));
                continue;
            }
            piece.text = std::move(a.text);
            // Words and spaces of the same span are joined again, with k moving past those taken.
            // Icons, and atoms of another span, start a new piece.
            while (k + 1 < lines[li].size() && lines[li][k + 1].kind != Atom::Kind::Icon &&
                   lines[li][k + 1].span == a.span) {
                piece.text += lines[li][++k].text;
            }
            piece.kind = Piece::Kind::Glyphs;
            piece.x = x;
            // Measured again on the joined text; this width, and not the sum used for breaking,
            // positions the following pieces and sets the line width.
            piece.width = m.Width(piece.text, piece.pixelSize, piece.bold);
            piece.height = lh;
            x += piece.width;
            out.pieces.push_back(std::move(piece));
        }
        if (lines[li].empty()) {
            // An empty line (two breaks in a row) is as high as the text at the break.
            const Span& s = spans[lineSpan[li]];
            height = m.LineHeight(px(s), s.bold) * p.lineSpacing;
        }
        line.pieceCount = out.pieces.size() - line.firstPiece;
        line.width = x;
        line.height = height;
        line.y = y;
        y += height;
        out.width = std::max(out.width, x);
        out.lines.push_back(line);
    }
    out.height = y;

    // 4. Alignment inside the box; pieces of smaller text sit on the line's bottom.
    float top = 0;
    // A block taller than the box gets a negative top: 120 in a box of 100 starts at -10 for
    // Middle, sticking out equally at both ends.
    if (p.vAlign == VAlign::Middle) top = (p.boxHeight - out.height) / 2;
    if (p.vAlign == VAlign::Bottom) top = p.boxHeight - out.height;
    for (Line& line : out.lines) {
        if (p.hAlign == HAlign::Center) line.x = (p.boxWidth - line.width) / 2;
        if (p.hAlign == HAlign::Right) line.x = p.boxWidth - line.width;
        line.y += top;
        // Piece x was relative to its line until now; line.y must already include top, since the
        // piece's y is derived from it.
        for (size_t k = line.firstPiece; k < line.firstPiece + line.pieceCount; ++k) {
            Piece& piece = out.pieces[k];
            piece.x += line.x;
            if (piece.kind == Piece::Kind::Icon) {
                const float lh = m.LineHeight(piece.pixelSize, piece.bold) * p.lineSpacing;
                piece.y = line.y + line.height - lh + (lh - piece.height) / 2;
            } else {
                piece.y = line.y + line.height - piece.height;
            }
        }
    }
    // Tests the effective wrap flag: a box without width turns wrapping off, and any text wider
    // than the slack then counts as overflowing.
    out.overflows = out.height > p.boxHeight + 0.01f || (!wrap && out.width > p.boxWidth + 0.01f);
    return out;
}

RichText::Layout RichText::ArrangeToFit(const std::vector<Span>& spans, const Params& params, float baseSize,
                                        float minSize, float* fittedSize) {
    // The spans must have been parsed at this same baseSize, which must not be 0 because the scale
    // is divided by it. A minSize above baseSize is lowered to it, leaving a single attempt.
    minSize = std::max(kMinSize, std::min(minSize, baseSize));
    Layout layout;
    float size = baseSize;
    for (;; size -= 1.0f) {
        // Makes the last step land exactly on minSize: from 20 down to 17.5 the sizes tried are
        // 20, 19, 18 and 17.5.
        if (size < minSize) size = minSize;
        Params p = params;
        // Shrinks through the scale, so the spans need no new parse. A run of size 40 in text of
        // base 20 is drawn as 30 when size reaches 15.
        p.scale = params.scale * size / baseSize;
        layout = Arrange(spans, p);
        if (!layout.overflows || size <= minSize) break;
    }
    if (fittedSize) *fittedSize = size;
    return layout;
}

}  // namespace engine
