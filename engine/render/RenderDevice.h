#pragma once
// What the world and UI drawing passes need from a backend: textured quads, filled rectangles and a
// clip rectangle, all in window pixels (origin top-left, y down). The SDL backend implements it;
// headless unit tests can run without one.
#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

class RenderDevice {
  public:
    virtual ~RenderDevice() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void Clear(Color c) = 0;
    // Draws the source rectangle of the image (pixels; empty = whole image) into a quad centred at
    // center with the given size, turned by rotationDeg counter-clockwise as seen on screen.
    virtual void DrawImage(const Image& image, Rect src, Vec2 center, Vec2 size, float rotationDeg,
                           Color tint) = 0;
    virtual void FillRect(Rect r, Color c) = 0;
    // Limits drawing to r (window pixels); null removes the limit.
    virtual void SetClip(const Rect* r) = 0;
    // A straight stroke from a to b, thickness pixels across, with round ends, in a plain colour
    // (chart lines). A polyline is a run of these: the round ends close its joints. The default
    // draws a turned quad of a white picture (square ends) for devices with no stroke of their own.
    virtual void DrawLine(Vec2 a, Vec2 b, float thickness, Color c);

    // An offscreen picture of the whole output (LayerCache keeps the part of a frame that stays the
    // same in it). A device without one returns false from BeginLayer and DrawLayer.
    // BeginLayer: the following calls draw into the layer (no clip) until EndLayer.
    virtual bool BeginLayer() { return false; }
    // EndLayer: calls draw onto the output again (no clip).
    virtual void EndLayer() {}
    // DrawLayer: copies the layer onto the output pixel for pixel (no blending, no clip).
    virtual bool DrawLayer() { return false; }
    virtual void ReleaseLayer() {}
    // A DrawImage the layer stands in for: the device keeps its per-image caches (uploads,
    // pre-scaled copies) exactly as if the image had been drawn.
    virtual void NoteImageInLayer(const Image& image, Rect src, Vec2 center, Vec2 size, float rotationDeg,
                                  Color tint) {
        (void)image, (void)src, (void)center, (void)size, (void)rotationDeg, (void)tint;
    }
};

}  // namespace engine
