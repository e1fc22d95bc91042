#pragma once
// Draws a frame as a still part and a top part drawn over it (the objects drawn on top, such as
// a dragged tile). While the still part stands still and something is on top, the still part is
// drawn once into the device's layer and later frames copy the layer and draw only the top: a
// tile dragged over the table costs a copy of the frame and the tile, not the table, the racks,
// the panels and the texts again. The layer is built only from a still part that was drawn the
// same way the frame before (so the device's per-image caches are as a full redraw would find
// them), and it is let go as soon as nothing is on top. A frame drawn this way is the same, pixel
// for pixel, as drawing both parts in full.
#include <functional>

namespace engine {

class RenderDevice;

class LayerCache {
  public:
    using Pass = std::function<void(RenderDevice&)>;
    // stillChanged: the still part differs from the one of the last frame drawn (or nobody knows).
    // hasTop: the top part may draw something.
    void Draw(RenderDevice& device, bool stillChanged, bool hasTop, const Pass& still, const Pass& top);
    // The layer no longer shows the still part (a frame drawn some other way).
    void Reset() { valid_ = false; }
    // Whether the last frame copied the layer instead of drawing the still part.
    bool lastFrameFromLayer() const { return fromLayer_; }
    bool layerBuiltLastFrame() const { return built_; }

  private:
    bool valid_ = false;  // the layer holds the current still part
    bool held_ = false;   // the device holds a layer
    bool fromLayer_ = false;
    bool built_ = false;
};

}  // namespace engine
