#pragma once
// RenderDevice over an SDL renderer: images become textures on first use (cached by image id and
// re-uploaded when the image's version changes), drawn with linear filtering and alpha blending.
// Textures of images not drawn for a few seconds are released. On a software renderer an upright
// image (or part of one) drawn at the same size two frames running is scaled once into a texture of that
// size, so later frames copy it pixel for pixel (a scaled, blended copy is the slowest thing it does);
// the copy keeps only what falls inside the output, and the image's own texture goes once copies
// stand in for it (so an image costs one texture of the size it is drawn at, not two). The
// layer (LayerCache) is a target texture of the output's size and, on a software renderer, of the window
// framebuffer's pixel format, so drawing into it blends exactly as drawing onto the window does and copying
// it back changes no pixel.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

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
    // Two triangles along the segment and a fan at each end (SDL_RenderGeometry, no texture).
    void DrawLine(Vec2 a, Vec2 b, float thickness, Color c) override;
    bool BeginLayer() override;
    void EndLayer() override;
    // Copies the layer; the textures drawn into it count as drawn this frame, as they would in a
    // full redraw.
    bool DrawLayer() override;
    void ReleaseLayer() override;
    void NoteImageInLayer(const Image& image, Rect src, Vec2 center, Vec2 size, float rotationDeg,
                          Color tint) override;

    // Re-reads the output size (after a window resize).
    void UpdateSize();
    // Copies the frame drawn so far (call before presenting).
    bool ReadPixels(Image& out) const;
    // Called after present: ages the texture cache.
    void EndFrame();
    // Lets go of every texture and scaled copy the last presented frame did not draw (the loop is
    // about to rest on a still screen; what shows again later is uploaded again), and of the large
    // copies it did draw (a quarter of the output or more: the felt): the window keeps the picture,
    // and the next frame that draws one scales it again at once, to the same pixels.
    void ReleaseUnused();
    size_t cachedTextures() const { return cache_.size(); }
    // Pixel bytes held by the scaled copies.
    size_t scaledBytes() const;

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
        bool opaque = false;  // every pixel has full alpha
    };
    SDL_Texture* Texture(const Image& image);
    // DrawImage, or with draw false only the texture bookkeeping a draw does.
    void Submit(const Image& image, Rect src, Vec2 center, Vec2 size, float rotationDeg, Color tint,
                bool draw);
    // The image's pixels with edges bled, in the byte order of textureFormat_.
    std::vector<Rgba8> TexturePixels(const Image& image) const;
    uint32_t textureFormat_ = 0;  // an SDL pixel format; RGBA32 (bytes R, G, B, A) unless set otherwise
    SDL_Texture* layer_ = nullptr;
    int layerW_ = 0, layerH_ = 0;
    bool intoLayer_ = false;             // between BeginLayer and EndLayer
    std::vector<uint64_t> layerImages_;  // cache_ keys drawn into the layer
    std::vector<uint64_t> layerScaled_;  // scaled_ keys drawn into the layer
    // The part of the image scaled to w x h (software renderer), of which only the rectangle kept
    // (what falls inside the output) is held, or null while that size is not yet steady. Making
    // it lets go of the image's own texture unless that was drawn directly this frame. opaque: every
    // pixel of the image has full alpha.
    SDL_Texture* ScaledTexture(const Image& image, const SDL_Rect& part, int w, int h, const SDL_Rect& kept,
                               bool& opaque);
    struct Scaled {
        SDL_Texture* texture = nullptr;  // null until the size was asked for twice in a row
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        bool opaque = false;
    };
    std::unordered_map<uint64_t, Scaled> scaled_;  // by image id, width and height
    bool software_ = false;
    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> cache_;
    uint64_t frame_ = 0;
    int w_ = 0, h_ = 0;
};

}  // namespace engine
