#pragma once
// Screenshots from tests, for people to look at: when OKEY_SHOT_DIR is set, a test may draw the
// scene (world and UI) with real fonts into a PNG there. Nothing is written otherwise.
#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/render/Fonts.h"
#include "engine/render/Image.h"
#include "engine/render/ImageRenderDevice.h"
#include "engine/render/Painter.h"
#include "engine/render/PngWriter.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace testsupport {

inline const char* ShotDir() {
    return std::getenv("OKEY_SHOT_DIR");
}

// Installs DejaVu Sans while alive (when screenshots are asked for), so texts and tile numbers
// are drawn as in the game.
class ShotFonts {
  public:
    ShotFonts() {
        if (!ShotDir() || TTF_Init() != 0) return;
        fonts_ = std::make_unique<engine::SdlTextRasterizer>();
        if (!fonts_->ok()) {
            fonts_.reset();
            return;
        }
        engine::Fonts::Install(fonts_.get());
        auto coin = std::make_shared<engine::Image>(64, 64, engine::Rgba8{0, 0, 0, 0});
        {
            engine::Painter p(*coin);
            p.FillCircle({32, 32}, 31, engine::Color::Rgb(176, 118, 20));
            p.FillCircle({32, 32}, 26, engine::Color::Rgb(255, 204, 64));
        }
        engine::Text::SetDefaultIcons({engine::MakeSprite(coin, 64.0f)});
    }
    ~ShotFonts() {
        if (!fonts_) return;
        engine::Fonts::Install(nullptr);
        engine::Text::SetDefaultIcons({});
        fonts_.reset();
        TTF_Quit();
    }
    ShotFonts(const ShotFonts&) = delete;
    ShotFonts& operator=(const ShotFonts&) = delete;

  private:
    std::unique_ptr<engine::SdlTextRasterizer> fonts_;
};

// Draws the world and the UI at 1280x720 into OKEY_SHOT_DIR/<name>.png, when set.
inline void Shot(const std::string& name) {
    if (!ShotDir()) return;
    engine::ImageRenderDevice dev(1280, 720);
    engine::WorldRenderer::Draw(dev);
    engine::UISystem::Get().Draw(dev);
    engine::PngWriter::Write(dev.image(), std::string(ShotDir()) + "/" + name + ".png");
}

}  // namespace testsupport
