#pragma once
// DejaVu Sans, as the game draws its texts, installed while alive, so that a test measures what
// fits with the game's own font (the metrics-only fallback stays when the font cannot be opened).
#include <SDL_ttf.h>

#include <memory>

#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/render/Fonts.h"

namespace testsupport {

class RealFonts {
  public:
    RealFonts() {
        if (TTF_Init() != 0) return;
        fonts_ = std::make_unique<engine::SdlTextRasterizer>();
        if (fonts_->ok())
            engine::Fonts::Install(fonts_.get());
        else
            fonts_.reset();
    }
    ~RealFonts() {
        engine::Fonts::Install(nullptr);
        fonts_.reset();
        TTF_Quit();
    }
    RealFonts(const RealFonts&) = delete;
    RealFonts& operator=(const RealFonts&) = delete;
    bool ok() const { return fonts_ != nullptr; }

  private:
    std::unique_ptr<engine::SdlTextRasterizer> fonts_;
};

}  // namespace testsupport
