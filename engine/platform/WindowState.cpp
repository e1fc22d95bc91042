/*
 * Turns a window's place and size into one line of text and back, and works out a centred default
 * from the display's size. Save writes what Serialize builds; Load reads it through ReadSmallFile
 * and hands it to Parse, which checks sizes but not position. Whether the window can be reached on
 * a given display is a separate question for FitsDisplay. The functions share no state beyond the
 * size limits.
 */
#include "engine/platform/WindowState.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/SmallFile.h"

namespace engine {

WindowState WindowState::FitToDisplay(int displayW, int displayH) {
    WindowState s;
    const int maxW = std::max(1, displayW * 9 / 10), maxH = std::max(1, displayH * 9 / 10);
    // 16:9 limited by whichever side is short.
    int w = maxW, h = maxW * 9 / 16;
    // A wide display is limited by height: 3440x1440 allows 3096x1296, the width would need 1741
    // rows, so the result is 2304x1296.
    if (h > maxH) {
        h = maxH;
        w = maxH * 16 / 9;
    }
    // Below the smallest supported size the display decides: 800x600 or 90 % of it.
    if (w < kMinWidth || h < kMinHeight) {
        // This can give up 16:9: 1024x768 first yields 921x518, then the height is raised to 600,
        // giving 921x600.
        w = std::min(maxW, std::max(w, kMinWidth));
        h = std::min(maxH, std::max(h, kMinHeight));
    }
    s.width = w;
    s.height = h;
    s.x = (displayW - w) / 2;
    s.y = (displayH - h) / 2;
    return s;
}

bool WindowState::FitsDisplay(int displayX, int displayY, int displayW, int displayH) const {
    if (width < kMinWidth || height < kMinHeight || width > displayW || height > displayH) return false;
    // At least the top-left quarter lies on the display, so the title bar can be reached.
    return x >= displayX && y >= displayY && x + width / 4 <= displayX + displayW &&
           y + height / 4 <= displayY + displayH;
}

std::optional<WindowState> WindowState::Parse(const std::string& text) {
    std::istringstream in(text);
    WindowState s;
    int full = 0;
    // Text after the fifth number is ignored.
    if (!(in >> s.x >> s.y >> s.width >> s.height >> full) || (full != 0 && full != 1)) return std::nullopt;
    if (s.width < kMinWidth || s.height < kMinHeight || s.width > kMaxWindowWidth ||
        s.height > kMaxWindowHeight)
        return std::nullopt;
    s.fullscreen = full == 1;
    return s;
}

std::string WindowState::Serialize() const {
    std::ostringstream out;
    out << x << ' ' << y << ' ' << width << ' ' << height << ' ' << (fullscreen ? 1 : 0) << '\n';
    return out.str();
}

std::optional<WindowState> WindowState::Load(const std::string& path) {
    // One short line; anything else in its place (a fifo, a device, a huge file) is not read.
    const SmallFileRead read = ReadSmallFile(path, kMaxFileBytes);
    // Tested before bytes, which is empty in this case too, so a first run logs no warning.
    if (read.missing) return std::nullopt;  // first run
    if (!read.bytes) {
        Log::Warn("window state {} cannot be read ({}); opening at the display's fitted size", path,
                  read.error);
        return std::nullopt;
    }
    auto s = Parse(*read.bytes);
    if (!s) Log::Warn("window state {} is damaged; opening at the display's fitted size", path);
    return s;
}

bool WindowState::Save(const std::string& path) const {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!(out << Serialize()) || !out.flush()) {
            Log::Warn("cannot write the window state {}", tmp);
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Warn("cannot replace the window state {}", path);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // Exactly three conversions means nothing follows the height: "1280x720" gives 3, "1280x720p"
    // gives 4 and is refused. The outputs are set only on success.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    if (w < kMinWindowWidth || h < kMinWindowHeight || w > kMaxWindowWidth || h > kMaxWindowHeight)
        return false;
    width = w;
    height = h;
    return true;
}

}  // namespace engine
