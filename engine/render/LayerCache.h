#pragma once
// Draws a frame so that the run of calls it shares with the frames before it is not drawn again.
// While a tile is dragged over the table, the felt, the table, the racks and everything drawn
// before the tile repeat call for call; once that run has stood still for two frames it is drawn
// once into the device's layer, and later frames copy the layer and draw only the calls after it.
// The layer holds exactly the pixels those calls leave behind, so a frame is the same, pixel for
// pixel, as drawing it in full. Which calls repeat is read from the frame's FrameSignature.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class FrameSignature;
class RenderDevice;

class LayerCache {
  public:
    // Draws the frame whose calls `signature` collected; `draw` makes the same calls again.
    void Draw(RenderDevice& device, const FrameSignature& signature,
              const std::function<void(RenderDevice&)>& draw);
    // The next frame is compared afresh (after a frame drawn without a signature).
    void Reset();
    // Calls of the last frame the layer stood in for (0: drawn in full or into the layer).
    size_t lastCallsFromLayer() const { return fromLayer_; }
    bool layerBuiltLastFrame() const { return built_; }

  private:
    std::vector<uint64_t> previous_;  // the last frame's FrameSignature::prefixes
    size_t previousShared_ = 0;       // calls that frame shared with the one before it
    size_t layerCalls_ = 0;           // calls in the layer (0: no layer)
    uint64_t layerHash_ = 0;          // the prefix hash after them
    int idleFrames_ = 0;              // frames since the layer was last used
    size_t fromLayer_ = 0;
    bool built_ = false;
};

}  // namespace engine
