#pragma once
// RenderDevice over an SDL renderer: images become textures on first use (cached by image id and
// re-uploaded when the image's version changes), drawn with linear filtering and alpha blending.
// Textures of images not drawn for a few seconds are released. On a software renderer an upright
// image drawn at the same size two frames running is scaled once into a texture of that size, so
// later frames copy it pixel for pixel (a scaled, blended copy is the slowest thing it does).
#include <cstdint>
#include <unordered_map>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderDevice final : public RenderDevice {
  public:
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    int width() const override { return w_; }
    int height() const override { return h_; }
    void Clear(Color c) override;
    void DrawImage(const Image& image, Rect src, Vec2 center, Vec2 size, float rotationDeg,
                   Color tint) override;
    void FillRect(Rect r, Color c) override;
    void SetClip(const Rect* r) override;

    // Re-reads the output size (after a window resize).
    void UpdateSize();
    // Copies the frame drawn so far (call before presenting).
    bool ReadPixels(Image& out) const;
    // Called after present: ages the texture cache.
    void EndFrame();
    size_t cachedTextures() const { return cache_.size(); }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
        bool opaque = false;  // every pixel has full alpha
    };
    SDL_Texture* Texture(const Image& image);
    // The image scaled to w x h (software renderer), or null while that size is not yet steady.
    SDL_Texture* ScaledTexture(const Image& image, int w, int h);
    struct Scaled {
        SDL_Texture* texture = nullptr;  // null until the size was asked for twice in a row
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, Scaled> scaled_;  // by image id, width and height
    bool software_ = false;
    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> cache_;
    uint64_t frame_ = 0;
    int w_ = 0, h_ = 0;
};

}  // namespace engine
