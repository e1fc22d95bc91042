/*
 * Creates and looks up the objects of one scene, which owns them through its list.
 */
#include "engine/core/Scene.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() = default;

SceneObject& Scene::Create(const std::string& name, SceneObject* parent, Vec3 localPosition) {
    auto obj = std::make_unique<SceneObject>(this, name);
    SceneObject& ref = *obj;
    // The list holds pointers, so the reference stays valid when the list grows.
    objects_.push_back(std::move(obj));
    if (parent) ref.transform().SetParent(&parent->transform(), false);
    ref.transform().SetLocalPosition(localPosition);
    return ref;
}

SceneObject& Scene::Instantiate(const Template& t, SceneObject* parent) {
    Engine& engine = Engine::Get();
    // While the batch is open, SceneObject::Attach queues new components instead of waking them,
    // so the template can finish building before their Awake runs.
    engine.BeginBatch();
    SceneObject& o = t(*this, parent);
    engine.EndBatch();
    return o;
}

// Two passes in list order: a root with this name wins over a nested object that comes earlier in
// the list.
SceneObject* Scene::Find(const std::string& name) const {
    for (const auto& o : objects_)
        if (!o->parent() && o->name() == name) return o.get();
    for (const auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

}  // namespace engine
