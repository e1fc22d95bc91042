/*
 * Turns a frame into PNG scanlines, deflates them with zlib and hands the compressed bytes to
 * PngWriter to be written out; an empty image or a failed compression stops it before that.
 */
#include "engine/backend/sdl/ScreenshotPng.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PngWriter.h"

namespace engine {

bool WriteScreenshotPng(const Image& image, const std::string& path) {
    if (image.empty()) {
        Log::Error("not writing {}: the image is empty", path);
        return false;
    }
    const auto w = static_cast<size_t>(image.width()), h = static_cast<size_t>(image.height());
    const size_t stride = w * 4;
    // Filter type 1 (Sub): each byte minus the byte one pixel to its left.
    std::vector<uint8_t> raw((stride + 1) * h);
    const auto* px = reinterpret_cast<const uint8_t*>(image.pixels().data());
    for (size_t y = 0; y < h; ++y) {
        // Each output row is one byte longer than its source, for the filter type: 2 pixels give 8
        // source bytes and 9 here.
        uint8_t* row = raw.data() + y * (stride + 1);
        const uint8_t* src = px + y * stride;
        row[0] = 1;
        for (size_t i = 0; i < stride; ++i)
            row[1 + i] = static_cast<uint8_t>(src[i] - (i >= 4 ? src[i - 4] : 0));
    }
    // Worst-case size going in; compress2 replaces it with the real length, to which the buffer is
    // then cut.
    uLongf zSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(zSize);
    if (compress2(z.data(), &zSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
        Log::Error("cannot compress the screenshot for {}", path);
        return false;
    }
    z.resize(zSize);

    return PngWriter::WriteEncoded(static_cast<uint32_t>(w), static_cast<uint32_t>(h), z, path);
}

}  // namespace engine
