/*
 * Lays out a string and draws it piece by piece, as rendered glyph images and inline icons.
 * Setters only store a value and, if it differs, mark the cached layout stale and request a frame;
 * the parsing and line breaking wait until LayoutFor is next called, normally from DrawGraphic.
 * The layout is made in pixels at the canvas scale, and the widget's own scale is applied to the
 * finished pieces while drawing.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/FrameDemand.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

// One list shared by all texts, constructed on first use so that it does not depend on the
// initialisation order of other statics.
std::vector<SpritePtr>& DefaultIconList() {
    static std::vector<SpritePtr> icons;
    return icons;
}

RichText::HAlign HAlignOf(Text::Anchor a) {
    switch (a) {
        case Text::Anchor::UpperLeft:
        case Text::Anchor::MiddleLeft:
        case Text::Anchor::LowerLeft:
            return RichText::HAlign::Left;
        case Text::Anchor::UpperCenter:
        case Text::Anchor::MiddleCenter:
        case Text::Anchor::LowerCenter:
            return RichText::HAlign::Center;
        default:
            return RichText::HAlign::Right;
    }
}

RichText::VAlign VAlignOf(Text::Anchor a) {
    switch (a) {
        case Text::Anchor::UpperLeft:
        case Text::Anchor::UpperCenter:
        case Text::Anchor::UpperRight:
            return RichText::VAlign::Top;
        case Text::Anchor::MiddleLeft:
        case Text::Anchor::MiddleCenter:
        case Text::Anchor::MiddleRight:
            return RichText::VAlign::Middle;
        default:
            return RichText::VAlign::Bottom;
    }
}

}  // namespace

Text::Text(std::string text, float fontSize, Color color, Anchor alignment)
    : Graphic(color, false),
      text_(std::move(text)),
      fontSize_(fontSize > 0 ? fontSize : 1),
      alignment_(alignment) {}

void Text::SetText(std::string t) {
    // Setting the same text repeatedly, for instance every frame, keeps the layout and requests no
    // redraw.
    if (t == text_) return;
    text_ = std::move(t);
    Invalidate();
}

void Text::SetFontSize(float s) {
    if (Assign(fontSize_, s > 0 ? s : 1)) Invalidate();
}

void Text::SetAlignment(Anchor a) {
    if (Assign(alignment_, a)) Invalidate();
}

void Text::SetBold(bool b) {
    if (Assign(bold_, b)) Invalidate();
}

void Text::SetWordWrap(bool w) {
    if (Assign(wrap_, w)) Invalidate();
}

void Text::SetRichText(bool r) {
    if (Assign(rich_, r)) Invalidate();
}

void Text::SetBestFit(bool on, float minSize) {
    // The first result is kept in a variable so that both fields are written; joining the two
    // calls with || would skip the second whenever the first reported a change.
    const bool a = Assign(bestFit_, on);
    if (Assign(minSize_, minSize > 0 ? minSize : 1) || a) Invalidate();
}

void Text::SetIcons(std::vector<SpritePtr> icons) {
    if (icons == icons_) return;
    icons_ = std::move(icons);
    Invalidate();
}

void Text::SetDefaultIcons(std::vector<SpritePtr> icons) {
    DefaultIconList() = std::move(icons);
}

const std::vector<SpritePtr>& Text::DefaultIcons() {
    return DefaultIconList();
}

std::vector<float> Text::IconAspects() const {
    std::vector<float> aspects;
    for (const SpritePtr& s : EffectiveIcons()) {
        const Image* img = s && s->image() ? s->image().get() : nullptr;
        // A missing or zero-height icon still adds an entry, with aspect 0, so that later icons
        // keep their index N for the sprite tag. A 32 by 16 icon gives 2.
        aspects.push_back(img && img->height() > 0
                              ? static_cast<float>(img->width()) / static_cast<float>(img->height())
                              : 0.0f);
    }
    return aspects;
}

const RichText::Layout& Text::LayoutFor(Vec2 box, float pixelsPerUnit) const {
    std::vector<float> aspects = IconAspects();
    // Aspects are compared on each call because SetDefaultIcons can replace the shared list
    // without invalidating any text. Text, font size, alignment and the other settings are not
    // part of this key, so whatever changes them must call Invalidate. The returned reference
    // points into the cache, and a later call with another box or scale overwrites it.
    if (cache_.valid && cache_.box == box && cache_.pixelsPerUnit == pixelsPerUnit &&
        cache_.aspects == aspects)
        return cache_.layout;
    RichText::Params p;
    p.boxWidth = box.x;
    p.boxHeight = box.y;
    p.scale = pixelsPerUnit;
    p.wrap = wrap_;
    p.hAlign = HAlignOf(alignment_);
    p.vAlign = VAlignOf(alignment_);
    p.lineSpacing = lineSpacing_;
    p.iconAspects = aspects;
    const auto spans = RichText::Parse(text_, fontSize_, bold_, rich_);
    cache_.layout =
        bestFit_ ? RichText::ArrangeToFit(spans, p, fontSize_, minSize_) : RichText::Arrange(spans, p);
    cache_.box = box;
    cache_.pixelsPerUnit = pixelsPerUnit;
    cache_.aspects = std::move(aspects);
    cache_.valid = true;
    return cache_.layout;
}

Vec2 Text::PreferredSize() const {
    RichText::Params p;
    // With scale left at 1, the pixels of the layout equal canvas units. Best fit is not
    // considered, so the result is the size at the full font size.
    p.wrap = false;
    p.lineSpacing = lineSpacing_;
    p.iconAspects = IconAspects();
    const auto layout = RichText::Arrange(RichText::Parse(text_, fontSize_, bold_, rich_), p);
    return {layout.width, layout.height};
}

void Text::DrawGraphic(const DrawContext& ctx) const {
    const float ws = ctx.widgetScale;
    // Recorded before the early returns, so an empty or fully transparent text still has a
    // placement for the caret. It is marked invalid when the scale is near zero, where the
    // divisions by ws below would also break down.
    placement_ = {ctx.pixelRect, ws, ctx.pixelsPerUnit, ws > 1e-4f};
    if (ws <= 1e-4f || text_.empty()) return;
    const Color base = EffectiveColor(ctx.alpha);
    if (base.a <= 0) return;
    // Layout at the canvas scale only; widget scales (tweens) scale the drawn glyphs, so a text
    // being animated is not re-rasterised at every size.
    const RichText::Layout& layout =
        LayoutFor({ctx.pixelRect.width / ws, ctx.pixelRect.height / ws}, ctx.pixelsPerUnit);
    const auto& icons = EffectiveIcons();
    TextRasterizer& fonts = Fonts::Get();
    // Only at widget scale 1 are positions rounded to whole pixels, which keeps glyphs sharp;
    // during a scale animation rounding would make the pieces jump.
    const bool snap = std::fabs(ws - 1.0f) < 1e-4f;
    for (const RichText::Piece& piece : layout.pieces) {
        // Piece positions are relative to the box's top-left and unscaled: with ws 1.5, a piece at
        // x 40 is drawn 60 pixels from the left edge.
        Vec2 pos{ctx.pixelRect.x + piece.x * ws, ctx.pixelRect.y + piece.y * ws};
        if (snap) pos = {std::round(pos.x), std::round(pos.y)};
        if (piece.kind == RichText::Piece::Kind::Icon) {
            // The index comes from the text itself, so it may name an icon that is not in the
            // list; such a piece is skipped. The negative test must come before the cast to
            // size_t.
            if (piece.icon < 0 || static_cast<size_t>(piece.icon) >= icons.size()) continue;
            const SpritePtr& s = icons[static_cast<size_t>(piece.icon)];
            if (!s || !s->image() || s->image()->empty()) continue;
            const Vec2 size{piece.width * ws, piece.height * ws};
            // The image is placed by its centre, hence half the size is added to the top-left
            // corner. Icons keep their own colours and take only the opacity of the text.
            ctx.device.DrawImage(*s->image(), {}, pos + size / 2, size, 0, Color{1, 1, 1, base.a});
            continue;
        }
        if (piece.pixelSize <= 0) continue;
        const ImagePtr img = fonts.Render(piece.text, piece.pixelSize, piece.bold);
        if (!img || img->empty()) continue;
        // The size comes from the rendered image rather than from the piece, so the glyphs are not
        // stretched to the measured width.
        const Vec2 size{static_cast<float>(img->width()) * ws, static_cast<float>(img->height()) * ws};
        // A colour tag replaces the widget's colour but not its opacity: a tag alpha of 0.5 in a
        // text faded to 0.5 draws at 0.25, so tagged runs fade along with the rest.
        const Color c = piece.hasColor
                            ? Color{piece.color.r, piece.color.g, piece.color.b, piece.color.a * base.a}
                            : base;
        ctx.device.DrawImage(*img, {}, pos + size / 2, size, 0, c);
    }
}

}  // namespace engine
