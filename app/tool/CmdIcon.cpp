// okey101-tool icon SIZE FILE.png
// Paints the application icon (SIZE x SIZE pixels, 1 to 256) and writes it as a PNG; the build
// makes the desktop icons with it. The tile numbers use DejaVu Sans as in the game when the font
// is installed, and the game's stroked digits otherwise.
#include <SDL_ttf.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/tool/ToolCommand.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/render/Fonts.h"
#include "engine/render/PngWriter.h"
#include "game/model/AppIconArt.h"

namespace {

int Icon(const std::vector<std::string>& args) {
    if (args.size() != 2) return tool::BadInput("icon: expected SIZE FILE.png");
    int size = 0;
    try {
        size_t used = 0;
        size = std::stoi(args[0], &used);
        if (used != args[0].size()) size = 0;
    } catch (const std::exception&) {
        size = 0;
    }
    if (size < 1 || size > okey::AppIconArt::kMasterSize)
        return tool::BadInput("icon: SIZE must be a whole number from 1 to " +
                              std::to_string(okey::AppIconArt::kMasterSize));

    // The game's font, for as long as the painting takes.
    std::unique_ptr<engine::SdlTextRasterizer> fonts;
    const bool ttf = TTF_Init() == 0;
    if (ttf) {
        fonts = std::make_unique<engine::SdlTextRasterizer>();
        if (fonts->ok()) engine::Fonts::Install(fonts.get());
    }
    const engine::ImagePtr icon = okey::AppIconArt::Paint(size);
    const bool written = icon && engine::PngWriter::Write(*icon, args[1]);
    engine::Fonts::Install(nullptr);
    fonts.reset();
    if (ttf) TTF_Quit();
    if (!written) return tool::BadInput("icon: cannot write " + args[1]);
    std::printf("%s\n", nlohmann::ordered_json{{"file", args[1]}, {"size", size}}.dump().c_str());
    return 0;
}

const tool::Register reg{"icon", "SIZE FILE.png", Icon};

}  // namespace
