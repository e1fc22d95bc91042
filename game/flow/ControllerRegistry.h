#pragma once
// The kinds of player controller the game manager can create, by the class names of the rules
// asset (GameConfiguration::PlayerControllerTypeName / AIControllerTypeName). Each controller
// registers a factory from its own .cpp with a file-scope registrar:
//   static ControllerRegistry::Registrar registrar{"AIController", [](engine::SceneObject& o)
//       -> PlayerControllerBase& { return o.AddComponent<AIController>(); }};
// A rules asset whose controller name names no registered kind keeps the seat's default kind
// (Resolve, with a warning), so a mistyped name never leaves a seat that does not play.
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
    // The kind to create for a configured name: the name itself when it is registered, otherwise
    // (logged as a warning) fallback, the seat's default kind.
    static std::string Resolve(const std::string& name, const std::string& fallback);
    // A controller of the named kind on host; for an unknown name, a base-behaviour controller
    // (IsPlayerControlled as given).
    static PlayerControllerBase& Create(const std::string& name, engine::SceneObject& host,
                                        bool playerControlledFallback = false);

    struct Registrar {
        Registrar(const std::string& name, Factory factory) { Register(name, std::move(factory)); }
    };
};

}  // namespace okey
