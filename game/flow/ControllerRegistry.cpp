/*
 * Maps names to factories that attach a player controller to a scene object. File-scope registrars
 * fill the one shared map during static initialisation; afterwards Resolve swaps an unregistered
 * name for the seat's default, and Create runs the factory found on the host.
 */
#include "game/flow/ControllerRegistry.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/flow/PlayerControllerBase.h"

namespace okey {

namespace {

// Built on first use, so registrars in other files may run before or after this file's statics.
std::map<std::string, ControllerRegistry::Factory>& Factories() {
    static std::map<std::string, ControllerRegistry::Factory> factories;
    return factories;
}

}  // namespace

void ControllerRegistry::Register(const std::string& name, Factory factory) {
    // An empty factory is dropped, since calling it in Create would throw std::bad_function_call;
    // an earlier registration under that name stays in place.
    if (!factory) return;
    Factories()[name] = std::move(factory);
}

bool ControllerRegistry::Has(const std::string& name) {
    return Factories().count(name) > 0;
}

std::string ControllerRegistry::Resolve(const std::string& name, const std::string& fallback) {
    if (Has(name)) return name;
    engine::Log::Warn("the rules name a player controller '{}' that does not exist; using '{}'", name,
                      fallback);
    // The fallback itself is not looked up; if it is unregistered too, Create ends in its
    // base-controller branch.
    return fallback;
}

PlayerControllerBase& ControllerRegistry::Create(const std::string& name, engine::SceneObject& host,
                                                 bool playerControlledFallback) {
    const auto it = Factories().find(name);
    if (it != Factories().end()) return it->second(host);
    engine::Log::Error("no player controller named '{}'; seat '{}' gets a controller that never plays", name,
                       host.name());
    return host.AddComponent<PlayerControllerBase>(playerControlledFallback);
}

}  // namespace okey
