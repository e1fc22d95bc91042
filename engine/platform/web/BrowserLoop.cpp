#include "engine/platform/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Backend.h"

namespace engine {
namespace {

struct Loop {
    Application* app = nullptr;
    Backend* backend = nullptr;
    std::function<void()> atEnd;
    bool hidden = false;
    bool ended = false;
    bool drawn = false;    // the first frame has run
    bool resting = false;  // the main loop is paused until an event, a wake or restTimer
    bool arrived = false;  // an event was queued since the last frame began
    int restTimer = 0;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void EndRest(bool woken) {
    Loop& loop = TheLoop();
    if (!loop.resting) return;
    loop.resting = false;
    if (woken) emscripten_clear_timeout(loop.restTimer);
    loop.app->Rested(woken);
    if (!loop.ended) emscripten_resume_main_loop();
}

void RestTimeUp(void*) {
    EndRest(false);
}

// An event for the game (input, the window, FrameDemand::Wake) or the page shown again.
void Arrived() {
    TheLoop().arrived = true;
    EndRest(true);
}

// While the app has nothing due, the page runs no frames at all (no animation-frame callbacks
// either) until something arrives or the due time comes, at most Application::kLongestRest.
void RestIfIdle(Loop& loop) {
    if (loop.app->FrameDue() || loop.arrived) return;
    const double wait = std::min(loop.app->SecondsUntilDue(), Application::kLongestRest);
    loop.resting = true;
    emscripten_pause_main_loop();
    loop.restTimer = emscripten_set_timeout(RestTimeUp, wait * 1000.0, nullptr);
}

void Frame(void*) {
    Loop& loop = TheLoop();
    if (loop.ended) return;
    loop.arrived = false;
    const bool more = loop.app->RunFrame();
    if (!loop.drawn) {
        loop.drawn = true;
        EM_ASM({
            if (Module.okeyFirstFrame) Module.okeyFirstFrame();
        });
    }
    if (more) {
        RestIfIdle(loop);
        return;
    }
    loop.ended = true;
    emscripten_cancel_main_loop();
    loop.backend->SetEventArrival(nullptr);
    FrameDemand::SetWaker(nullptr);
    Engine::Get().SendApplicationPause(true);
    Engine::Get().SendApplicationQuit();
    if (loop.atEnd) loop.atEnd();
    EM_ASM({
        if (Module.okeyStopped) Module.okeyStopped();
    });
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    Loop& loop = TheLoop();
    if (loop.ended || static_cast<bool>(e->hidden) == loop.hidden) return EM_FALSE;
    loop.hidden = e->hidden;
    Log::Info("the page is {}", loop.hidden ? "hidden" : "shown again");
    Engine::Get().SendApplicationPause(loop.hidden);
    Arrived();
    return EM_FALSE;
}

}  // namespace

void RunBrowserLoop(Application& app, Backend& backend, std::function<void()> atEnd) {
    Loop& loop = TheLoop();
    loop.app = &app;
    loop.backend = &backend;
    loop.atEnd = std::move(atEnd);
    backend.SetEventArrival(&Arrived);
    FrameDemand::SetWaker(&Arrived);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    EM_ASM({
        if (Module.okeyStarted) Module.okeyStarted();
    });
    // 0: the browser's own refresh rate; true: main does not return past this call.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, true);
    __builtin_unreachable();
}

}  // namespace engine

// The frames run and the rests taken so far, for the page's tests and measurements.
extern "C" EMSCRIPTEN_KEEPALIVE double okey_frames_run() {
    const engine::Loop& loop = engine::TheLoop();
    return loop.app ? static_cast<double>(loop.app->framesRun()) : 0.0;
}

extern "C" EMSCRIPTEN_KEEPALIVE double okey_rests() {
    const engine::Loop& loop = engine::TheLoop();
    return loop.app ? static_cast<double>(loop.app->rests()) : 0.0;
}
