#include "engine/render/LayerCache.h"

#include <algorithm>
#include <optional>

#include "engine/render/FrameSignature.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

// A layer not used for this many frames is let go (it is a whole frame of memory).
constexpr int kReleaseAfterFrames = 300;

// Passes the frame's calls on to the device, the first `split` of them either into the layer
// (build: the device already draws into it) or not at all (the layer was copied onto the output
// instead); at the split the clip in force is set again.
class SplitDevice final : public RenderDevice {
  public:
    SplitDevice(RenderDevice& out, size_t split, bool build) : out_(out), split_(split), build_(build) {}
    // Ends the frame's calls: a frame with no call after the split still shows the layer.
    void Finish() {
        if (!switched_) Switch();
    }

    int width() const override { return out_.width(); }
    int height() const override { return out_.height(); }
    void Clear(Color c) override {
        if (Pass()) out_.Clear(c);
    }
    void DrawImage(const Image& image, Rect src, Vec2 center, Vec2 size, float rotationDeg,
                   Color tint) override {
        if (Pass())
            out_.DrawImage(image, src, center, size, rotationDeg, tint);
        else
            out_.NoteImageInLayer(image, src, center, size, rotationDeg, tint);
    }
    void FillRect(Rect r, Color c) override {
        if (Pass()) out_.FillRect(r, c);
    }
    void DrawLine(Vec2 a, Vec2 b, float thickness, Color c) override {
        if (Pass()) out_.DrawLine(a, b, thickness, c);
    }
    void SetClip(const Rect* r) override {
        clip_ = r ? std::optional<Rect>(*r) : std::nullopt;
        if (Pass()) out_.SetClip(r);
    }

  private:
    // Whether the call now made goes to the device (into the layer or onto the output).
    bool Pass() {
        if (index_ == split_ && !switched_) Switch();
        const bool before = index_ < split_;
        ++index_;
        return !before || build_;
    }
    void Switch() {
        switched_ = true;
        if (build_) {
            out_.EndLayer();
            out_.DrawLayer();
        }
        out_.SetClip(clip_ ? &*clip_ : nullptr);
    }
    RenderDevice& out_;
    size_t split_;
    bool build_;
    size_t index_ = 0;
    bool switched_ = false;
    std::optional<Rect> clip_;
};

}  // namespace

void LayerCache::Reset() {
    previous_.clear();
    previousShared_ = 0;
}

void LayerCache::Draw(RenderDevice& device, const FrameSignature& signature,
                      const std::function<void(RenderDevice&)>& draw) {
    const std::vector<uint64_t>& now = signature.prefixes();
    const size_t n = now.size();
    // Calls shared with the last frame: entries agree up to the first that differs.
    size_t shared = 0;
    const size_t common = std::min(n, previous_.size());
    while (shared < common && now[shared] == previous_[shared]) ++shared;
    // A run that stood still two frames running is worth keeping; a frame whose calls all change
    // (the deal, a scene load) is drawn in full. The layer must start with a clear of the output.
    const size_t steady = signature.startsWithClear() && shared == previousShared_ ? shared : 0;
    const bool layerFits = layerCalls_ > 0 && layerCalls_ <= n && now[layerCalls_ - 1] == layerHash_;

    size_t split = 0;
    bool build = false;
    if (layerFits && steady <= layerCalls_) {
        split = layerCalls_;
    } else if (steady >= 2) {
        split = steady;
        build = true;
    }
    built_ = false;
    fromLayer_ = 0;
    if (build) {
        layerCalls_ = 0;
        if (device.BeginLayer()) {
            layerCalls_ = split;
            layerHash_ = now[split - 1];
            built_ = true;
        } else {
            split = 0;  // no layer on this device
        }
    } else if (split > 0 && !device.DrawLayer()) {
        layerCalls_ = 0;  // the layer was lost: draw in full
        split = 0;
    }
    if (split > 0) {
        idleFrames_ = 0;
        SplitDevice out(device, split, build);
        draw(out);
        out.Finish();
        if (!build) fromLayer_ = split;
    } else {
        draw(device);
        if (layerCalls_ > 0 && ++idleFrames_ > kReleaseAfterFrames) {
            device.ReleaseLayer();
            layerCalls_ = 0;
        }
    }
    previous_ = now;
    previousShared_ = shared;
}

}  // namespace engine
