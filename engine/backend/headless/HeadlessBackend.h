#pragma once
// A backend with no window and no library: frames are drawn into an ImageRenderDevice (or not at
// all), events come only from the scripted pointer, and screenshots are written by PngWriter. The
// whole game runs on it in plain unit tests.
#include <memory>

#include "engine/platform/Backend.h"
#include "engine/render/ImageRenderDevice.h"

namespace engine {

class HeadlessBackend final : public Backend {
  public:
    // With draw false, Device() is null and nothing is rasterised (fastest).
    HeadlessBackend(int width, int height, bool draw);

    void PollEvents() override {}
    RenderDevice* Device() override { return device_.get(); }
    bool SaveScreenshot(const std::string& path) override;
    void Present() override { ++presents_; }
    double Now() override;
    void Sleep(double) override {}

    const ImageRenderDevice* image() const { return device_.get(); }
    // Frames presented so far.
    int presents() const { return presents_; }

  private:
    std::unique_ptr<ImageRenderDevice> device_;
    int presents_ = 0;
};

}  // namespace engine
