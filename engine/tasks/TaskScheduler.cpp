/*
 * Keeps a list of coroutine chains and a list of timed calls by method name, and moves them
 * forward in two loop phases. Start resumes a new task at once; after that RunFrameTasks or
 * RunEndOfFrame picks the roots whose wait is over and hands them to Resume, which continues the
 * innermost coroutine. Stopping and cancelling set flags first, because the caller may itself be a
 * task or a delayed call inside one of these loops. Sweep and the erase in RunFrameTasks later
 * remove what was flagged.
 */
#include "engine/tasks/TaskScheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

TaskScheduler::~TaskScheduler() {
    Clear();
}

TaskId TaskScheduler::Start(Component* owner, FrameTask task) {
    if (!task.Valid()) return 0;
    auto root = std::make_unique<TaskRoot>();
    root->id = nextId_++;
    root->owner = owner;
    root->top = task.Release();
    // Linked before the first Resume below, since the task's own code already runs inside that
    // call.
    root->top.promise().root = root.get();
    root->leaf = root->top;
    // Stays good when roots_ grows during Resume: the vector moves the unique_ptr, not the
    // TaskRoot.
    TaskRoot* r = root.get();
    roots_.push_back(std::move(root));
    Resume(*r);
    // The task may have ended or been stopped during its first step. The caller then gets 0, which
    // matches no task because nextId_ starts at 1.
    if (r->done || r->stopRequested) {
        const TaskId id = r->id;
        Sweep();
        (void)id;
        return 0;
    }
    return r->id;
}

void TaskScheduler::Resume(TaskRoot& r) {
    // Clears the finished wait so that it can't match again. A root left at None is picked by
    // neither loop phase.
    r.wait.kind = TaskWait::Kind::None;
    r.running = true;
    ++depth_;
    r.leaf.resume();
    --depth_;
    r.running = false;
    // Generation 0 means not stamped yet. With the counter at 5 a new wait gets 5; RunEndOfFrame
    // raises the counter to 6 before it resumes anything, so a task that waits again there gets 6
    // and runs in the next phase.
    if (r.wait.kind == TaskWait::Kind::EndOfFrame && r.wait.generation == 0)
        r.wait.generation = eofGeneration_;
}

void TaskScheduler::Stop(TaskId id) {
    for (auto& r : roots_)
        if (r->id == id) r->stopRequested = true;
    // At depth 0 no task is on the call stack and the frame can go now. Inside a task the flag has
    // to do until a later Sweep.
    if (depth_ == 0) Sweep();
}

void TaskScheduler::StopAll(Component* owner) {
    for (auto& r : roots_)
        if (r->owner == owner) r->stopRequested = true;
    if (depth_ == 0) Sweep();
}

bool TaskScheduler::IsRunning(TaskId id) const {
    for (const auto& r : roots_)
        if (r->id == id) return !r->done && !r->stopRequested;
    return false;
}

size_t TaskScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& r : roots_)
        if (!r->done && !r->stopRequested) ++n;
    return n;
}

void TaskScheduler::Sweep() {
    // Destroy ended or stopped chains that are not on the call stack. Destroying the top frame
    // destroys nested task frames through the FrameTask objects it holds.
    for (size_t i = 0; i < roots_.size();) {
        TaskRoot& r = *roots_[i];
        if ((r.done || r.stopRequested) && !r.running) {
            auto top = r.top;
            // Taken out of roots_ before the frame dies, because destructors of the task's locals
            // may call back into the scheduler. owned keeps the TaskRoot alive until destroy() has
            // returned.
            auto owned = std::move(roots_[i]);
            roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
            if (top) top.destroy();
        } else {
            ++i;
        }
    }
}

void TaskScheduler::RunFrameTasks() {
    const int64_t frame = Time::frameCount();
    const double now = Time::time();
    // Tasks started during this pass wait for the next one; index loop because roots_ can grow.
    const size_t count = roots_.size();
    std::vector<TaskRoot*> due;
    due.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        TaskRoot* r = roots_[i].get();
        if (r->done || r->stopRequested) continue;
        const TaskWait& w = r->wait;
        bool ready = false;
        switch (w.kind) {
            case TaskWait::Kind::Seconds:
                // The frame test makes even a zero wait last into a later frame: one made in frame
                // 10 ends in frame 11 at the earliest.
                ready = now >= w.until && frame > w.frame;
                break;
            case TaskWait::Kind::NextFrame:
                ready = frame > w.frame;
                break;
            case TaskWait::Kind::Object:
                ready = frame > w.frame && !w.object->KeepWaiting();
                break;
            default:
                break;
        }
        if (ready) due.push_back(r);
    }
    for (TaskRoot* r : due) {
        if (r->done || r->stopRequested) continue;
        Resume(*r);
    }

    // Delayed calls that are due, in the order they were made.
    const size_t dcount = delayed_.size();
    // dcount leaves out calls added by the callbacks, so a method that invokes itself again with
    // no delay runs once per pass. The second test covers a list that Clear emptied meanwhile.
    for (size_t i = 0; i < dcount && i < delayed_.size(); ++i) {
        if (delayed_[i].cancelled || delayed_[i].due > now) continue;
        // Marked before the call, so IsInvoking no longer counts this entry while its method runs.
        // Owner and name are copied because a new Invoke can reallocate the vector.
        delayed_[i].cancelled = true;
        Component* owner = delayed_[i].owner;
        const std::string method = delayed_[i].method;
        if (!owner->CallInvokable(method)) Log::Warn("delayed call: no method '{}' on component", method);
    }
    std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
    Sweep();
}

double TaskScheduler::SecondsUntilDue() const {
    const double now = Time::time();
    double due = std::numeric_limits<double>::infinity();
    for (const auto& r : roots_) {
        if (r->done || r->stopRequested) continue;
        const TaskWait& w = r->wait;
        switch (w.kind) {
            case TaskWait::Kind::Seconds:
                due = std::min(due, std::max(0.0, w.until - now));
                break;
            case TaskWait::Kind::Object:
                // An object that wakes the loop itself sets no deadline here; any other must be
                // polled next frame.
                if (!w.object->WakesTheLoop()) return 0;
                break;
            case TaskWait::Kind::None:
                break;
            case TaskWait::Kind::EndOfFrame:
                if (w.follows) break;
                return 0;
            default:
                return 0;
        }
    }
    for (const Delayed& d : delayed_)
        if (!d.cancelled) due = std::min(due, std::max(0.0, d.due - now));
    return due;
}

void TaskScheduler::RunEndOfFrame() {
    const uint64_t gen = eofGeneration_++;
    const size_t count = roots_.size();
    std::vector<TaskRoot*> due;
    for (size_t i = 0; i < count; ++i) {
        TaskRoot* r = roots_[i].get();
        if (r->done || r->stopRequested) continue;
        if (r->wait.kind == TaskWait::Kind::EndOfFrame && r->wait.generation <= gen) due.push_back(r);
    }
    for (TaskRoot* r : due) {
        if (r->done || r->stopRequested) continue;
        Resume(*r);
    }
    Sweep();
}

void TaskScheduler::Invoke(Component* owner, const std::string& method, float delaySeconds) {
    // A negative delay counts as 0. Repeated calls for one method add separate entries, and each
    // runs.
    delayed_.push_back({owner, method, Time::time() + static_cast<double>(std::max(0.0f, delaySeconds))});
}

void TaskScheduler::CancelInvoke(Component* owner, const std::string& method) {
    // Marks and does not erase, since RunFrameTasks may be walking delayed_ by index.
    for (auto& d : delayed_)
        if (d.owner == owner && (method.empty() || d.method == method)) d.cancelled = true;
}

bool TaskScheduler::IsInvoking(const Component* owner, const std::string& method) const {
    for (const auto& d : delayed_)
        if (!d.cancelled && d.owner == owner && (method.empty() || d.method == method)) return true;
    return false;
}

void TaskScheduler::Clear() {
    for (auto& r : roots_) r->stopRequested = true;
    delayed_.clear();
    // Nothing can be running when the scheduler is cleared from outside a task.
    for (auto& r : roots_) r->running = false;
    Sweep();
}

}  // namespace engine
