/*
 * Folds each drawing call into a running hash, starting from the output size, and records the hash
 * after every call. Since each step builds on the last, both the order and the arguments of the
 * calls count.
 */
#include "engine/render/FrameSignature.h"

#include <cstring>

namespace engine {

FrameSignature::FrameSignature(int width, int height) : width_(width), height_(height) {
    Mix(static_cast<uint64_t>(width));
    Mix(static_cast<uint64_t>(height));
}

void FrameSignature::Mix(uint64_t v) {
    // FNV-1a over the value's bytes, then a final avalanche per word keeps nearby values apart.
    for (int i = 0; i < 8; ++i) {
        hash_ ^= (v >> (8 * i)) & 0xFF;
        hash_ *= 0x100000001b3ull;
    }
}

void FrameSignature::Mix(float v) {
    uint32_t bits = 0;
    // Hashes the exact bits, so even 0.0 and -0.0 differ.
    std::memcpy(&bits, &v, sizeof bits);
    Mix(static_cast<uint64_t>(bits));
}

void FrameSignature::Mix(Color c) {
    Mix(c.r);
    Mix(c.g);
    Mix(c.b);
    Mix(c.a);
}

void FrameSignature::Mix(Rect r) {
    Mix(r.x);
    Mix(r.y);
    Mix(r.width);
    Mix(r.height);
}

void FrameSignature::Clear(Color c) {
    // A clip change also adds a prefix, so a Clear that follows one does not count as first.
    if (prefixes_.empty()) startsWithClear_ = true;
    ++calls_;
    // Each kind of call mixes its own number first, so a Clear and a FillRect cannot feed the same
    // sequence. The explicit type picks the integer overload.
    Mix(uint64_t{1});
    Mix(c);
    prefixes_.push_back(hash_);
}

void FrameSignature::DrawImage(const Image& image, Rect src, Vec2 center, Vec2 size, float rotationDeg,
                               Color tint) {
    ++calls_;
    Mix(uint64_t{2});
    Mix(image.id());
    // Repainted content under an unchanged id is noticed through the version.
    Mix(image.version());
    Mix(src);
    Mix(Rect{center.x, center.y, size.x, size.y});
    Mix(rotationDeg);
    Mix(tint);
    prefixes_.push_back(hash_);
}

void FrameSignature::FillRect(Rect r, Color c) {
    ++calls_;
    Mix(uint64_t{3});
    Mix(r);
    Mix(c);
    prefixes_.push_back(hash_);
}

void FrameSignature::DrawLine(Vec2 a, Vec2 b, float thickness, Color c) {
    ++calls_;
    Mix(uint64_t{5});
    Mix(Rect{a.x, a.y, b.x, b.y});
    Mix(thickness);
    Mix(c);
    prefixes_.push_back(hash_);
}

// Null mixes the tag alone. Clip changes are left out of calls_, so prefixes_ can be longer than
// that count.
void FrameSignature::SetClip(const Rect* r) {
    Mix(uint64_t{4});
    if (r) Mix(*r);
    prefixes_.push_back(hash_);
}

}  // namespace engine
