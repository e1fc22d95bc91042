#pragma once
// The desktop backend over SDL2: one resizable window ("Okey 101"; WindowState says where it
// opens; F11 and Alt+Enter toggle full screen), an SDL renderer behind RenderDevice (a software
// renderer draws straight into the window's own framebuffer, with no GL rasteriser in between), DejaVu Sans
// through SDL_ttf, sound mixed into SDL's audio output, and the window's events turned into engine input:
//   mouse button 1 and the first finger are the one pointer (press / move / release, window pixels)
//   keys -> Input::OnKey / OnKeyUp, typed text -> Input::OnText (with an on-screen keyboard, text input is
//   on only while a UI text field has the focus), mouse wheel -> UISystem::AddWheel
//   minimised or focus lost -> pause notification (true); restored or focus gained -> (false)
//   window closed -> Platform::Quit (the loop then sends pause and quit notifications)
// Each of these passes InputEvents (so a recording sees it); a size change is told there too.
// Headless mode uses SDL's dummy video driver with the software renderer and dummy audio, so the
// same code runs with no display. A failed audio device leaves the game muted.
#include <SDL_events.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Image;
class SdlAudioDevice;
class SdlRenderDevice;
class SdlTextRasterizer;

class SdlBackend final : public Backend {
  public:
    struct Config {
        std::string title = "Okey 101";
        int width = 1280, height = 720;
        // With no size given a window opens as it was last closed (windowStatePath) or fitted to
        // the display; headless frames are always width x height.
        bool sizeGiven = false;
        std::string windowStatePath;
        bool headless = false;
        bool audio = true;
    };

    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window and installs fonts, audio and the URL opener. False (logged) when SDL or the
    // window cannot be started. A real window's renderer is made on the first Device() call, once
    // the GL question asked at start-up is answered; if it cannot be made, the run is asked to
    // quit and drawingFailed() says so.
    bool Init(const Config& config);
    bool drawingFailed() const { return rendererFailed_; }
    void Shutdown();

    void PollEvents() override;
    // A recorded size resizes the window; a recorded focus change pauses as the window's would.
    void Inject(const InputEvent& e) override;
    RenderDevice* Device() override;
    bool SaveScreenshot(const std::string& path) override;
    void Present() override;
    bool TakeRedrawRequest() override;
    double Now() override;
    void Sleep(double seconds) override;
    // SDL_WaitEventTimeout; FrameDemand::Wake() pushes an event of our own to end it.
    bool WaitForEvent(double timeoutSeconds) override;
    void SetEventArrival(void (*arrived)()) override;

    // The frame drawn so far, as an image (tests, screenshots).
    bool ReadFrame(Image& out) const;
    bool paused() const { return paused_; }
    // Full screen on the window's display, or back to the window it was (F11, Alt+Enter).
    void ToggleFullscreen();
    bool fullscreen() const;
    bool audioOpen() const;
    // Reads a PNG (or any format SDL_image knows) into an image; false when it cannot. SDL_image is
    // opened at the first call (the game reads no image file; its tests read screenshots back).
    static bool LoadImageFile(const std::string& path, Image& out);
    // Makes Platform::ShowMessageBox show SDL's simple message box (a window of its own, so it
    // works before Init). Not for headless runs.
    static void InstallMessageBox();
    // Handles one event the way PollEvents does (exposed for tests).
    void HandleEvent(const SDL_Event& e);

  private:
    // A device event: dropped during a replay (a quit excepted), else applied.
    void FromDevice(const InputEvent& e);
    void Apply(const InputEvent& e);
    void SetPaused(bool paused);
    void UpdateScreenSize();
    bool CreateRenderer(bool headless);
    bool EnsureRenderer();
    bool headless_ = false;
    bool rendererFailed_ = false;
    int glProbe_ = -1;  // the child process asking about GL, until its answer is taken
    // The answer of an earlier run (renderer.txt beside the window state): 1 software, 0 not,
    // -1 none. With one, the first frame does not wait for the child, whose answer is kept for
    // the next run once it comes.
    int knownSoftware_ = -1;
    std::string probeCachePath_;
    void KeepProbeAnswer(bool software);
    void TakeProbeAnswerIfDone();
    void RememberWindowedPlace();
    void SaveWindowState();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    std::unique_ptr<SdlTextRasterizer> fonts_;
    std::unique_ptr<SdlAudioDevice> audio_;
    bool sdlStarted_ = false, ttfStarted_ = false;
    bool paused_ = false;
    bool nativeFramebuffer_ = false;
    bool redraw_ = true;  // the window's content is lost or stale
    std::string windowStatePath_;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;  // last place out of full screen
    bool textInput_ = false;                                             // SDL text input events are on
    long long finger_ = -1;                    // the finger that is the pointer, or -1
    float mouseScaleX_ = 1, mouseScaleY_ = 1;  // window points to output pixels
    // Headless, a replayed size reaches the screen at once and the (unseen) window only when a
    // frame is drawn: each window size costs a framebuffer of its own, so sizes that change every
    // frame would otherwise allocate and clear one per frame. 0: none pending.
    int pendingWidth_ = 0, pendingHeight_ = 0;
    // An event taken by WaitForEvent, handled first by the next PollEvents.
    std::optional<SDL_Event> waited_;
    bool presentedSinceTrim_ = false;  // a frame was presented since the heap was last trimmed
};

}  // namespace engine
