#pragma once
// Writes an Image as an RGBA PNG with no compression library (deflate "stored" blocks): big files,
// but it lets screenshots and test images be saved where no image library is loaded.
#include <string>

#include "engine/render/Image.h"

namespace engine {

class PngWriter {
  public:
    // False (and a log line) when the file cannot be written or the image is empty.
    static bool Write(const Image& image, const std::string& path);
};

}  // namespace engine
