#pragma once
// A component is behaviour attached to a scene object. Hooks, in the order the loop calls them:
//   Awake        once, when the component is added to an active object (or when the object first
//                becomes active in the hierarchy)
//   OnEnable     after Awake, and whenever the component or its object becomes enabled/active again
//   Start        once, before the first Update after it was enabled (next frame for components added
//                during a frame's Update)
//   Update       every frame while enabled and active
//   OnDisable    when disabled, deactivated, or before destruction
//   OnDestroy    once, when destroyed (deferred to the end of the frame)
//   OnApplicationPause(bool), OnApplicationQuit   app notifications, to every live component
// Frame tasks and delayed calls belong to the component and stop when it dies or its object is
// deactivated.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/tasks/FrameTask.h"

namespace engine {

class SceneObject;
class Transform;

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    SceneObject* gameObject() const { return object_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Frame tasks (see FrameTask.h).
    TaskId StartTask(FrameTask task);
    void StopTask(TaskId id);
    void StopAllTasks();
    bool IsTaskRunning(TaskId id) const;

    // Delayed calls by method name: a component makes a method callable by name with
    // RegisterInvokable, then Invoke("Name", seconds) calls it later unless cancelled.
    void RegisterInvokable(std::string name, std::function<void()> fn);
    void Invoke(const std::string& method, float delaySeconds);
    void CancelInvoke(const std::string& method = {});
    bool IsInvoking(const std::string& method = {}) const;
    bool CallInvokable(const std::string& method);  // used by the scheduler

    // Removes this component from its object at the end of the frame (OnDisable and OnDestroy
    // run then); the object and its other components stay.
    void DestroySelf();
    bool destroyRequested() const { return destroyRequested_; }

    // Convenience lookups on the owning object.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;

  private:
    friend class SceneObject;
    friend class Engine;
    template <typename T>
    friend T* ComponentAs(Component* c);
    SceneObject* object_ = nullptr;
    int typeId_ = component_type::kNoId;  // the concrete class, set when added to an object
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    bool destroyRequested_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> invokables_;
};

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {
namespace component_type {
// The first question for a class: asks dynamic_cast and remembers the answer. Out of line so
// the table read below stays small enough to inline into every lookup.
template <typename T>
[[gnu::noinline]] T* Learn(Component* c, std::atomic<std::int32_t>& entry) {
    T* t = dynamic_cast<T*>(c);
    const std::ptrdiff_t offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
    entry.store(t ? Encode(offset) : kNotA, std::memory_order_relaxed);
    return t;
}
}  // namespace component_type

template <typename T>
T* ComponentAs(Component* c) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const int id = c->typeId_;
        if (id < 0 || id >= component_type::kTableSize) return dynamic_cast<T*>(c);
        std::atomic<std::int32_t>& entry = component_type::CastTable<U>::entries[id];
        const std::int32_t known = entry.load(std::memory_order_relaxed);
        if (known == component_type::kNotA) return nullptr;
        if (known == component_type::kUnknown) [[unlikely]]
            return component_type::Learn<T>(c, entry);
        if constexpr (std::is_base_of_v<Component, U>) {
            // A derived class: the compiler knows the adjustment.
            return static_cast<T*>(c);
        } else {
            // Another base of the concrete class (an interface): the offset found the first time.
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + component_type::Decode(known));
        }
    }
}
template <typename T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<const T>(const_cast<Component*>(c));
}

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

template <typename T>
T* Component::GetComponent() const {
    return object_ ? object_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_ ? object_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
}  // namespace engine
