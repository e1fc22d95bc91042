// Waits for the first change of an X screen: takes the root window's pixels, writes READY_FILE,
// then reads the pixels again as fast as the server answers until they differ, and prints the wall
// clock of that moment in microseconds (or -1 after TIMEOUT seconds). table_under_x.sh starts a
// game or a peer right after READY_FILE appears and subtracts its own start time.
// Usage: first_paint READY_FILE TIMEOUT   (on DISPLAY; built by table_under_x.sh with -lX11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long long NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool Grab(Display* d, Window root, int w, int h, std::vector<char>& out) {
    XImage* img =
        XGetImage(d, root, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!img) return false;
    const size_t bytes = static_cast<size_t>(img->bytes_per_line) * static_cast<size_t>(img->height);
    out.assign(img->data, img->data + bytes);
    XDestroyImage(img);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s READY_FILE TIMEOUT\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "first_paint: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a{};
    XGetWindowAttributes(d, root, &a);
    std::vector<char> blank, now;
    if (!Grab(d, root, a.width, a.height, blank)) return 1;
    if (FILE* f = std::fopen(argv[1], "w")) std::fclose(f);
    const long long until = NowMicros() + static_cast<long long>(std::atof(argv[2]) * 1e6);
    while (NowMicros() < until) {
        if (Grab(d, root, a.width, a.height, now) && now != blank) {
            std::printf("%lld\n", NowMicros());
            XCloseDisplay(d);
            return 0;
        }
    }
    std::printf("-1\n");
    XCloseDisplay(d);
    return 0;
}
