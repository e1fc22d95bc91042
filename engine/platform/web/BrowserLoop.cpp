#include "engine/platform/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

struct Loop {
    Application* app = nullptr;
    std::function<void()> atEnd;
    bool hidden = false;
    bool ended = false;
    bool drawn = false;  // the first frame has run
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void Frame(void*) {
    Loop& loop = TheLoop();
    if (loop.ended) return;
    const bool more = loop.app->RunFrame();
    if (!loop.drawn) {
        loop.drawn = true;
        EM_ASM({
            if (Module.okeyFirstFrame) Module.okeyFirstFrame();
        });
    }
    if (more) return;
    loop.ended = true;
    emscripten_cancel_main_loop();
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
    return EM_FALSE;
}

}  // namespace

void StopBrowserLoopWithoutSaving() {
    Loop& loop = TheLoop();
    if (loop.ended) return;
    loop.ended = true;
    emscripten_cancel_main_loop();
    Log::Info("the game stops without saving: the page loads again");
}

void RunBrowserLoop(Application& app, std::function<void()> atEnd) {
    Loop& loop = TheLoop();
    loop.app = &app;
    loop.atEnd = std::move(atEnd);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    EM_ASM({
        if (Module.okeyStarted) Module.okeyStarted();
    });
    // 0: the browser's own refresh rate; true: main does not return past this call.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, true);
    __builtin_unreachable();
}

}  // namespace engine
