#pragma once
// Where the window opens and how it is remembered between runs. The window opens at the size and
// position it had when the game last closed (and full screen if it was), provided that still fits
// the display; otherwise at the largest 16:9 size that fits in 90 % of the display, never below the
// smallest supported size. The state is a one-line text file in the data folder:
//   "x y width height fullscreen"   e.g. "120 80 1280 720 0"
// A missing or damaged file is logged and ignored; nothing here touches a library.
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

struct WindowState {
    static constexpr int kMinWidth = 800, kMinHeight = 600;
    static constexpr std::size_t kMaxFileBytes = 4096;  // the file is one short line

    int x = 0, y = 0;  // top-left corner in desktop coordinates
    int width = 1280, height = 720;
    bool fullscreen = false;

    // The largest 16:9 size inside 90 % of a display of displayW x displayH pixels, but at least the
    // smallest supported size (a display smaller than that gets 90 % of itself).
    static WindowState FitToDisplay(int displayW, int displayH);
    // Reads the stored state; nothing when the file is missing or damaged (logged).
    static std::optional<WindowState> Load(const std::string& path);
    // Writes the state (temporary file then rename); false (logged) when it cannot.
    bool Save(const std::string& path) const;
    // True when the stored window fits on a display of that size (it can be seen and moved).
    bool FitsDisplay(int displayX, int displayY, int displayW, int displayH) const;

    static std::optional<WindowState> Parse(const std::string& text);
    std::string Serialize() const;
};

// The window (and headless frame) sizes the game takes: at least 640x480 (the layout is made for
// 800x600 and up, but a shorter window such as 1280x560 must still open, e.g. to look at it) and
// at most 7680x4320, the largest display made (a frame of 16384x16384 would take a gigabyte).
inline constexpr int kMinWindowWidth = 640, kMinWindowHeight = 480;
inline constexpr int kMaxWindowWidth = 7680, kMaxWindowHeight = 4320;
// Parses "WxH" within those sizes.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace engine
