#pragma once
// Writes a frame as an RGBA PNG quickly: scanlines with the Sub filter, deflated by zlib at its
// fastest level. A screenshot of the table compresses well that way in a fraction of the time a
// general-purpose PNG encoder at its default level takes.
#include <string>

#include "engine/render/Image.h"

namespace engine {

// False (and a log line) when the image is empty or the file cannot be written.
bool WriteScreenshotPng(const Image& image, const std::string& path);

}  // namespace engine
