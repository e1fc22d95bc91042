#pragma once
// The window's size in pixels (set by the backend; 1280x720 by default and in headless runs).
namespace engine {

class Screen {
public:
    static int width() { return w_; }
    static int height() { return h_; }
    static void SetSize(int w, int h) {
        w_ = w > 0 ? w : 1;
        h_ = h > 0 ? h : 1;
    }

private:
    static inline int w_ = 1280, h_ = 720;
};

}  // namespace engine
