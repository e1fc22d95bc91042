/*
 * Keeps a component's enable and destroy state and passes its tasks and delayed calls to the
 * engine's scheduler, with the component as their owner. Delayed calls are stored by name and come
 * back through CallInvokable. Destruction is only requested here; the engine runs the hooks and
 * frees the component later.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace component_type {
int NextId() {
    static std::atomic<int> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace component_type

// Drops what the scheduler still holds for this component, so that it is not left with a pointer
// to a freed owner.
Component::~Component() {
    Engine::Get().Tasks().StopAll(this);
    Engine::Get().Tasks().CancelInvoke(this, {});
}

Transform* Component::transform() const {
    return object_ ? &object_->transform() : nullptr;
}

void Component::SetEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    FrameDemand::Changed(object_);
    // The new flag is already stored, so a component not yet awake or on an inactive object gets
    // no hook now; Engine::EndBatch reads the flag when it delivers OnEnable.
    if (!object_ || !object_->activeInHierarchy() || !awoken_ || destroyed_) return;
    if (e && !enableCalled_) {
        // Set before the hook runs, so a nested SetEnabled(false) inside OnEnable still gets its
        // matching OnDisable.
        enableCalled_ = true;
        OnEnable();
    } else if (!e && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

void Component::DestroySelf() {
    if (destroyRequested_ || destroyed_) return;
    destroyRequested_ = true;
    Engine::Get().RequestDestroy();
}

TaskId Component::StartTask(FrameTask task) {
    return Engine::Get().Tasks().Start(this, std::move(task));
}
void Component::StopTask(TaskId id) {
    Engine::Get().Tasks().Stop(id);
}
void Component::StopAllTasks() {
    Engine::Get().Tasks().StopAll(this);
}
bool Component::IsTaskRunning(TaskId id) const {
    return Engine::Get().Tasks().IsRunning(id);
}

void Component::RegisterInvokable(std::string name, std::function<void()> fn) {
    for (auto& [n, f] : invokables_) {
        // Registering a name again replaces its function, so each name occurs once.
        if (n == name) {
            f = std::move(fn);
            return;
        }
    }
    invokables_.emplace_back(std::move(name), std::move(fn));
}

void Component::Invoke(const std::string& method, float delaySeconds) {
    Engine::Get().Tasks().Invoke(this, method, delaySeconds);
}
void Component::CancelInvoke(const std::string& method) {
    Engine::Get().Tasks().CancelInvoke(this, method);
}
bool Component::IsInvoking(const std::string& method) const {
    return Engine::Get().Tasks().IsInvoking(this, method);
}

bool Component::CallInvokable(const std::string& method) {
    for (auto& [n, f] : invokables_) {
        if (n == method) {
            f();
            return true;
        }
    }
    return false;
}

}  // namespace engine
