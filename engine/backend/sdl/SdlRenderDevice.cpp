/*
 * Draws images, rectangles, thick lines and a cached full-size layer through an SDL renderer,
 * keeping uploaded textures between frames. An image goes through Submit, which asks ScaledTexture
 * for a ready-scaled copy under the software renderer and otherwise uses the image's own texture
 * from Texture. Both caches stamp entries with the frame counter that EndFrame advances, and
 * EndFrame and ReleaseUnused drop entries by those stamps. BeginLayer and EndLayer bracket drawing
 * into the layer and record which textures went into it, so that DrawLayer can show the layer
 * again and keep those textures alive.
 */
#include "engine/backend/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Frames an unused texture is kept (images come and go with text changes and scene loads).
constexpr uint64_t kKeepFrames = 300;

// Clamping first keeps out-of-range values from wrapping in the cast; 0.5 becomes 127.5 and rounds
// to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f));
}

// Straight-alpha art has arbitrary colour under transparent pixels (usually black); linear
// filtering would pull that colour into the edges. Give each transparent pixel the mean colour of
// its visible neighbours before upload.
std::vector<Rgba8> BleedEdges(const Image& img) {
    // Neighbours are read from the source image and results go to this copy, so a filled pixel
    // never feeds the next one and colour spreads exactly one pixel.
    std::vector<Rgba8> px = img.pixels();
    const int w = img.width(), h = img.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (img.at(x, y).a != 0) continue;
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const Rgba8 q = img.at(nx, ny);
                    if (q.a == 0) continue;
                    r += q.r;
                    g += q.g;
                    b += q.b;
                    ++n;
                }
            }
            // With no visible neighbour the pixel stays as it was, which also avoids dividing by
            // zero. Alpha stays 0, so only filtering sees the new colour: neighbours with red 200
            // and 100 give 150.
            if (n > 0)
                px[static_cast<size_t>(y) * w + x] = {
                    static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 0};
        }
    }
    return px;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    // This mode governs fills and the untextured geometry of DrawLine; each texture carries a
    // blend mode of its own.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // If the query fails, software_ is false and images take the ordinary path without scaled
    // copies.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The software renderer blends a texture whose channels sit where the window's do with its
    // fast path; red and blue swapped fall to a per-pixel generic blend several times as slow.
    textureFormat_ = SDL_PIXELFORMAT_RGBA32;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (software_ && window) {
        // The surface belongs to the window, so it is only looked at here and must not be freed.
        const SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface && surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000u)
            textureFormat_ = SDL_PIXELFORMAT_BGRA32;  // bytes B, G, R, A: ARGB8888 on this machine
    }
    UpdateSize();
}

// The renderer is not destroyed here and must still be alive, because SDL textures cannot outlive
// it. Scaled entries may have no texture: ScaledTexture records a first request before it builds
// anything.
SdlRenderDevice::~SdlRenderDevice() {
    ReleaseLayer();
    for (auto& [id, e] : cache_) SDL_DestroyTexture(e.texture);
    for (auto& [key, s] : scaled_)
        if (s.texture) SDL_DestroyTexture(s.texture);
}

// Both the direct upload and the software scaling take their pixels from here, so the byte order
// agrees with textureFormat_ in either case.
std::vector<Rgba8> SdlRenderDevice::TexturePixels(const Image& image) const {
    std::vector<Rgba8> px = BleedEdges(image);
    if (textureFormat_ == SDL_PIXELFORMAT_BGRA32)
        for (Rgba8& p : px) std::swap(p.r, p.b);
    return px;
}

// Returns a copy of part stretched to w x h and cut down to kept, or null when the caller should
// let the renderer scale. A copy is built only on a repeated request, so a size that changes every
// frame, as in an animation, does not cost a stretch and a texture each time.
SDL_Texture* SdlRenderDevice::ScaledTexture(const Image& image, const SDL_Rect& part, int w, int h,
                                            const SDL_Rect& kept, bool& opaque) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    // The key mixes image, target size, source part and visible part, so each combination has its
    // own entry. The version is left out on purpose: a changed image finds its old entry and
    // replaces the texture there.
    uint64_t key =
        image.id() * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(w) << 32) ^ static_cast<uint64_t>(h);
    for (const int v : {part.x, part.y, part.w, part.h, kept.x, kept.y, kept.w, kept.h})
        key = (key ^ static_cast<uint64_t>(static_cast<uint32_t>(v))) * 0x100000001B3ull;
    Scaled& s = scaled_[key];
    if (intoLayer_) layerScaled_.push_back(key);
    // A request in frame 10 stores 11, so another in frame 10, 11 or 12 counts as steady, while in
    // frame 13 the test 12 >= 13 fails and the count starts over.
    const bool steady = s.lastUsed + 1 >= frame_ && s.lastUsed != 0;
    s.lastUsed = frame_ + 1;  // 0 stays "never"
    opaque = s.opaque;
    if (s.texture && s.version == image.version()) return s.texture;
    if (!steady) return nullptr;
    const std::vector<Rgba8> px = TexturePixels(image);
    // The surface borrows the memory of px rather than copying it, so px has to live until the
    // surface is freed below. The stretch only reads it, which is why the const_cast does no harm.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba8*>(px.data()), image.width(), image.height(), 32, image.width() * 4, textureFormat_);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, textureFormat_);
    SDL_Texture* texture = nullptr;
    if (from && to && SDL_SoftStretchLinear(from, &part, to, nullptr) == 0) {
        // Only the part inside the output is kept: the rest is never seen.
        auto* first = static_cast<Uint8*>(to->pixels) + static_cast<size_t>(kept.y) * to->pitch + kept.x * 4;
        // This surface is a window into the pixels of the stretched one: it keeps the full pitch
        // so that rows line up, and must be freed first. The texture gets its own copy of the
        // pixels.
        if (SDL_Surface* visible =
                SDL_CreateRGBSurfaceWithFormatFrom(first, kept.w, kept.h, 32, to->pitch, textureFormat_)) {
            texture = SDL_CreateTextureFromSurface(renderer_, visible);
            SDL_FreeSurface(visible);
        }
    }
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    if (!texture) return nullptr;  // drawn scaled by the renderer instead
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (s.texture) SDL_DestroyTexture(s.texture);
    s.texture = texture;
    s.version = image.version();
    // Opacity is judged over the whole image, not just the part, so an opaque piece of a partly
    // transparent image is still blended.
    s.opaque = opaque = std::all_of(px.begin(), px.end(), [](const Rgba8& p) { return p.a == 255; });
    // The image's own texture was needed only until this copy stood in for it; a direct draw of it
    // later uploads it again.
    if (auto own = cache_.find(image.id()); own != cache_.end() && own->second.lastUsed < frame_) {
        SDL_DestroyTexture(own->second.texture);
        cache_.erase(own);
    }
    return texture;
}

// Submit clips scaled copies to this size, and the layer methods compare the layer with it, so a
// resize takes effect for them only once this has run.
void SdlRenderDevice::UpdateSize() {
    if (SDL_GetRendererOutputSize(renderer_, &w_, &h_) != 0)
        Log::Warn("SDL_GetRendererOutputSize: {}", SDL_GetError());
}

// Returns the image's own texture, uploading it when it is new or its version changed. Null means
// creation failed. The cache keeps the texture, so callers must not destroy it.
SDL_Texture* SdlRenderDevice::Texture(const Image& image) {
    Entry& e = cache_[image.id()];
    e.lastUsed = frame_;
    if (intoLayer_) layerImages_.push_back(image.id());
    if (e.texture && e.version == image.version()) return e.texture;
    // A texture's size is fixed at creation, so only a change of size needs a new one; otherwise
    // new pixels go into the existing texture.
    if (e.texture && (e.w != image.width() || e.h != image.height())) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        e.texture = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC, image.width(),
                                      image.height());
        if (!e.texture) {
            Log::Error("cannot create a {}x{} texture: {}", image.width(), image.height(), SDL_GetError());
            // The entry made by the lookup above is removed, so the cache never holds one without
            // a texture and clean-up can destroy each without a check.
            cache_.erase(image.id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        e.w = image.width();
        e.h = image.height();
    }
    const std::vector<Rgba8> px = TexturePixels(image);
    SDL_UpdateTexture(e.texture, nullptr, px.data(), image.width() * 4);
    // A wholly opaque image (the felt, the cloth) is copied without blending: the same pixels, at
    // a fraction of the cost of a large blended copy in software.
    e.opaque = std::all_of(px.begin(), px.end(), [](const Rgba8& p) { return p.a == 255; });
    e.version = image.version();
    return e.texture;
}

// Clearing covers the whole current target, the layer between BeginLayer and EndLayer, and ignores
// the clip.
void SdlRenderDevice::Clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::DrawImage(const Image& image, Rect src, Vec2 center, Vec2 size, float rotationDeg,
                                Color tint) {
    Submit(image, src, center, size, rotationDeg, tint, true);
}

// Goes through the same choices as DrawImage without drawing, so the textures are made, stamped
// and, between BeginLayer and EndLayer, listed as part of the layer.
void SdlRenderDevice::NoteImageInLayer(const Image& image, Rect src, Vec2 center, Vec2 size,
                                       float rotationDeg, Color tint) {
    Submit(image, src, center, size, rotationDeg, tint, false);
}

void SdlRenderDevice::Submit(const Image& image, Rect src, Vec2 center, Vec2 size, float rotationDeg,
                             Color tint, bool draw) {
    if (image.empty() || size.x == 0 || size.y == 0 || tint.a <= 0) return;
    // The half-degree shift keeps angles near zero away from the wrap point: -0.0005 becomes
    // 0.4995, then -0.0005 again, which is within the tolerance.
    const bool upright = std::fabs(math::NormalizeDegrees(rotationDeg + 0.5f) - 0.5f) < 1e-3f;
    const bool whole = !(src.width > 0 && src.height > 0);
    // The part of the image drawn: all of it, or a source rectangle (the pieces of a framed panel).
    SDL_Rect part{0, 0, image.width(), image.height()};
    if (!whole)
        part = {static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.width),
                static_cast<int>(src.height)};
    // The stretch reads straight from the image's pixels, so a source rectangle that leaves the
    // image goes to the renderer path below.
    const bool inside = part.x >= 0 && part.y >= 0 && part.w > 0 && part.h > 0 &&
                        part.x + part.w <= image.width() && part.y + part.h <= image.height();
    if (software_ && upright && inside) {
        const int w = static_cast<int>(std::lround(std::fabs(size.x)));
        const int h = static_cast<int>(std::lround(std::fabs(size.y)));
        // At its natural size the image needs no scaling, so its own texture serves and no second
        // copy is kept.
        if (w != part.w || h != part.h) {
            const SDL_Rect dst{static_cast<int>(std::lround(center.x - w * 0.5f)),
                               static_cast<int>(std::lround(center.y - h * 0.5f)), w, h};
            const SDL_Rect output{0, 0, w_, h_};
            SDL_Rect shown{};
            if (!SDL_IntersectRect(&dst, &output, &shown)) return;  // wholly outside the output
            // The scaled copy holds what falls inside the output (the felt reaches past the window).
            const SDL_Rect kept{shown.x - dst.x, shown.y - dst.y, shown.w, shown.h};
            bool opaque = false;
            if (SDL_Texture* scaled = ScaledTexture(image, part, w, h, kept, opaque)) {
                if (!draw) return;
                SDL_SetTextureColorMod(scaled, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
                SDL_SetTextureAlphaMod(scaled, ToByte(tint.a));
                // Set on every draw, because the same texture may be drawn opaque once and faded
                // the next time.
                SDL_SetTextureBlendMode(scaled,
                                        opaque && tint.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderCopy(renderer_, scaled, nullptr, &shown);
                return;
            }
        }
    }
    SDL_Texture* tex = Texture(image);
    if (!tex) return;
    if (!draw) return;
    SDL_SetTextureColorMod(tex, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(tex, ToByte(tint.a));
    const Entry& entry = cache_[image.id()];
    // A turned quad has transparent corners, so only an upright one may skip blending.
    SDL_SetTextureBlendMode(
        tex, entry.opaque && tint.a >= 1.0f && upright ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const float w = std::fabs(size.x), h = std::fabs(size.y);
    const SDL_FRect dst{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
    SDL_Rect s{};
    const bool hasSrc = src.width > 0 && src.height > 0;
    if (hasSrc)
        s = {static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.width),
             static_cast<int>(src.height)};
    // SDL turns clockwise on screen; our rotation is counter-clockwise.
    SDL_RenderCopyExF(renderer_, tex, hasSrc ? &s : nullptr, &dst, -rotationDeg, nullptr, SDL_FLIP_NONE);
}

void SdlRenderDevice::FillRect(Rect r, Color c) {
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    const SDL_FRect fr{r.x, r.y, r.width, r.height};
    SDL_RenderFillRectF(renderer_, &fr);
}

// Draws a stroke with round ends as a single fan of triangles, so a translucent colour is not laid
// down twice where the ends meet the body. When a and b coincide the result is a round dot.
void SdlRenderDevice::DrawLine(Vec2 a, Vec2 b, float thickness, Color c) {
    const float half = std::fabs(thickness) * 0.5f;
    if (half <= 0 || c.a <= 0) return;
    const SDL_Color colour{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    const Vec2 d = b - a;
    const float len = d.Length();
    // The unit direction along the stroke (any for a dot) and its normal.
    const Vec2 u = len > 0 ? d / len : Vec2{1, 0};
    const Vec2 n{-u.y, u.x};
    // The outline as one convex polygon: a half circle round b, then one round a.
    constexpr int kArcSteps = 8;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(2 * (kArcSteps + 1) + 1);
    const Vec2 centre = (a + b) * 0.5f;
    vertices.push_back({{centre.x, centre.y}, colour, {0, 0}});
    for (int end = 0; end < 2; ++end) {
        const Vec2 at = end == 0 ? b : a;
        const Vec2 side = end == 0 ? n : n * -1.0f;
        const Vec2 out = end == 0 ? u : u * -1.0f;
        // Each end sweeps from its side through the outward direction to the opposite side. The
        // second end starts on the side where the first stopped, so the points run round the
        // outline in order.
        for (int i = 0; i <= kArcSteps; ++i) {
            const float angle = math::kPi * static_cast<float>(i) / kArcSteps;
            const Vec2 p = at + side * (half * std::cos(angle)) + out * (half * std::sin(angle));
            vertices.push_back({{p.x, p.y}, colour, {0, 0}});
        }
    }
    // Two ends of 9 points make a ring of 18 round the centre vertex, hence 18 triangles; the
    // modulo joins the last point to the first.
    const int ring = static_cast<int>(vertices.size()) - 1;
    for (int i = 0; i < ring; ++i) {
        indices.push_back(0);
        indices.push_back(1 + i);
        indices.push_back(1 + (i + 1) % ring);
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlRenderDevice::SetClip(const Rect* r) {
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Both edges are rounded, not the width, so adjoining clips meet without a gap: x 10.4 and
    // width 10.2 give 10 to 21, and a neighbour starting at 20.6 also starts at 21.
    const int x0 = static_cast<int>(std::lround(r->x)), y0 = static_cast<int>(std::lround(r->y));
    const int x1 = static_cast<int>(std::lround(r->x + r->width)),
              y1 = static_cast<int>(std::lround(r->y + r->height));
    const SDL_Rect clip{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    SDL_RenderSetClipRect(renderer_, &clip);
}

// Redirects drawing into the layer, reusing its texture while the output size is unchanged. After
// true, EndLayer must be called to return to the window; after false, drawing has not been
// redirected. The old contents are not cleared here.
bool SdlRenderDevice::BeginLayer() {
    if (!SDL_RenderTargetSupported(renderer_) || w_ <= 0 || h_ <= 0) return false;
    if (layer_ && (layerW_ != w_ || layerH_ != h_)) ReleaseLayer();
    if (!layer_) {
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        if (software_ && window) {
            // The software renderer draws into the window's surface: the layer takes its format.
            if (SDL_Surface* surface = SDL_GetWindowSurface(window)) format = surface->format->format;
        } else if (window) {
            const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
            if (windowFormat != SDL_PIXELFORMAT_UNKNOWN) format = windowFormat;
        }
        layer_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w_, h_);
        if (!layer_) {
            Log::Warn("no {}x{} layer texture: {}", w_, h_, SDL_GetError());
            return false;
        }
        layerW_ = w_;
        layerH_ = h_;
    }
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) {
        Log::Warn("cannot draw into the layer: {}", SDL_GetError());
        return false;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    intoLayer_ = true;
    // The lists describe only the coming contents; Texture and ScaledTexture fill them while
    // intoLayer_ is set.
    layerImages_.clear();
    layerScaled_.clear();
    return true;
}

// The clip is lifted as well, so a caller that needs one must set it again.
void SdlRenderDevice::EndLayer() {
    intoLayer_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Replaces the whole output with the layer. False means there is no layer of the present size or
// the copy failed, and the caller has to draw the scene itself.
bool SdlRenderDevice::DrawLayer() {
    if (!layer_ || layerW_ != w_ || layerH_ != h_) return false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(layer_, 255, 255, 255);
    SDL_SetTextureAlphaMod(layer_, 255);
    if (SDL_RenderCopy(renderer_, layer_, nullptr, nullptr) != 0) return false;
    // The images in the layer are not submitted in such a frame, so without fresh stamps EndFrame
    // would in time drop their textures. The scaled ones get frame_ + 1, as in ScaledTexture, and
    // so remain steady for the next redraw of the layer.
    for (const uint64_t id : layerImages_)
        if (auto it = cache_.find(id); it != cache_.end()) it->second.lastUsed = frame_;
    for (const uint64_t key : layerScaled_)
        if (auto it = scaled_.find(key); it != scaled_.end()) it->second.lastUsed = frame_ + 1;
    return true;
}

void SdlRenderDevice::ReleaseLayer() {
    layerImages_.clear();
    layerScaled_.clear();
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    layerW_ = layerH_ = 0;
}

// The output is replaced only on success; after a failure the caller's image is untouched.
bool SdlRenderDevice::ReadPixels(Image& out) const {
    Image img(w_, h_);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels().data(), w_ * 4) != 0) {
        Log::Error("SDL_RenderReadPixels: {}", SDL_GetError());
        return false;
    }
    // The window has no transparency: whatever alpha the renderer keeps, the picture is opaque.
    for (Rgba8& p : img.pixels()) p.a = 255;
    out = std::move(img);
    return true;
}

size_t SdlRenderDevice::scaledBytes() const {
    size_t bytes = 0;
    for (const auto& [key, s] : scaled_) {
        int w = 0, h = 0;
        if (s.texture && SDL_QueryTexture(s.texture, nullptr, nullptr, &w, &h) == 0)
            bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    }
    return bytes;
}

// Frees memory at once instead of waiting for kKeepFrames, and is meant to run after EndFrame, as
// its comparisons assume.
void SdlRenderDevice::ReleaseUnused() {
    // After EndFrame, what the last frame drew has lastUsed frame_ - 1 (scaled copies: frame_).
    const int64_t large = static_cast<int64_t>(w_) * h_ / 4;
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        Scaled& s = it->second;
        if (s.lastUsed < frame_) {
            if (s.texture) SDL_DestroyTexture(s.texture);
            it = scaled_.erase(it);
            continue;
        }
        int w = 0, h = 0;
        if (s.texture && SDL_QueryTexture(s.texture, nullptr, nullptr, &w, &h) == 0 &&
            static_cast<int64_t>(w) * h >= large) {
            SDL_DestroyTexture(s.texture);
            s.texture = nullptr;  // kept steady: the next frame that draws it makes it again
        }
        ++it;
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.lastUsed + 1 < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

// Closes the frame and ages both caches. An image last used in frame 10 goes when the counter
// reaches 311; a scaled copy, stamped one higher, goes at 312.
void SdlRenderDevice::EndFrame() {
    ++frame_;
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ > it->second.lastUsed + kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
