#pragma once
// A scene object: name, active flag, pick layer, tag, a transform and the components it owns.
// Objects are created by a Scene (which owns them) and destroyed at the end of a frame.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

class SceneObject {
  public:
    SceneObject(Scene* scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) {
        if (l == layer_) return;
        layer_ = l;
        FrameDemand::Changed(this);
    }
    // Drawn after everything else (the world and the UI) with its subtree: a dragged tile moves
    // over a still picture of the rest, which the loop keeps cached (FrameDemand, LayerCache).
    bool drawnOnTop() const { return drawnOnTop_; }
    void SetDrawnOnTop(bool onTop);

    bool activeSelf() const { return active_; }
    // This object and every parent active. Kept up to date by SetActive and re-parenting (the
    // subtree below a change is refreshed before any enable/disable hook runs), so it costs a read.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object and its children; enable/disable hooks follow.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    SceneObject* parent() const;
    void SetParent(SceneObject* parent, bool worldPositionStays = true);

    // Adds a component; Awake and OnEnable run at once if the object is active in the hierarchy.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c), component_type::IdOf<T>(), component_type::HasOwnUpdate<T>());
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first. Inactive objects are skipped unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children()) {
            if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Child lookup by name: direct children first; with recursive, the whole subtree (depth-first).
    SceneObject* FindChild(const std::string& name, bool recursive = true, bool includeInactive = true) const;

    // Marks the object (and its subtree) for destruction at the end of the frame.
    void Destroy();
    bool destroyRequested() const { return destroyRequested_; }
    // Keeps the object (a root) alive across scene loads.
    void DontDestroyOnLoad();
    bool persistent() const { return persistent_; }

  private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c, int typeId, bool ownUpdate);
    void PropagateActivation(bool nowActive);
    // Recomputes activeInHierarchy from the own flag and the parent's, and below while it changes.
    void RefreshActiveInHierarchy();
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool persistent_ = false;
    bool drawnOnTop_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
