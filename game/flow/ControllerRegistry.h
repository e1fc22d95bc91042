#pragma once
// The kinds of player controller the game manager can create, by the class names of the rules
// asset (GameConfiguration::PlayerControllerTypeName / AIControllerTypeName). Each controller
// registers a factory from its own .cpp with a file-scope registrar:
//   static ControllerRegistry::Registrar registrar{"AIController", [](engine::SceneObject& o)
//       -> PlayerControllerBase& { return o.AddComponent<AIController>(); }};
// An unknown name is logged and gives a controller with only the base behaviour, so a scene with a
// misnamed controller still builds (that seat then never ends a turn).
#include <functional>
#include <string>

namespace engine {
class SceneObject;
}

namespace okey {

class PlayerControllerBase;

class ControllerRegistry {
  public:
    // Adds the controller to the object and returns it.
    using Factory = std::function<PlayerControllerBase&(engine::SceneObject& host)>;

    // Registers (or replaces) the factory of a controller kind.
    static void Register(const std::string& name, Factory factory);
    static bool Has(const std::string& name);
    // A controller of the named kind on host; for an unknown name, a base-behaviour controller
    // (IsPlayerControlled as given).
    static PlayerControllerBase& Create(const std::string& name, engine::SceneObject& host,
                                        bool playerControlledFallback = false);

    struct Registrar {
        Registrar(const std::string& name, Factory factory) { Register(name, std::move(factory)); }
    };
};

}  // namespace okey
