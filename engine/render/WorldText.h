#pragma once
// Text placed in the world: a line (or lines split at '\n') drawn at its object's position, turned
// and scaled with it. `size` is the font size in world units; the world renderer rasterises the
// text at the pixel size that size has on screen, so it stays crisp at any zoom. Alignment is
// horizontal about the object's position; the text block is centred on it vertically.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Math.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

class WorldText : public Component {
  public:
    WorldText() = default;
    WorldText(std::string text, float size, Color color = Color::White(), TextAlign align = TextAlign::Center,
              int sortingOrder = 0)
        : text_(std::move(text)), size_(size), color_(color), align_(align), order_(sortingOrder) {}

    const std::string& text() const { return text_; }
    void SetText(std::string t) { FrameDemand::Set(text_, std::move(t), gameObject()); }
    float size() const { return size_; }  // font size in world units
    void SetSize(float s) { FrameDemand::Set(size_, s, gameObject()); }
    Color color() const { return color_; }
    void SetColor(Color c) { FrameDemand::Set(color_, c, gameObject()); }
    TextAlign alignment() const { return align_; }
    void SetAlignment(TextAlign a) { FrameDemand::Set(align_, a, gameObject()); }
    bool bold() const { return bold_; }
    void SetBold(bool b) { FrameDemand::Set(bold_, b, gameObject()); }
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int o) { order_ = o; }
    int sortingLayer() const { return layer_; }
    void SetSortingLayer(int l) { layer_ = l; }

    // Draw order, by the same rule as SpriteRenderer (an enclosing SortingGroup draws it as a unit).
    DrawKey ComputeDrawKey() const;

  private:
    std::string text_;
    float size_ = 0.5f;
    Color color_ = Color::White();
    TextAlign align_ = TextAlign::Center;
    bool bold_ = false;
    int order_ = 0;
    int layer_ = 0;
};

}  // namespace engine
