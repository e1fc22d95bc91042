#pragma once
// Work done beside the frame loop, in small steps: on the desktop a worker thread runs the steps
// one after another; in the browser, which has no threads, the owner's Poll runs them on the main
// thread in slices of a bounded length each frame. The work must be its own: a step touches no
// scene object and nothing another thread writes.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace engine {

class BackgroundJob {
  public:
    // step does one small piece of the work and answers false once the work is over (it is not
    // called again).
    explicit BackgroundJob(std::function<bool()> step);
    // Stops the work after the step in progress and waits for it.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Called by the owner once per frame. In the browser it runs steps until sliceMillis have
    // passed or the work is over; on the desktop it only reads whether the worker is done. True
    // once the work is over; from then on the step's results may be read.
    bool Poll(double sliceMillis = 2.0);
    bool Done() const { return done.load(std::memory_order_acquire); }

  private:
    std::function<bool()> step;
    std::atomic<bool> done{false};
    std::atomic<bool> stop{false};
    std::thread worker;
};

}  // namespace engine
