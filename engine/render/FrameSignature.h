#pragma once
// A render device that draws nothing: it folds every call (image id and version, rectangles,
// rotation, tint, clip) into a 64-bit hash. Two frames with the same signature put the same
// pixels on the screen, so the app loop skips drawing and presenting a frame whose signature
// matches the one on screen. Collecting a frame this way costs a small share of drawing it.
#include <cstdint>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class FrameSignature final : public RenderDevice {
  public:
    FrameSignature(int width, int height);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void Clear(Color c) override;
    void DrawImage(const Image& image, Rect src, Vec2 center, Vec2 size, float rotationDeg,
                   Color tint) override;
    void FillRect(Rect r, Color c) override;
    void SetClip(const Rect* r) override;
    void DrawLine(Vec2 a, Vec2 b, float thickness, Color c) override;

    uint64_t value() const { return hash_; }
    int calls() const { return calls_; }
    // The hash after each call (clip changes included), in order: two frames whose entries agree
    // up to i drew the same first i + 1 calls.
    const std::vector<uint64_t>& prefixes() const { return prefixes_; }
    // Whether the first call cleared the whole output (so the calls from it on make the whole picture).
    bool startsWithClear() const { return startsWithClear_; }

  private:
    void Mix(uint64_t v);
    void Mix(float v);
    void Mix(Color c);
    void Mix(Rect r);
    int width_, height_;
    uint64_t hash_ = 0xcbf29ce484222325ull;
    int calls_ = 0;
    std::vector<uint64_t> prefixes_;
    bool startsWithClear_ = false;
};

}  // namespace engine
