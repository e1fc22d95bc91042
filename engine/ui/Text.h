#pragma once
// A UI text: UTF-8, laid out in its RectTransform's rectangle with word wrap, alignment, optional
// best-fit shrinking and the simple rich text of RichText.h. <sprite=N> shows icon N of the
// text's icon list (or, when it has none, of the default list: the gold coin at 0).
// Glyphs come from Fonts::Get().Render as white images tinted by the colour.
#include <string>
#include <vector>

#include "engine/core/FrameDemand.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

class Text : public Graphic {
  public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    explicit Text(std::string text = {}, float fontSize = 24, Color color = Color::White(),
                  Anchor alignment = Anchor::MiddleCenter);

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    float fontSize() const { return fontSize_; }  // canvas units
    void SetFontSize(float s);
    Anchor alignment() const { return alignment_; }
    void SetAlignment(Anchor a);
    bool bold() const { return bold_; }
    void SetBold(bool b);
    void SetWordWrap(bool w);
    bool richText() const { return rich_; }
    void SetRichText(bool r);
    // Shrinks the text (down to minSize) until it fits its rectangle.
    void SetBestFit(bool on, float minSize = 10);
    float lineSpacing() const { return lineSpacing_; }

    const std::vector<SpritePtr>& icons() const { return icons_; }
    void SetIcons(std::vector<SpritePtr> icons);
    // The icon list of texts that have none of their own.
    static void SetDefaultIcons(std::vector<SpritePtr> icons);
    static const std::vector<SpritePtr>& DefaultIcons();
    const std::vector<SpritePtr>& EffectiveIcons() const { return icons_.empty() ? DefaultIcons() : icons_; }

    // The layout in a box of the given pixel size at a canvas scale (cached between frames).
    const RichText::Layout& LayoutFor(Vec2 boxPixels, float pixelsPerUnit) const;
    // Width and height the text takes unwrapped, in canvas units.
    Vec2 PreferredSize() const;

    void DrawGraphic(const DrawContext& ctx) const override;

    // Where the last draw placed the text (the input field puts its caret by it).
    struct Placement {
        Rect pixelRect;
        float widgetScale = 1;
        float pixelsPerUnit = 1;
        bool valid = false;
    };
    const Placement& lastPlacement() const { return placement_; }

  private:
    void Invalidate() {
        cache_.valid = false;
        FrameDemand::Changed(gameObject());
    }
    template <typename T>
    static bool Assign(T& field, T value) {
        if (field == value) return false;
        field = value;
        return true;
    }
    std::vector<float> IconAspects() const;

    std::string text_;
    float fontSize_;
    Anchor alignment_;
    bool bold_ = false;
    bool wrap_ = true;
    bool rich_ = true;
    bool bestFit_ = false;
    float minSize_ = 10;
    float lineSpacing_ = 1;
    std::vector<SpritePtr> icons_;

    struct Cache {
        bool valid = false;
        Vec2 box;
        float pixelsPerUnit = 0;
        std::vector<float> aspects;
        RichText::Layout layout;
    };
    mutable Cache cache_;
    mutable Placement placement_;
};

}  // namespace engine
