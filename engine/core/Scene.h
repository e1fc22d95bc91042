#pragma once
// A loaded scene: the objects it owns and its build index. Scenes are built in code by a builder
// function (the part an editor plays elsewhere) registered with the Engine under a build index.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Scene {
public:
    Scene(int buildIndex, std::string name);  // out of line: SceneObject is incomplete here
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }

    // Creates an object (active) at a local position under parent (or as a root).
    SceneObject& Create(const std::string& name, SceneObject* parent = nullptr, Vec3 localPosition = {});
    // A template is a function that builds an object; Instantiate runs it and returns the copy.
    using Template = std::function<SceneObject&(Scene&, SceneObject* parent)>;
    SceneObject& Instantiate(const Template& t, SceneObject* parent = nullptr);

    // Root objects first, depth-first. Destroyed-but-not-yet-freed objects are included.
    SceneObject* Find(const std::string& name) const;
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

private:
    friend class Engine;
    friend class SceneObject;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
};

}  // namespace engine
