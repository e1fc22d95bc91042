#pragma once
// Runs the frame tasks and delayed calls of all components. Owned by the Engine; components reach
// it through their StartTask / Invoke operations.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/FrameTask.h"

namespace engine {

struct TaskRoot {
    TaskId id = 0;
    Component* owner = nullptr;
    FrameTask::Handle top;
    std::coroutine_handle<> leaf;  // innermost running coroutine of the chain
    TaskWait wait;
    bool done = false;
    bool stopRequested = false;
    bool running = false;
};

class TaskScheduler {
  public:
    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Starts the task: it runs at once up to its first wait. Returns 0 if it finished right away.
    TaskId Start(Component* owner, FrameTask task);
    void Stop(TaskId id);
    void StopAll(Component* owner);
    bool IsRunning(TaskId id) const;
    size_t RunningCount() const;

    // Delayed calls by name. The callback is looked up when the call becomes due.
    void Invoke(Component* owner, const std::string& method, float delaySeconds);
    void CancelInvoke(Component* owner, const std::string& method);  // empty name: all of owner's
    bool IsInvoking(const Component* owner, const std::string& method) const;

    // Scaled seconds until a task or a delayed call is due: 0 when one needs the next frame (a
    // next-frame, end-of-frame or polled wait), infinity when none waits at all.
    double SecondsUntilDue() const;

    // Loop phases.
    void RunFrameTasks();  // after Update: seconds, next-frame and wait-object waits; delayed calls
    void RunEndOfFrame();  // end-of-frame waits
    void Clear();          // stops everything (scene teardown)

  private:
    void Resume(TaskRoot& r);
    void Sweep();
    struct Delayed {
        Component* owner;
        std::string method;
        double due;
        bool cancelled = false;
    };
    std::vector<std::unique_ptr<TaskRoot>> roots_;
    std::vector<Delayed> delayed_;
    TaskId nextId_ = 1;
    uint64_t eofGeneration_ = 1;
    int depth_ = 0;
};

}  // namespace engine
