#pragma once
// Process-wide choices made on the command line that game code reads later (the app sets them
// before the first scene loads).
namespace okey {

class LaunchOptions {
  public:
    // --autoplay: the user's seat is played by the computer player.
    static bool Autoplay() { return autoplay_; }
    static void SetAutoplay(bool on) { autoplay_ = on; }
    // --headless: no window; a virtual clock drives the frames.
    static bool Headless() { return headless_; }
    static void SetHeadless(bool on) { headless_ = on; }

  private:
    static inline bool autoplay_ = false;
    static inline bool headless_ = false;
};

}  // namespace okey
