/*
 * Turns UTF-8 strings into white images and answers size queries from one open font face per
 * weight. Rendering tries the cache first; only a miss reaches the font, has its surface converted
 * to RGBA and is stored. Rendering and measuring share the faces, so a face is set to the wanted
 * size before each use. Eviction runs after an insert and at the end of a frame.
 */
#include "engine/backend/sdl/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr size_t kMaxStrings = 1024;
constexpr int kMaxPixelSize = 512;

}  // namespace

SdlTextRasterizer::SdlTextRasterizer(std::string regularPath, std::string boldPath)
    : regular_(std::move(regularPath)), bold_(std::move(boldPath)) {
    ok_ = Font(16, false) != nullptr;
}

SdlTextRasterizer::~SdlTextRasterizer() {
    for (Face& face : faces_)
        if (face.font) TTF_CloseFont(face.font);
}

TTF_Font* SdlTextRasterizer::Font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Face& face = faces_[bold ? 1 : 0];
    // A failed open is remembered through tried, so a missing file costs one attempt and one log
    // entry, not one per call.
    if (!face.font && !face.tried) {
        face.tried = true;
        face.font = TTF_OpenFont((bold ? bold_ : regular_).c_str(), pixelSize);
        if (!face.font && bold) {
            Log::Warn("bold font {} unavailable ({}); using the regular one", bold_, TTF_GetError());
            face.font = TTF_OpenFont(regular_.c_str(), pixelSize);
        }
        if (!face.font) Log::Error("cannot open font {} at {} px: {}", regular_, pixelSize, TTF_GetError());
        face.size = pixelSize;
    }
    if (!face.font) return nullptr;
    // One face per weight serves every size: a face costs far more than its glyphs do.
    if (face.size != pixelSize) {
        if (TTF_SetFontSize(face.font, pixelSize) != 0) {
            Log::Warn("cannot set the font to {} px: {}", pixelSize, TTF_GetError());
            return nullptr;
        }
        face.size = pixelSize;
    }
    return face.font;
}

ImagePtr SdlTextRasterizer::Render(const std::string& utf8, int pixelSize, bool bold) {
    static const ImagePtr empty = std::make_shared<Image>();
    if (utf8.empty() || pixelSize <= 0) return empty;
    // 24 px bold "Hi" becomes "24b:Hi"; the letter ends the digits, so text that itself starts
    // with a digit cannot be mistaken for another size.
    Key key = std::to_string(pixelSize) + (bold ? "b:" : "r:") + utf8;
    if (auto hit = index_.find(key); hit != index_.end()) {
        // Splicing relinks the node without copying it, so the iterator held in index_ stays
        // valid.
        lru_.splice(lru_.begin(), lru_, hit->second);
        hit->second->lastUsed = frame_;
        return hit->second->image;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return empty;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        Log::Warn("cannot render text '{}': {}", utf8, TTF_GetError());
        return empty;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return empty;
    auto img = std::make_shared<Image>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because the surface's pitch may be larger than width * 4.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::memcpy(&img->at(0, y), row, static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);

    // The list node takes its own copy of the key before the key is moved into the index;
    // DropOldest needs that copy to find the index entry.
    lru_.push_front(Cached{key, img, frame_});
    index_[std::move(key)] = lru_.begin();
    bytes_ += img->pixels().size() * sizeof(Rgba8);
    // The newest string always stays (the caller is about to draw it).
    while (lru_.size() > 1 && (lru_.size() > kMaxStrings || bytes_ > kMaxBytes)) DropOldest();
    return img;
}

void SdlTextRasterizer::DropOldest() {
    // A reference into the node, so the node may only be popped after its size and key have been
    // used.
    const Cached& last = lru_.back();
    bytes_ -= last.image->pixels().size() * sizeof(Rgba8);
    index_.erase(last.key);
    lru_.pop_back();
}

void SdlTextRasterizer::EndFrame() {
    // The list is ordered by last use, so the loop can stop at the first string still fresh: one
    // last used in frame 100 goes when frame_ reaches 701.
    ++frame_;
    while (!lru_.empty() && frame_ - lru_.back().lastUsed > kKeepFrames) DropOldest();
}

Vec2 SdlTextRasterizer::Measure(const std::string& utf8, int pixelSize, bool bold) {
    TTF_Font* font = pixelSize > 0 ? Font(pixelSize, bold) : nullptr;
    if (!font) return {0, 0};
    int w = 0, h = 0;
    // Empty text has zero width but still the font's height.
    if (!utf8.empty() && TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) w = 0;
    return {static_cast<float>(w), static_cast<float>(TTF_FontHeight(font))};
}

int SdlTextRasterizer::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = pixelSize > 0 ? Font(pixelSize, bold) : nullptr;
    return font ? TTF_FontHeight(font) : 0;
}

}  // namespace engine
