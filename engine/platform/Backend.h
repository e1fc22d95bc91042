#pragma once
// What the app loop needs from a platform backend: events into Input/Screen, a device to draw on,
// presenting, a screenshot of the frame drawn so far, and a clock for frame pacing. The SDL
// backend (engine/backend/sdl) is the real one; HeadlessBackend runs with no library at all.
#include <string>

#include "engine/platform/InputEvents.h"

namespace engine {

class RenderDevice;

class Backend {
  public:
    virtual ~Backend() = default;
    // Translates pending window and input events (Input, Screen, pause notifications, quit request),
    // each through InputEvents. While InputEvents::Replaying() only a quit gets through.
    virtual void PollEvents() = 0;
    // Hands a recorded event to the engine as if the device had sent it (a replay). A backend with
    // a window resizes it for a size event and keeps its paused state for a focus event.
    virtual void Inject(const InputEvent& e) { InputEvents::Deliver(e); }
    // The device of this frame, or null when nothing is drawn.
    virtual RenderDevice* Device() = 0;
    // Writes the frame drawn so far as a PNG; call before Present. False when it could not.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual void Present() = 0;
    // True once after the window's content was lost or resized (it must be drawn again even when
    // nothing in the game changed).
    virtual bool TakeRedrawRequest() { return false; }
    // Rests until an event arrives, FrameDemand::Wake() is called or timeoutSeconds pass, whichever
    // comes first; the event stays for the next PollEvents. True when an event or a wake ended
    // the rest, false when the time ran out. The default only sleeps.
    virtual bool WaitForEvent(double timeoutSeconds) {
        Sleep(timeoutSeconds);
        return false;
    }
    // For a loop that may not block in WaitForEvent (the browser's, which the page drives): it
    // rests by running no frames, and `arrived` is called as each event is queued for PollEvents,
    // on the thread that queues it (null: no longer). The default never calls it.
    virtual void SetEventArrival(void (*arrived)()) { (void)arrived; }
    // Monotonic seconds and a sleep, for pacing real-time frames.
    virtual double Now() = 0;
    virtual void Sleep(double seconds) = 0;
};

}  // namespace engine
