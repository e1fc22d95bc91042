// The browser's version: no threads, so the steps run on the main thread, a slice a frame.
#include "engine/platform/BackgroundJob.h"

#include <chrono>

namespace engine {

BackgroundJob::BackgroundJob(std::function<bool()> step_) : step(std::move(step_)) {}

BackgroundJob::~BackgroundJob() {
    stop.store(true, std::memory_order_relaxed);
}

bool BackgroundJob::Poll(double sliceMillis) {
    if (Done()) return true;
    const auto start = std::chrono::steady_clock::now();
    // A slice ends after the step that reaches the slice's length, so steps are kept short.
    do {
        if (!step()) {
            done.store(true, std::memory_order_release);
            return true;
        }
    } while (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() <
             sliceMillis);
    return false;
}

}  // namespace engine
