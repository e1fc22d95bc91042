#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

bool Engine::IsDestroyed(const Component* c) {
    return c->destroyed_;
}

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    for (auto& e : registry_) {
        // An index that is already registered gets the new name and builder instead of a second
        // entry.
        if (e.index == buildIndex) {
            e.name = std::move(name);
            e.builder = std::move(builder);
            return;
        }
    }
    registry_.push_back({buildIndex, std::move(name), std::move(builder)});
}

void Engine::LoadScene(int buildIndex) {
    // There is one pending slot, so the last request made in a frame wins.
    if (inFrame_)
        pendingLoad_ = buildIndex;
    else
        DoLoad(buildIndex);
}

void Engine::LoadScene(const std::string& name) {
    for (auto& e : registry_)
        if (e.name == name) return LoadScene(e.index);
    Log::Error("no scene named '{}'", name);
}

void Engine::RegisterComponent(Component* c, bool ownUpdate) {
    components_.push_back(c);
    unstarted_.push_back(c);
    if (ownUpdate) updating_.push_back(c);
}

void Engine::EndBatch() {
    // Batches nest: closing an inner one takes the depth from 2 to 1 and returns, and only the
    // outermost delivers the hooks. A call with no open batch does nothing.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Deliver Awake then OnEnable in creation order to the components built in the batch.
    std::vector<Component*> queue;
    // The queue is taken out first, so components queued by the hooks below go into a fresh
    // awakeQueue_ and cannot disturb these loops.
    queue.swap(awakeQueue_);
    for (Component* c : queue) {
        if (c->destroyed_ || !c->object_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
    }
    // A separate pass, so every Awake in the batch has run before the first OnEnable. The
    // conditions are tested again because an Awake may have disabled or deactivated something.
    for (Component* c : queue) {
        if (c->destroyed_ || !c->object_->activeInHierarchy()) continue;
        if (c->enabled_ && !c->enableCalled_) {
            c->enableCalled_ = true;
            c->OnEnable();
        }
    }
}

void Engine::DoLoad(int buildIndex) {
    const SceneEntry* entry = nullptr;
    for (auto& e : registry_)
        if (e.index == buildIndex) entry = &e;
    if (!entry) {
        Log::Error("no scene with build index {}", buildIndex);
        return;
    }
    if (active_) {
        for (EngineSystem* s : systems_) s->OnSceneUnload();
        for (auto& o : active_->objects_) o->destroyRequested_ = true;
        RunDestroy();
        active_.reset();
    }
    FrameDemand::Changed();
    active_ = std::make_unique<Scene>(entry->index, entry->name);
    Log::Info("scene {} '{}' loaded", entry->index, entry->name);
    BeginBatch();
    entry->builder(*active_);
    EndBatch();
}

void Engine::MakePersistent(SceneObject* o) {
    if (o->persistent_) return;
    // Move the object and its subtree out of its scene into the persistent store.
    std::vector<SceneObject*> subtree{o};
    // Walks the tree breadth first while the vector grows; an index stays valid when push_back
    // reallocates, an iterator would not.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* ch : subtree[i]->transform().children()) subtree.push_back(ch->gameObject());
    for (SceneObject* s : subtree) {
        s->persistent_ = true;
        if (!s->scene_) continue;
        auto& store = s->scene_->objects_;
        auto it = std::find_if(store.begin(), store.end(), [s](const auto& p) { return p.get() == s; });
        if (it != store.end()) {
            // Only ownership moves; the object keeps its address, so pointers to it stay valid.
            persistent_.push_back(std::move(*it));
            store.erase(it);
        }
    }
}

void Engine::AddSystem(EngineSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}
void Engine::RemoveSystem(EngineSystem* s) {
    std::erase(systems_, s);
}

void Engine::Tick(float realElapsed) {
    inFrame_ = true;
    Time::BeginFrame(realElapsed);
    // The systems as they were when the phase began (a system may add or remove one meanwhile).
    systemsNow_.assign(systems_.begin(), systems_.end());
    for (EngineSystem* s : systemsNow_) s->BeginFrame();

    // Components created during this frame's hooks start next frame. New components are appended
    // to the lists, which otherwise only shrink (here, for started ones, and in RunDestroy), so
    // the entries before the counts taken now are the components that existed when the frame
    // began. Both lists keep creation order; a component whose class has no Update of its own is
    // not on the update list, which only skips calls that would do nothing.
    const size_t toStart = unstarted_.size();
    const size_t toUpdate = updating_.size();
    size_t kept = 0;
    for (size_t i = 0; i < toStart && i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (c->destroyed_ || c->started_) continue;  // dropped from the list
        if (!c->awoken_ || !c->isActiveAndEnabled()) {
            unstarted_[kept++] = c;  // waits for its object or itself to be enabled
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    if (kept < toStart && toStart <= unstarted_.size())
        unstarted_.erase(unstarted_.begin() + static_cast<std::ptrdiff_t>(kept),
                         unstarted_.begin() + static_cast<std::ptrdiff_t>(toStart));
    for (size_t i = 0; i < toUpdate && i < updating_.size(); ++i) {
        Component* c = updating_[i];
        if (c->destroyed_ || !c->started_ || !c->isActiveAndEnabled()) continue;
        c->Update();
    }
    tasks_.RunFrameTasks();
    systemsNow_.assign(systems_.begin(), systems_.end());
    for (EngineSystem* s : systemsNow_) s->LateUpdate();
    tasks_.RunEndOfFrame();
    if (destroyPending_) RunDestroy();
    if (pendingLoad_ >= 0) {
        const int idx = pendingLoad_;
        pendingLoad_ = -1;
        DoLoad(idx);
    }
    inFrame_ = false;
}

// Ends the life of an object's components but frees no memory. OnDisable goes only to those with
// an OnEnable outstanding, OnDestroy only to those that were awoken. The destroyed_ flag makes
// later passes skip them.
void Engine::DestroyObjectNow(SceneObject* o) {
    for (auto& c : o->components_) {
        if (c->destroyed_) continue;
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
        tasks_.StopAll(c.get());
        tasks_.CancelInvoke(c.get(), {});
    }
}

// Runs hooks and sets flags only; RunDestroy releases the memory afterwards.
void Engine::FreeDestroyed(std::vector<std::unique_ptr<SceneObject>>& store) {
    // Hooks first (children before parents, so a parent's OnDestroy still sees nothing half-freed).
    for (auto it = store.rbegin(); it != store.rend(); ++it)
        if ((*it)->destroyRequested_) DestroyObjectNow(it->get());
    // Single components removed from objects that stay.
    for (auto& o : store) {
        if (o->destroyRequested_) continue;
        for (auto& c : o->components_) {
            if (!c->destroyRequested_ || c->destroyed_) continue;
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            c->destroyed_ = true;
            tasks_.StopAll(c.get());
            tasks_.CancelInvoke(c.get(), {});
        }
    }
}

void Engine::MarkLateChildren(std::vector<std::unique_ptr<SceneObject>>& store) {
    // An object put under a doomed one after Destroy was asked goes with it: it cannot be left
    // holding a parent that is about to be freed.
    auto mark = [](auto& self, SceneObject* o) -> void {
        for (Transform* ch : o->transform_.children_) {
            SceneObject* child = ch->gameObject();
            child->destroyRequested_ = true;
            self(self, child);
        }
    };
    for (auto& o : store)
        if (o->destroyRequested_) mark(mark, o.get());
}

void Engine::RunDestroy() {
    destroyPending_ = false;
    FrameDemand::Changed();
    // OnDestroy may destroy more objects; run hooks until none are new.
    for (int pass = 0; pass < 8; ++pass) {
        if (active_) MarkLateChildren(active_->objects_);
        MarkLateChildren(persistent_);
        if (active_) FreeDestroyed(active_->objects_);
        FreeDestroyed(persistent_);
        if (!destroyPending_) break;
        destroyPending_ = false;
    }
    auto gone = [](Component* c) { return c->destroyed_; };
    std::erase_if(components_, gone);
    std::erase_if(unstarted_, gone);
    std::erase_if(updating_, gone);
    auto release = [](std::vector<std::unique_ptr<SceneObject>>& store) {
        for (auto& o : store)
            if (!o->destroyRequested_)
                std::erase_if(o->components_,
                              [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
        // Unlink marked objects from surviving parents, then free them.
        for (auto& o : store) {
            if (!o->destroyRequested_) continue;
            Transform& t = o->transform();
            if (t.parent_ && !t.parent_->gameObject()->destroyRequested_) {
                std::erase(t.parent_->children_, &t);
                t.parent_ = nullptr;
                o->RefreshActiveInHierarchy();
            }
        }
        std::vector<std::unique_ptr<SceneObject>> dead;
        for (auto& o : store)
            if (o->destroyRequested_) dead.push_back(std::move(o));
        std::erase_if(store, [](const auto& p) { return !p; });
        // Break links among the dead so their destructors do not touch freed neighbours.
        for (auto& o : dead) {
            o->transform_.parent_ = nullptr;
            o->transform_.children_.clear();
        }
        dead.clear();
    };
    if (active_) release(active_->objects_);
    release(persistent_);
}

void Engine::SendApplicationPause(bool paused) {
    // Loops over a copy, since a handler may create components and so grow components_.
    for (Component* c : std::vector<Component*>(components_))
        if (!c->destroyed_ && c->awoken_) c->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
    for (Component* c : std::vector<Component*>(components_))
        if (!c->destroyed_ && c->awoken_) c->OnApplicationQuit();
}

void Engine::Shutdown() {
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->OnSceneUnload();
    if (active_)
        for (auto& o : active_->objects_) o->destroyRequested_ = true;
    for (auto& o : persistent_) o->destroyRequested_ = true;
    RunDestroy();
    active_.reset();
    tasks_.Clear();
    components_.clear();
    unstarted_.clear();
    updating_.clear();
    pendingLoad_ = -1;
    batchDepth_ = 0;
    awakeQueue_.clear();
}

}  // namespace engine
