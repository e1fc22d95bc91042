/*
 * Ties coroutine suspension to the TaskRoot shared by a task and the tasks nested in it. A wait
 * stores the suspended handle as the root's leaf and describes what it waits for. Awaiting a child
 * moves the leaf down to it, and the child's end moves it back up. With no root, a wait still
 * suspends but records nothing.
 */
#include "engine/tasks/FrameTask.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

std::coroutine_handle<> FrameTask::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        if (p.root) p.root->leaf = p.parent;
        return p.parent;
    }
    // Only a task without a parent marks the root done; the no-op handle then returns control to
    // whoever resumed the coroutine.
    if (p.root) p.root->done = true;
    return std::noop_coroutine();
}

// Once this returns, the coroutine reaches its final suspend, so an awaiting parent continues as
// if the child had returned normally.
void FrameTask::promise_type::unhandled_exception() {
    // A throwing task ends; the game goes on. Game code reports rejected moves by results, so an
    // exception here is a bug worth a loud line.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("frame task ended by exception: {}", e.what());
    } catch (...) {
        Log::Error("frame task ended by unknown exception");
    }
}

std::coroutine_handle<> FrameTask::SuspendParent(std::coroutine_handle<> parent, TaskRoot* root) noexcept {
    auto& p = handle_.promise();
    // The child is still at its initial suspend, so its root is in place before its first wait
    // reads it.
    p.root = root;
    p.parent = parent;
    if (root) root->leaf = handle_;
    return handle_;
}

namespace Wait {

void SecondsAwaiter::await_suspend(FrameTask::Handle h) const noexcept {
    if (TaskRoot* r = h.promise().root) {
        r->leaf = h;
        r->wait = {};
        r->wait.kind = TaskWait::Kind::Seconds;
        // At time 10.0, Seconds(1.5f) gives 11.5; zero seconds still suspends.
        r->wait.until = Time::time() + static_cast<double>(seconds);
        r->wait.frame = Time::frameCount();
    }
}

void NextFrameAwaiter::await_suspend(FrameTask::Handle h) const noexcept {
    if (TaskRoot* r = h.promise().root) {
        r->leaf = h;
        r->wait = {};
        r->wait.kind = TaskWait::Kind::NextFrame;
        r->wait.frame = Time::frameCount();
    }
}

void EndOfFrameAwaiter::await_suspend(FrameTask::Handle h) const noexcept {
    if (TaskRoot* r = h.promise().root) {
        r->leaf = h;
        r->wait = {};
        r->wait.kind = TaskWait::Kind::EndOfFrame;
        r->wait.frame = Time::frameCount();
        r->wait.generation = 0;  // stamped by the scheduler
        r->wait.follows = follows;
    }
}

}  // namespace Wait

void WaitObjectAwaiter::await_suspend(FrameTask::Handle h) const noexcept {
    if (TaskRoot* r = h.promise().root) {
        r->leaf = h;
        r->wait = {};
        r->wait.kind = TaskWait::Kind::Object;
        // Only the address is kept, so the object must outlive the wait.
        r->wait.object = &object;
        r->wait.frame = Time::frameCount();
    }
}

}  // namespace engine
