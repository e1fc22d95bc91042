#include "engine/render/LayerCache.h"

#include "engine/render/RenderDevice.h"

namespace engine {

void LayerCache::Draw(RenderDevice& device, bool stillChanged, bool hasTop, const Pass& still,
                      const Pass& top) {
    fromLayer_ = false;
    built_ = false;
    if (!hasTop) {
        // Nothing moves over the still part: it is drawn as it is, and the layer (a whole frame
        // of memory) goes.
        if (held_) device.ReleaseLayer();
        held_ = valid_ = false;
        still(device);
        return;
    }
    if (stillChanged) valid_ = false;
    if (valid_ && device.DrawLayer()) {
        fromLayer_ = true;
        top(device);
        return;
    }
    valid_ = false;
    // A still part unchanged since the frame before is worth keeping; one that changes now is
    // drawn straight onto the output.
    if (!stillChanged && device.BeginLayer()) {
        held_ = true;
        still(device);
        device.EndLayer();
        if (device.DrawLayer()) {
            valid_ = built_ = true;
            top(device);
            return;
        }
        // The layer could not be shown: draw the frame in full.
    }
    still(device);
    top(device);
}

}  // namespace engine
