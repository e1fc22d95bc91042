#pragma once
// The root of a screen-space UI. Layouts are made for a reference resolution (1280x720 by default)
// in canvas units (y up, origin bottom-left); the canvas scales them to the window. With Fit, the
// reference area fits inside any window, so a layout made for 1280x720 is wholly visible on every
// landscape window and stretching anchors take the extra room; MatchHeight scales by height only.
// Canvases draw in ascending sort order (ties: creation order), each over the world.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
  public:
    enum class ScaleMode { Fit, MatchHeight, MatchWidth, ConstantPixelSize };

    explicit Canvas(int sortOrder = 0, ScaleMode mode = ScaleMode::Fit,
                    Vec2 referenceResolution = {1280, 720});
    ~Canvas() override;

    int sortOrder() const { return sortOrder_; }
    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r);

    // Window pixels per canvas unit, for a window of w x h pixels (default: the Screen's size).
    float ScaleFactor(int w, int h) const;
    float ScaleFactor() const;
    // The canvas's size in canvas units for that window.
    Vec2 Size(int w, int h) const;
    Vec2 Size() const;
    // Window pixels (origin top-left, y down) <-> canvas units (origin bottom-left, y up).
    Vec2 ScreenToCanvas(Vec2 screen, int w, int h) const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas, int w, int h) const;
    Rect CanvasToScreenRect(Rect canvas, int w, int h) const;

    // True when no canvas sits above this one (only root canvases draw on their own).
    bool isRootCanvas() const;
    // The nearest canvas at or above an object, or null.
    static Canvas* Of(const SceneObject* o);
    uint64_t serial() const { return serial_; }

    void Awake() override;

  private:
    int sortOrder_;
    ScaleMode mode_;
    Vec2 reference_;
    uint64_t serial_;
};

}  // namespace engine
