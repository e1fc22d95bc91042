#pragma once
// The frame loop and the scene manager. One instance per process (Engine::Get()). Each frame:
//   1. systems' BeginFrame (input sampling, UI pointer handling)
//   2. Start of components that have not started yet
//   3. Update of every active, enabled, started component (creation order)
//   4. frame tasks and delayed calls
//   5. systems' LateUpdate (tweens, layout)
//   6. end-of-frame waits
//   7. deferred destruction, then a pending scene load
// Drawing is done by the app after Tick, reading state only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Scene.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

class Component;
class SceneObject;

// A per-frame service of the platform layer (input, UI, tweens), called by the loop.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void LateUpdate() {}
    virtual void OnSceneUnload() {}
};

class Engine {
  public:
    static Engine& Get();

    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    // Loads a scene by build index at the end of the current frame (at once outside a frame).
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    Scene* ActiveScene() const { return active_.get(); }
    int PendingSceneLoad() const { return pendingLoad_; }

    // Runs one frame. realElapsed is the real time since the last frame (ignored on a virtual clock).
    void Tick(float realElapsed = 0.0f);

    TaskScheduler& Tasks() { return tasks_; }
    void AddSystem(EngineSystem* s);
    void RemoveSystem(EngineSystem* s);

    // App notifications to every live component.
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Destroys every object (persistent ones too), stops all tasks. Used at exit and between tests.
    void Shutdown();

    // All live components in creation order (destroyed ones removed at the end of the frame).
    const std::vector<Component*>& AllComponents() const { return components_; }
    template <typename T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (auto* t = ComponentAs<T>(c); t && !IsDestroyed(c)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = ComponentAs<T>(c); t && !IsDestroyed(c)) out.push_back(t);
        return out;
    }

    // Internal hooks used by SceneObject.
    // ownUpdate: the component's class has an Update of its own (see component_type::HasOwnUpdate).
    void RegisterComponent(Component* c, bool ownUpdate);
    void MakePersistent(SceneObject* o);
    void RequestDestroy() { destroyPending_ = true; }
    static bool IsDestroyed(const Component* c);
    // While a scene or a template is being built, Awake/OnEnable wait until the whole object tree
    // exists (so a component can find children created after it).
    bool DeferringAwake() const { return batchDepth_ > 0; }
    void QueueAwake(Component* c) { awakeQueue_.push_back(c); }
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

  private:
    Engine() = default;
    void RunDestroy();
    void DoLoad(int buildIndex);
    void DestroyObjectNow(SceneObject* o);
    void FreeDestroyed(std::vector<std::unique_ptr<SceneObject>>& store);
    void MarkLateChildren(std::vector<std::unique_ptr<SceneObject>>& store);

    struct SceneEntry {
        int index;
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> registry_;
    std::unique_ptr<Scene> active_;
    std::vector<std::unique_ptr<SceneObject>> persistent_;
    std::vector<Component*> components_;
    // Subsequences of components_, in the same (creation) order: those not started yet, and those
    // whose class has an Update of its own. The frame's Start and Update phases walk these.
    std::vector<Component*> unstarted_;
    std::vector<Component*> updating_;
    std::vector<EngineSystem*> systems_;
    std::vector<EngineSystem*> systemsNow_;  // reused each frame, so a frame allocates nothing here
    TaskScheduler tasks_;
    int pendingLoad_ = -1;
    bool inFrame_ = false;
    bool destroyPending_ = false;
    int batchDepth_ = 0;
    std::vector<Component*> awakeQueue_;
};

}  // namespace engine
