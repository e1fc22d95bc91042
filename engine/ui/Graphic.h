#pragma once
// Base of the UI's visible widgets (UIImage, Text): a colour, whether the pointer can hit it, and
// the tint a Selectable puts on it for its hover / pressed / disabled look.
#include "engine/core/Component.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Math.h"

namespace engine {

class RenderDevice;

class Graphic : public Component {
  public:
    struct DrawContext {
        RenderDevice& device;
        Rect pixelRect;           // window pixels, after every scale above
        float alpha = 1;          // product of the transparency groups above
        float pixelsPerUnit = 1;  // window pixels per canvas unit (the canvas scale)
        float widgetScale = 1;    // product of the widget scales (transform localScale) down to here
    };

    Color color() const { return color_; }
    void SetColor(Color c) { FrameDemand::Set(color_, c, gameObject()); }
    // Whether the pointer stops at this graphic (images do by default, texts do not).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool r) { raycastTarget_ = r; }
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color c) { FrameDemand::Set(stateTint_, c, gameObject()); }

    // The colour drawn: own colour x state tint, alpha x group alpha.
    Color EffectiveColor(float groupAlpha) const {
        return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
                color_.a * stateTint_.a * groupAlpha};
    }

    virtual void DrawGraphic(const DrawContext& ctx) const = 0;

  protected:
    explicit Graphic(Color c, bool raycastTarget) : color_(c), raycastTarget_(raycastTarget) {}

  private:
    Color color_;
    bool raycastTarget_;
    Color stateTint_ = Color::White();
};

}  // namespace engine
