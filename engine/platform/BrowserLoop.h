#pragma once
// The frame loop of the browser build, where the page owns the loop: the browser calls one frame
// per display refresh (requestAnimationFrame) and main returns to it without unwinding, so its
// locals (the backend, the app) stay alive. A hidden page gets a pause notification (the game
// saves, as a phone app sent to the background does) and a shown one a resume. When the app's
// loop ends (a quit), every component gets the pause and quit notifications and atEnd runs.
#include <functional>

namespace engine {

class Application;
class Backend;

// Between frames with nothing due (Application::FrameDue) the page runs none: the loop is paused
// until the backend queues an event, FrameDemand::Wake is called, the page is shown again or the
// due time comes (at most Application::kLongestRest), so an idle game leaves the page idle.
[[noreturn]] void RunBrowserLoop(Application& app, Backend& backend, std::function<void()> atEnd);

}  // namespace engine
