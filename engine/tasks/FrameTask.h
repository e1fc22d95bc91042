#pragma once
// Frame tasks: C++20 coroutines that span frames, owned by a component. A task runs synchronously
// up to its first wait when started, then the loop resumes it once its wait is over:
//   co_await Wait::Seconds(1.5f);    // scaled time
//   co_await Wait::NextFrame();
//   co_await Wait::EndOfFrame();     // after every Update and task of this frame
//   co_await Wait::EndOfAnyFrame();  // the same, but the loop may rest meanwhile
//   co_await waitObject;             // any WaitObject, polled once per frame
//   co_await OtherTask();            // a nested FrameTask runs to its end first
// Stopping a task destroys its coroutine frame (and any nested task's). All tasks of a component
// stop when it is destroyed or its scene object is deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;
struct TaskRoot;

// Something a task can wait on; polled once per frame until KeepWaiting() is false. The task does
// not own it, so one object can be reused for many waits.
class WaitObject {
  public:
    virtual ~WaitObject() = default;
    virtual bool KeepWaiting() = 0;
    // True for an object whose answer changes only when another thread calls FrameDemand::Wake()
    // (a network request): the loop may rest while the task waits on it.
    virtual bool WakesTheLoop() const { return false; }
};

struct TaskWait {
    enum class Kind { None, Seconds, NextFrame, EndOfFrame, Object };
    Kind kind = Kind::None;
    double until = 0;         // Seconds: resume once Time::time() reaches this
    int64_t frame = 0;        // frame in which the wait began
    uint64_t generation = 0;  // end-of-frame pass counter at the time of the wait
    WaitObject* object = nullptr;
    // An end-of-frame wait that only follows what other frames change: it needs no frame of its
    // own, so the loop may rest while a task waits this way (Wait::EndOfAnyFrame).
    bool follows = false;
};

class [[nodiscard]] FrameTask {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskRoot* root = nullptr;
        std::coroutine_handle<> parent;
        FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    FrameTask() = default;
    explicit FrameTask(Handle h) : handle_(h) {}
    FrameTask(FrameTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    FrameTask& operator=(FrameTask&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a task from another task: the child runs now, the parent continues when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        return SuspendParent(parent, parent.promise().root);
    }
    void await_resume() const noexcept {}

  private:
    std::coroutine_handle<> SuspendParent(std::coroutine_handle<> parent, TaskRoot* root) noexcept;
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started task so it can be stopped; 0 is "no task".
using TaskId = uint64_t;

namespace Wait {

struct SecondsAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct EndOfFrameAwaiter {
    bool follows = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline SecondsAwaiter Seconds(float s) {
    return {s};
}
inline NextFrameAwaiter NextFrame() {
    return {};
}
inline EndOfFrameAwaiter EndOfFrame() {
    return {};
}
// The end of the next frame that runs, whenever that is: for a task that follows the state other
// code changes (a light that shows whose turn it is), which asks for no frame itself.
inline EndOfFrameAwaiter EndOfAnyFrame() {
    return {true};
}

}  // namespace Wait

// `co_await someWaitObject;` — polled now, then once per frame.
struct WaitObjectAwaiter {
    WaitObject& object;
    bool await_ready() const { return !object.KeepWaiting(); }
    void await_suspend(FrameTask::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitObjectAwaiter operator co_await(WaitObject& o) {
    return {o};
}

}  // namespace engine
