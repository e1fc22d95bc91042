#pragma once
// An orthographic camera looking down the z axis at its object's position. orthographicSize is half
// the visible height in world units. With a fit width set, the camera widens its view on narrow
// windows so that at least that many world units stay visible across (the aspect is kept by
// fitting, never by stretching). Screen points are in window pixels, origin top-left, y down; the
// viewport is normalised with origin bottom-left.
#include "engine/core/Component.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
  public:
    Camera() = default;
    explicit Camera(float orthographicSize, float fitWidth = 0)
        : orthoSize_(orthographicSize), fitWidth_(fitWidth) {}

    float orthographicSize() const { return orthoSize_; }
    void SetOrthographicSize(float s) { FrameDemand::Set(orthoSize_, s, gameObject()); }
    float fitWidth() const { return fitWidth_; }
    void SetFitWidth(float w) { FrameDemand::Set(fitWidth_, w, gameObject()); }
    Rect viewport() const { return viewport_; }
    void SetViewport(Rect r) { FrameDemand::Set(viewport_, r, gameObject()); }
    LayerMask cullingMask() const { return mask_; }
    void SetCullingMask(LayerMask m) { FrameDemand::Set(mask_, m, gameObject()); }
    int depth() const { return depth_; }  // higher draws later
    void SetDepth(int d) { FrameDemand::Set(depth_, d, gameObject()); }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { FrameDemand::Set(background_, c, gameObject()); }
    bool clearBackground() const { return clear_; }
    void SetClearBackground(bool c) { FrameDemand::Set(clear_, c, gameObject()); }

    // The pixel rectangle of the viewport in the current window (origin top-left).
    Rect PixelRect() const;
    // Half the visible height actually used (after fitting the width).
    float EffectiveHalfHeight() const;
    float Aspect() const;

    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    // World units per screen pixel.
    float UnitsPerPixel() const;

    // The main camera: the first camera component named/marked main, else the first camera.
    static Camera* Main();
    void SetMain() {
        main_ = this;
        FrameDemand::Changed();
    }
    void OnDestroy() override;

  private:
    float orthoSize_ = 5.0f;
    float fitWidth_ = 0;
    Rect viewport_{0, 0, 1, 1};
    LayerMask mask_ = Layers::Everything;
    int depth_ = 0;
    Color background_ = Color::Rgb(20, 80, 50);
    bool clear_ = true;
    static inline Camera* main_ = nullptr;
};

}  // namespace engine
