/*
 * Runs the engine with no window: the constructor sets the screen size and, only when drawing,
 * makes an image of that size, which screenshots are encoded from.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/PngWriter.h"

namespace engine {

HeadlessBackend::HeadlessBackend(int width, int height, bool draw) {
    Screen::SetSize(width, height);
    if (draw) device_ = std::make_unique<ImageRenderDevice>(Screen::width(), Screen::height());
}

bool HeadlessBackend::SaveScreenshot(const std::string& path) {
    if (!device_) {
        Log::Error("no frame to save: the headless backend is not drawing");
        return false;
    }
    return PngWriter::Write(device_->image(), path);
}

// Steady time has an arbitrary start, so only differences between calls mean anything.
double HeadlessBackend::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
