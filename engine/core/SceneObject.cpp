/*
 * Handles activation, component attachment, re-parenting and deferred destruction. SetActive and
 * SetParent first settle the cached activity flags of the subtree, then PropagateActivation runs
 * the component hooks if this object's state really changed. Attach gives a new component the same
 * Awake-then-OnEnable sequence, or queues it while the engine defers Awake. The awoken_ and
 * enableCalled_ flags on each component are shared by these paths and keep a hook from running
 * twice.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(this) {}

SceneObject::~SceneObject() {
    // Takes back the count that SetDrawnOnTop added.
    if (drawnOnTop_) FrameDemand::AddTopObject(-1);
    FrameDemand::Changed();
    // Components die before the transform unlinks, so OnDestroy (called earlier by the engine)
    // still saw the hierarchy.
    components_.clear();
    // The parent holds a plain pointer to this transform, which would dangle once the object is
    // gone.
    if (transform_.parent_) std::erase(transform_.parent_->children_, &transform_);
    // Children still linked here become roots. Their cached activity is recomputed without the
    // parent, but no enable or disable hook runs.
    for (Transform* ch : transform_.children_) {
        ch->parent_ = nullptr;
        ch->owner_->RefreshActiveInHierarchy();
    }
}

// Reads the parent's cached flag, so the parent must be up to date first; the recursion ensures
// this by working downwards.
void SceneObject::RefreshActiveInHierarchy() {
    const SceneObject* p = parent();
    const bool now = active_ && (!p || p->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the subtree below already agrees
    activeInHierarchy_ = now;
    for (Transform* ch : transform_.children_) ch->owner_->RefreshActiveInHierarchy();
}

SceneObject* SceneObject::parent() const {
    return transform_.parent() ? transform_.parent()->gameObject() : nullptr;
}

void SceneObject::SetParent(SceneObject* p, bool worldPositionStays) {
    // Read before the move, because Transform::SetParent refreshes the flag. If it refuses the
    // move, both readings agree and no hook runs.
    const bool wasActive = activeInHierarchy();
    transform_.SetParent(p ? &p->transform() : nullptr, worldPositionStays);
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

void SceneObject::SetDrawnOnTop(bool onTop) {
    if (onTop == drawnOnTop_) return;
    drawnOnTop_ = onTop;
    FrameDemand::AddTopObject(onTop ? 1 : -1);
    // The object leaves one layer for the other: both are drawn again.
    FrameDemand::Changed();
}

// Under an inactive parent only the own flag changes: activity is false before and after, so no
// hook runs until the parent is activated.
void SceneObject::SetActive(bool a) {
    if (a == active_) return;
    FrameDemand::Changed(this);
    const bool wasActive = activeInHierarchy();
    active_ = a;
    RefreshActiveInHierarchy();
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) PropagateActivation(nowActive);
}

void SceneObject::PropagateActivation(bool nowActive) {
    if (nowActive && !active_) return;  // this subtree stays hidden by its own flag
    Engine& engine = Engine::Get();
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (nowActive) {
            if (engine.DeferringAwake()) continue;  // delivered when the batch ends
            if (!c->awoken_) {
                // Set before the call, so a hook that triggers activation again does not run Awake
                // twice. It is not cleared on deactivation, whereas enableCalled_ is, so a later
                // activation repeats only OnEnable.
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->enableCalled_) {
                c->enableCalled_ = true;
                c->OnEnable();
            }
        } else {
            // Pairs OnDisable with an earlier OnEnable; a component that was never enabled gets
            // none, though its tasks are still stopped.
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            // Deactivation ends the frame tasks of the object's components.
            engine.Tasks().StopAll(c.get());
        }
    }
    // Copy: a hook may re-parent children.
    std::vector<Transform*> kids = transform_.children();
    for (Transform* ch : kids) {
        SceneObject* o = ch->gameObject();
        // A child switched off by its own flag was inactive before and stays so, whichever way the
        // parent changed.
        if (o->active_) o->PropagateActivation(nowActive);
    }
}

void SceneObject::Attach(std::unique_ptr<Component> c, int typeId, bool ownUpdate) {
    FrameDemand::Changed(this);
    Component* raw = c.get();
    // The owner and type are set before registration and hooks, so Awake can already reach its
    // object. On an inactive object Awake waits for PropagateActivation.
    raw->object_ = this;
    raw->typeId_ = typeId;
    components_.push_back(std::move(c));
    Engine& engine = Engine::Get();
    engine.RegisterComponent(raw, ownUpdate);
    if (engine.DeferringAwake()) {
        engine.QueueAwake(raw);
        return;
    }
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        // Checked afresh because Awake may have disabled or destroyed the component, or already
        // caused its OnEnable.
        if (raw->enabled_ && !raw->destroyed_ && !raw->enableCalled_) {
            raw->enableCalled_ = true;
            raw->OnEnable();
        }
    }
}

// Every level is checked in full before going deeper, so a direct child named X wins over a
// grandchild X under an earlier sibling.
SceneObject* SceneObject::FindChild(const std::string& n, bool recursive, bool includeInactive) const {
    for (Transform* ch : transform_.children()) {
        SceneObject* o = ch->gameObject();
        if (o->name_ == n && (includeInactive || o->activeInHierarchy())) return o;
    }
    if (!recursive) return nullptr;
    for (Transform* ch : transform_.children()) {
        if (SceneObject* f = ch->gameObject()->FindChild(n, true, includeInactive)) return f;
    }
    return nullptr;
}

// Only marks and notifies the engine; the objects stay linked and findable until it frees them.
void SceneObject::Destroy() {
    if (destroyRequested_) return;
    destroyRequested_ = true;
    for (Transform* ch : transform_.children()) ch->gameObject()->Destroy();
    Engine::Get().RequestDestroy();
}

void SceneObject::DontDestroyOnLoad() {
    // Only roots can be kept; a child is detached first, as the original engines do.
    if (parent()) SetParent(nullptr, true);
    Engine::Get().MakePersistent(this);
}

}  // namespace engine
