#pragma once
// Writes an Image as an RGBA PNG with no compression library (deflate "stored" blocks): big files,
// but it lets screenshots and test images be saved where no image library is loaded.
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Image.h"

namespace engine {

class PngWriter {
  public:
    // False (and a log line) when the file cannot be written or the image is empty.
    static bool Write(const Image& image, const std::string& path);
    // Writes a width x height RGBA PNG whose image data is `zlibStream` (the zlib stream of the
    // filtered scanlines), so that an encoder with a compression library shares the container.
    // False (and a log line) when the file cannot be written.
    static bool WriteEncoded(uint32_t width, uint32_t height, std::span<const uint8_t> zlibStream,
                             const std::string& path);
};

}  // namespace engine
