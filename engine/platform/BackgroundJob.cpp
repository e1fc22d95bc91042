/*
 * Repeats the step on a worker thread until it answers false or destruction stops it.
 */
#include "engine/platform/BackgroundJob.h"

namespace engine {

BackgroundJob::BackgroundJob(std::function<bool()> step_) : step(std::move(step_)) {
    worker = std::thread([this] {
        while (!stop.load(std::memory_order_relaxed) && step()) {
        }
        // Pairs with the acquire in Done(): seeing true makes the steps' writes visible.
        done.store(true, std::memory_order_release);
    });
}

BackgroundJob::~BackgroundJob() {
    stop.store(true, std::memory_order_relaxed);
    if (worker.joinable()) worker.join();
}

bool BackgroundJob::Poll(double) {
    return Done();
}

}  // namespace engine
