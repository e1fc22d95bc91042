#include "engine/backend/sdl/ScreenshotPng.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                           static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    Put32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, png.data() + start, static_cast<uInt>(png.size() - start));
    Put32(png, static_cast<uint32_t>(crc));
}

}  // namespace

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
        uint8_t* row = raw.data() + y * (stride + 1);
        const uint8_t* src = px + y * stride;
        row[0] = 1;
        for (size_t i = 0; i < stride; ++i)
            row[1 + i] = static_cast<uint8_t>(src[i] - (i >= 4 ? src[i - 4] : 0));
    }
    uLongf zSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(zSize);
    if (compress2(z.data(), &zSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK) {
        Log::Error("cannot compress the screenshot for {}", path);
        return false;
    }
    z.resize(zSize);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(w));
    Put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("cannot open {} for writing", path);
        return false;
    }
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (std::fclose(f) != 0 || !ok) {
        Log::Error("cannot write {}", path);
        return false;
    }
    return true;
}

}  // namespace engine
