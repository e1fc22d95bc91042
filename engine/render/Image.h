#pragma once
// A CPU-side RGBA image (8 bits per channel, straight alpha, row-major, top row first). All art is
// generated into images at start-up; the backend uploads them to textures on first use and again
// whenever version() changes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FrameDemand.h"

namespace engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

class Image {
  public:
    Image() : id_(NextId()) {}
    Image(int w, int h, Rgba8 fill = {})
        : id_(NextId()), w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {
        Account();
    }
    Image(const Image& o) : id_(o.id_), version_(o.version_), w_(o.w_), h_(o.h_), px_(o.px_) { Account(); }
    Image(Image&& o) noexcept
        : id_(o.id_), version_(o.version_), w_(o.w_), h_(o.h_), px_(std::move(o.px_)), bytes_(o.bytes_) {
        o.bytes_ = 0;
    }
    Image& operator=(const Image& o) {
        if (this == &o) return *this;
        Unaccount();
        id_ = o.id_;
        version_ = o.version_;
        w_ = o.w_;
        h_ = o.h_;
        px_ = o.px_;
        Account();
        return *this;
    }
    Image& operator=(Image&& o) noexcept {
        if (this == &o) return *this;
        Unaccount();
        id_ = o.id_;
        version_ = o.version_;
        w_ = o.w_;
        h_ = o.h_;
        px_ = std::move(o.px_);
        bytes_ = o.bytes_;
        o.bytes_ = 0;
        return *this;
    }
    ~Image() { Unaccount(); }

    // Pixel memory held by all images alive in the process, in bytes (what art costs).
    static int64_t LiveBytes() { return Live().load(); }

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return px_.empty(); }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    void Touch() {  // call after changing pixels: what shows the image is drawn again
        ++version_;
        FrameDemand::Changed();
    }
    // The same for a device's own output picture, which no scene object shows.
    void TouchOutput() { ++version_; }

    Rgba8& at(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
    const Rgba8& at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
    std::vector<Rgba8>& pixels() { return px_; }
    const std::vector<Rgba8>& pixels() const { return px_; }

  private:
    // Images are painted on several threads at start-up.
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    static std::atomic<int64_t>& Live() {
        static std::atomic<int64_t> bytes{0};
        return bytes;
    }
    void Account() {
        bytes_ = static_cast<int64_t>(px_.size() * sizeof(Rgba8));
        Live() += bytes_;
    }
    void Unaccount() {
        Live() -= bytes_;
        bytes_ = 0;
    }
    uint64_t id_;
    uint64_t version_ = 1;
    int w_ = 0, h_ = 0;
    std::vector<Rgba8> px_;
    int64_t bytes_ = 0;  // what this image added to LiveBytes
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace engine
