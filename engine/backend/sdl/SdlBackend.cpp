#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <optional>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/ScreenshotPng.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/backend/sdl/X11Errors.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowState.h"
#include "engine/render/Fonts.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

Key MapKey(SDL_Keycode k, char32_t& ch) {
    ch = 0;
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // the phone's back button
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            ch = U' ';
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        default:
            break;
    }
    // Printable keys report their unshifted character (letters come lower case).
    if (k > 32 && k < 127) {
        ch = static_cast<char32_t>(k);
        return Key::Char;
    }
    return Key::None;
}

// True when the current GL context draws on the CPU (Mesa's llvmpipe and softpipe, or a generic
// software rasteriser): then SDL's own software renderer on the window's framebuffer costs less.
bool GlIsSoftware() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return false;
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

// Whether the GL renderer of this machine rasterises on the CPU, asked in a short-lived child
// process: the answer costs the game little, while asking in the game itself would keep the GL
// driver (for a software rasteriser, a whole compiler) loaded after the renderer is given up.
// The child only makes a GL context and reads its renderer's name (no SDL renderer, so no shader
// is compiled), and it runs while the game starts SDL and opens its window: StartGlProbe before
// SDL is started, while the process has no other threads; GlProbeSaysSoftware before the
// renderer is made.
int StartGlProbe() {
#if defined(__linux__)
    const pid_t child = fork();
    if (child == 0) {
        int code = 2;  // no GL at all
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL)) {
                if (SDL_GLContext context = SDL_GL_CreateContext(w)) {
                    code = GlIsSoftware() ? 1 : 0;
                    (void)context;
                }
            }
        }
        _exit(code);  // no clean-up in the child: the parent owns the display connection's state
    }
    return child > 0 ? static_cast<int>(child) : -1;
#else
    return -1;
#endif
}

// The child's answer: 1 software, 0 not (or no GL), -1 not yet (only when not waiting).
int GlProbeAnswer(int probe, bool wait) {
#if defined(__linux__)
    if (probe <= 0) return 0;
    int status = 0;
    const pid_t done = waitpid(static_cast<pid_t>(probe), &status, wait ? 0 : WNOHANG);
    if (done == 0) return -1;
    if (done != probe || !WIFEXITED(status)) return 0;
    return WEXITSTATUS(status) == 1 ? 1 : 0;
#else
    (void)probe, (void)wait;
    return 0;
#endif
}

bool GlProbeSaysSoftware(int probe) {
    return GlProbeAnswer(probe, true) == 1;
}

// Ends a child whose answer is no longer wanted (at exit) without waiting for its GL driver.
void DropGlProbe(int probe) {
#if defined(__linux__)
    if (probe <= 0) return;
    kill(static_cast<pid_t>(probe), SIGKILL);
    int status = 0;
    waitpid(static_cast<pid_t>(probe), &status, 0);
#else
    (void)probe;
#endif
}

// Whether the machine has a device node a hardware GL driver draws through (Mesa's DRM nodes,
// NVIDIA's own driver, WSL's GPU). Without one every GL renderer is a software rasteriser, so
// there is nothing to ask the child for.
bool MayHaveGpu() {
#if defined(__linux__)
    std::error_code ec;
    for (const char* node : {"/dev/dri", "/dev/nvidiactl", "/dev/nvidia0", "/dev/dxg"})
        if (std::filesystem::exists(node, ec)) return true;
    return false;
#else
    return true;
#endif
}

bool SoftwareRequested() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && std::strcmp(driver, "software") == 0;
}

}  // namespace

SdlBackend::SdlBackend() = default;

void SdlBackend::InstallMessageBox() {
    Platform::SetMessageBoxShower(
        [](const std::string& title, const std::string& text, const std::string& button) {
            SDL_MessageBoxButtonData ok{};
            ok.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            ok.text = button.c_str();
            SDL_MessageBoxData box{};
            box.flags = SDL_MESSAGEBOX_ERROR;
            box.title = title.c_str();
            box.message = text.c_str();
            box.numbuttons = 1;
            box.buttons = &ok;
            int pressed = 0;
            return SDL_ShowMessageBox(&box, &pressed) == 0;
        });
}

bool SdlBackend::CreateRenderer(bool headless) {
    const auto software = [this] {
        // A software renderer then presents through the window system's own framebuffer, not
        // through a texture of yet another renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        nativeFramebuffer_ = renderer_ != nullptr;
    };
    if (headless || SoftwareRequested()) {
        software();
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
            std::strncmp(info.name, "opengl", 6) == 0 && GlIsSoftware()) {
            Log::Info("the GL renderer rasterises in software; drawing in software instead");
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        if (!renderer_) {
            if (!info.name) Log::Warn("no accelerated renderer ({}); drawing in software", SDL_GetError());
            software();
        }
    }
    if (!renderer_) {
        Log::Error("SDL_CreateRenderer: {}", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlBackend::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::RememberWindowedPlace() {
    if (!window_ || fullscreen()) return;
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
}

void SdlBackend::ToggleFullscreen() {
    if (!window_) return;
    const bool toFull = !fullscreen();
    if (toFull) RememberWindowedPlace();
    if (SDL_SetWindowFullscreen(window_, toFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("cannot switch full screen: {}", SDL_GetError());
        return;
    }
    redraw_ = true;
    UpdateScreenSize();
}

void SdlBackend::SaveWindowState() {
    if (windowStatePath_.empty() || !window_) return;
    RememberWindowedPlace();
    WindowState s;
    s.x = windowedX_;
    s.y = windowedY_;
    s.width = windowedW_;
    s.height = windowedH_;
    s.fullscreen = fullscreen();
    s.Save(windowStatePath_);
}

SdlBackend::~SdlBackend() {
    Shutdown();
}

bool SdlBackend::Init(const Config& config) {
    if (config.headless) {
        // Hints win over nothing but must come before SDL_Init.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touch and mouse are one pointer: we read fingers ourselves, so no mouse events made from touch
    // count, and no touch events are made from the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Where the only GL renderer is a software rasteriser, SDL's software renderer drawing straight
    // into the window's framebuffer costs a third of the CPU time and half the memory.
    if (!config.headless && !SoftwareRequested() && !MayHaveGpu()) {
        Log::Info("no GPU device on this machine; drawing in software");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    const int glProbe = !config.headless && !SoftwareRequested() ? StartGlProbe() : -1;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error("SDL_Init: {}", SDL_GetError());
        GlProbeSaysSoftware(glProbe);  // reaps the child
        return false;
    }
    sdlStarted_ = true;
    // Without a display SDL falls back to a driver that draws nowhere ("offscreen"): the game
    // would run with no window, unseen, holding its data folder. Only a run that asks for such a
    // driver (--headless, or SDL_VIDEODRIVER) gets one.
    if (!config.headless) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const bool drawsNowhere =
            driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (drawsNowhere && !(asked && *asked)) {
            Log::Error(
                "no display to open the game's window on (DISPLAY and WAYLAND_DISPLAY lead nowhere; SDL "
                "chose the '{}' video driver); start the game from a desktop session, or with --headless "
                "to run it without a window",
                driver);
            GlProbeSaysSoftware(glProbe);  // reaps the child
            SDL_Quit();
            sdlStarted_ = false;
            return false;
        }
    }
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = config.width, h = config.height;
    bool full = false;
    windowStatePath_ = config.headless ? std::string() : config.windowStatePath;
    if (!config.headless && !config.sizeGiven) {
        SDL_Rect usable{0, 0, config.width, config.height};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        std::optional<WindowState> stored;
        if (!windowStatePath_.empty()) stored = WindowState::Load(windowStatePath_);
        WindowState place = WindowState::FitToDisplay(usable.w, usable.h);
        place.x += usable.x;
        place.y += usable.y;
        if (stored && stored->FitsDisplay(usable.x, usable.y, usable.w, usable.h)) place = *stored;
        x = place.x;
        y = place.y;
        w = place.width;
        h = place.height;
        full = stored && stored->fullscreen;
    }
    window_ = SDL_CreateWindow(config.title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        Log::Error("SDL_CreateWindow: {}", SDL_GetError());
        GlProbeSaysSoftware(glProbe);  // reaps the child
        Shutdown();
        return false;
    }
    sdl::InstallX11ErrorHandler(window_);
    SDL_SetWindowMinimumSize(window_, std::min(WindowState::kMinWidth, w),
                             std::min(WindowState::kMinHeight, h));
    RememberWindowedPlace();
    headless_ = config.headless;
    glProbe_ = glProbe;
    if (glProbe_ > 0 && !windowStatePath_.empty()) {
        probeCachePath_ = std::filesystem::path(windowStatePath_).replace_filename("renderer.txt").string();
        std::ifstream in(probeCachePath_);
        std::string word;
        if (in >> word && (word == "software" || word == "gl")) knownSoftware_ = word == "software" ? 1 : 0;
    }
    // While the GL question is being answered the game goes on starting (the first scene paints its
    // art); the renderer is made when the first frame asks for the device.
    if (glProbe_ <= 0 && !EnsureRenderer()) {
        Shutdown();
        return false;
    }
    if (full) ToggleFullscreen();
    UpdateScreenSize();
    SDL_DisableScreenSaver();
    Platform::SetNeverSleep(true);

    if (TTF_Init() != 0) {
        Log::Error("TTF_Init: {}; text is not drawn", TTF_GetError());
    } else {
        ttfStarted_ = true;
        fonts_ = std::make_unique<SdlTextRasterizer>();
        if (fonts_->ok())
            Fonts::Install(fonts_.get());
        else
            Log::Error("DejaVu Sans not found at {}; text is not drawn", SdlTextRasterizer::kRegularPath);
    }
    if (config.audio) {
        audio_ = std::make_unique<SdlAudioDevice>();
        if (audio_->Open())
            AudioDevice::Install(audio_.get());
        else
            audio_.reset();
    }
    Platform::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    textInput_ = SDL_IsTextInputActive() == SDL_TRUE;
    return true;
}

bool SdlBackend::EnsureRenderer() {
    if (device_) return true;
    if (rendererFailed_ || !window_) return false;
    if (glProbe_ > 0 && knownSoftware_ < 0) {
        const bool glIsSoftware = GlProbeSaysSoftware(glProbe_);
        glProbe_ = -1;
        KeepProbeAnswer(glIsSoftware);
        if (glIsSoftware) {
            Log::Info("the GL renderer rasterises in software; drawing in software instead");
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        }
    } else if (knownSoftware_ == 1) {
        // As the last run found; the child's answer for the next run comes after the first frame.
        Log::Info("the GL renderer rasterised in software last time; drawing in software");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    if (!CreateRenderer(headless_)) {
        rendererFailed_ = true;
        Platform::Quit();  // nothing can be shown: the loop ends and the run reports the failure
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    Log::Info("video driver {}, renderer {}{}", SDL_GetCurrentVideoDriver(), info.name ? info.name : "?",
              nativeFramebuffer_ ? " into the window's framebuffer" : "");
    device_ = std::make_unique<SdlRenderDevice>(renderer_);
    UpdateScreenSize();
    return true;
}

void SdlBackend::KeepProbeAnswer(bool software) {
    if (probeCachePath_.empty() || knownSoftware_ == (software ? 1 : 0)) return;
    std::ofstream out(probeCachePath_, std::ios::trunc);
    out << (software ? "software" : "gl") << "\n";
    if (!out) Log::Warn("cannot write {}", probeCachePath_);
    knownSoftware_ = software ? 1 : 0;
}

void SdlBackend::TakeProbeAnswerIfDone() {
    if (glProbe_ <= 0 || !device_) return;
    const int answer = GlProbeAnswer(glProbe_, false);
    if (answer < 0) return;
    glProbe_ = -1;
    KeepProbeAnswer(answer == 1);
}

void SdlBackend::Shutdown() {
    DropGlProbe(glProbe_);  // a child never asked, or still asking
    glProbe_ = -1;
    if (AudioDevice::Get() == audio_.get()) AudioDevice::Install(nullptr);
    audio_.reset();
    if (fonts_ && Fonts::Installed() == fonts_.get()) Fonts::Install(nullptr);
    fonts_.reset();
    if (ttfStarted_) TTF_Quit();
    ttfStarted_ = false;
    SaveWindowState();
    windowStatePath_.clear();
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) {
        SDL_DestroyWindow(window_);
        // The server's answers to the window's last requests arrive while this handler still listens.
        sdl::SyncX11();
    }
    window_ = nullptr;
    if (sdlStarted_) {
        Platform::SetUrlOpener(nullptr);
        SDL_Quit();
    }
    sdlStarted_ = false;
}

void SdlBackend::UpdateScreenSize() {
    if (!window_) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Before the renderer exists the output is the window's size in pixels.
    int pw = 0, ph = 0;
    if (device_) {
        device_->UpdateSize();
        pw = device_->width();
        ph = device_->height();
    } else {
        SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    }
    Screen::SetSize(pw, ph);
    mouseScaleX_ = ww > 0 ? static_cast<float>(pw) / ww : 1.0f;
    mouseScaleY_ = wh > 0 ? static_cast<float>(ph) / wh : 1.0f;
}

void SdlBackend::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Engine::Get().SendApplicationPause(paused);
}

void SdlBackend::FromDevice(const InputEvent& e) {
    // A replay feeds the engine itself; of the device only the close button still counts.
    if (InputEvents::Replaying() && e.kind != InputEvent::Kind::Quit) return;
    Apply(e);
}

void SdlBackend::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Focus:
            // Only a change is an event: minimised and focus lost both pause once.
            if (paused_ == !e.focused) return;
            InputEvents::Tell(e);
            SetPaused(!e.focused);
            return;
        default:
            InputEvents::Deliver(e);
            return;
    }
}

void SdlBackend::Inject(const InputEvent& e) {
    if (e.kind != InputEvent::Kind::Size) return Apply(e);
    if (headless_) {
        // Headless frames are always the screen's size in pixels (no scaling of points), within
        // the window's smallest size as SDL will hold it.
        int minW = 1, minH = 1;
        if (window_) SDL_GetWindowMinimumSize(window_, &minW, &minH);
        pendingWidth_ = std::max({1, minW, e.width});
        pendingHeight_ = std::max({1, minH, e.height});
        Screen::SetSize(pendingWidth_, pendingHeight_);
        mouseScaleX_ = mouseScaleY_ = 1.0f;
        redraw_ = true;
        return;
    }
    // The window takes the recorded size (in its own points); the screen follows its real size.
    if (window_) {
        const int w = std::max(1, static_cast<int>(static_cast<float>(e.width) / mouseScaleX_ + 0.5f));
        const int h = std::max(1, static_cast<int>(static_cast<float>(e.height) / mouseScaleY_ + 0.5f));
        SDL_SetWindowSize(window_, w, h);
    }
    redraw_ = true;
    UpdateScreenSize();
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
    InputEvent in;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.kind = InputEvent::Kind::PointerMove;
            in.pos = {e.motion.x * mouseScaleX_, e.motion.y * mouseScaleY_};
            FromDevice(in);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            in.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
            in.pos = {e.button.x * mouseScaleX_, e.button.y * mouseScaleY_};
            FromDevice(in);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (InputEvents::Replaying()) break;
            // The first finger down is the pointer until it lifts; other fingers are ignored.
            const long long id = static_cast<long long>(e.tfinger.fingerId);
            in.pos = {e.tfinger.x * Screen::width(), e.tfinger.y * Screen::height()};
            if (e.type == SDL_FINGERDOWN) {
                if (finger_ >= 0) break;
                finger_ = id;
                in.kind = InputEvent::Kind::PointerDown;
                FromDevice(in);
            } else if (id == finger_) {
                if (e.type == SDL_FINGERMOTION) {
                    in.kind = InputEvent::Kind::PointerMove;
                } else {
                    in.kind = InputEvent::Kind::PointerUp;
                    finger_ = -1;
                }
                FromDevice(in);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (InputEvents::Replaying()) break;
            const SDL_Keycode sym = e.key.keysym.sym;
            if (sym == SDLK_F11 ||
                ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0)) {
                // The window's own key: what the game sees of it is the size that follows.
                if (e.type == SDL_KEYDOWN && e.key.repeat == 0) ToggleFullscreen();
                break;
            }
            in.key = MapKey(e.key.keysym.sym, in.ch);
            in.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            if (in.key != Key::None) FromDevice(in);
            break;
        }
        case SDL_TEXTINPUT:
            in.kind = InputEvent::Kind::Text;
            in.text = e.text.text;
            FromDevice(in);
            break;
        case SDL_MOUSEWHEEL:
            in.kind = InputEvent::Kind::Wheel;
            in.amount = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            FromDevice(in);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                    redraw_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    redraw_ = true;
                    UpdateScreenSize();
                    RememberWindowedPlace();
                    // During a replay the size came from the recording (Inject), not from the user.
                    if (!InputEvents::Replaying()) {
                        in.kind = InputEvent::Kind::Size;
                        in.width = Screen::width();
                        in.height = Screen::height();
                        InputEvents::Tell(in);
                    }
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    RememberWindowedPlace();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    in.kind = InputEvent::Kind::Focus;
                    in.focused = false;
                    FromDevice(in);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    in.kind = InputEvent::Kind::Focus;
                    in.focused = true;
                    FromDevice(in);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    in.kind = InputEvent::Kind::Quit;
                    FromDevice(in);
                    break;
                default:
                    break;
            }
            break;
        case SDL_QUIT:
            in.kind = InputEvent::Kind::Quit;
            FromDevice(in);
            break;
        default:
            break;
    }
}

void SdlBackend::PollEvents() {
    if (waited_) {
        const SDL_Event held = *waited_;
        waited_.reset();
        HandleEvent(held);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // Where typing needs an on-screen keyboard (phones), text input follows the focused text field,
    // which shows and hides the keyboard; a desktop keeps it on.
    if (SDL_HasScreenKeyboardSupport() != SDL_TRUE) return;
    const bool wantText = UISystem::Get().focusedInput() != nullptr;
    if (wantText != textInput_) {
        textInput_ = wantText;
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

RenderDevice* SdlBackend::Device() {
    if (pendingWidth_ > 0 && window_) {
        SDL_SetWindowSize(window_, pendingWidth_, pendingHeight_);
        pendingWidth_ = pendingHeight_ = 0;
        if (EnsureRenderer()) UpdateScreenSize();
    }
    return EnsureRenderer() ? device_.get() : nullptr;
}

bool SdlBackend::ReadFrame(Image& out) const {
    return device_ && device_->ReadPixels(out);
}

bool SdlBackend::audioOpen() const {
    return audio_ && audio_->isOpen();
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    Image frame;
    if (!ReadFrame(frame)) return false;
    return WriteScreenshotPng(frame, path);
}

bool SdlBackend::TakeRedrawRequest() {
    const bool r = redraw_;
    redraw_ = false;
    return r;
}

void SdlBackend::Present() {
    if (!renderer_) return;
    SDL_RenderPresent(renderer_);
    device_->EndFrame();
    presentedSinceTrim_ = true;
    TakeProbeAnswerIfDone();
    if (fonts_) fonts_->EndFrame();
}

double SdlBackend::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::Sleep(double seconds) {
#ifdef __EMSCRIPTEN__
    // The browser paces the frames; a wait here would only block the page.
    (void)seconds;
    return;
#endif
    if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

namespace {
Uint32 g_wakeEvent = 0;  // SDL_RegisterEvents' number for FrameDemand::Wake, 0 before Init

void PushWake() {
    if (g_wakeEvent == 0 || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event e{};
    e.type = g_wakeEvent;
    SDL_PushEvent(&e);  // thread-safe
}
}  // namespace

namespace {
std::atomic<void (*)()> g_arrived{nullptr};  // SetEventArrival's callback

int CallArrived(void*, SDL_Event* e) {
    // Every poll ends with a sentinel of SDL's own: not an event for the game.
    if (e->type == SDL_POLLSENTINEL) return 0;
    if (void (*arrived)() = g_arrived.load(std::memory_order_acquire)) arrived();
    return 0;
}
}  // namespace

void SdlBackend::SetEventArrival(void (*arrived)()) {
    void (*const was)() = g_arrived.exchange(arrived, std::memory_order_acq_rel);
    // SDL calls a watch for every event pushed to its queue, the device's and the wake's alike.
    if (arrived && !was) SDL_AddEventWatch(CallArrived, nullptr);
    if (!arrived && was) SDL_DelEventWatch(CallArrived, nullptr);
}

bool SdlBackend::WaitForEvent(double timeoutSeconds) {
    if (waited_ || FrameDemand::TakeWake()) return true;
    if (g_wakeEvent == 0) {
        g_wakeEvent = SDL_RegisterEvents(1);
        if (g_wakeEvent == static_cast<Uint32>(-1)) g_wakeEvent = 0;
        FrameDemand::SetWaker(&PushWake);
        if (FrameDemand::TakeWake()) return true;  // woken before the waker was in place
    }
    // A rest that may be long lets the sound device go while it is silent, lets go of the textures
    // that are not on the screen, and hands the heap's free pages back (painting and scaling art
    // frees large blocks that malloc otherwise keeps).
    if (audio_ && timeoutSeconds > 0.25) audio_->Suspend();
    if (timeoutSeconds > 0.25 && presentedSinceTrim_) {
        presentedSinceTrim_ = false;
        if (device_) device_->ReleaseUnused();
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
    // Whole milliseconds, rounded up, so that whatever is due is due when the rest ends.
    const int ms =
        timeoutSeconds >= 1e6 ? -1 : static_cast<int>(std::ceil(std::max(0.0, timeoutSeconds) * 1000.0));
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms) == 0) return false;
    waited_ = e;
    return true;
}

}  // namespace engine
