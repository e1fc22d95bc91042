#pragma once
// TextRasterizer over SDL_ttf: DejaVu Sans regular and bold, UTF-8, white glyphs with coverage in
// alpha. Each weight is opened once and set to the pixel size asked for; rendered strings are kept in a
// least-recently-used cache, so steady text costs nothing after its first frame. The cache holds only what is
// in use: a string not rendered for kKeepFrames presented frames is let go (EndFrame), and the pixels held
// stay under kMaxBytes, so new texts game after game (scores, names, gold) do not pile up.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/render/Fonts.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlTextRasterizer final : public TextRasterizer {
  public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Needs TTF_Init done. ok() is false when the regular font cannot be opened.
    SdlTextRasterizer(std::string regularPath = kRegularPath, std::string boldPath = kBoldPath);
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;
    bool ok() const { return ok_; }

    ImagePtr Render(const std::string& utf8, int pixelSize, bool bold) override;
    Vec2 Measure(const std::string& utf8, int pixelSize, bool bold) override;
    int LineHeight(int pixelSize, bool bold) override;

    size_t cachedStrings() const { return lru_.size(); }
    size_t cachedBytes() const { return bytes_; }
    // Called after each presented frame: lets go of strings not rendered for kKeepFrames frames.
    void EndFrame();

    static constexpr uint64_t kKeepFrames = 600;
    static constexpr size_t kMaxBytes = size_t{4} << 20;

  private:
    TTF_Font* Font(int pixelSize, bool bold);
    std::string regular_, bold_;
    bool ok_ = false;
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;  // pixels
        bool tried = false;
    };
    Face faces_[2];           // regular, bold
    using Key = std::string;  // size, weight and text in one string
    struct Cached {
        Key key;
        ImagePtr image;
        uint64_t lastUsed = 0;  // frame
    };
    void DropOldest();
    std::list<Cached> lru_;  // most recently used first
    std::unordered_map<Key, std::list<Cached>::iterator> index_;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace engine
