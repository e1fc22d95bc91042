#pragma once
// The menu's offer to continue a game that a crash or a closed window left: on its first frame it
// looks at the saved game (GameInProgress::Look). A good one is offered in a box over the menu,
// with its room, round and bet: "Continue the game" enters the table as it was left; "New game"
// counts that game as quit, exactly as the table's own exit does (the stake stays taken, no
// counter moves, analytics hears of a game quit before completing), and removes the file. A
// damaged file, already moved aside, is told in a box with an OK button.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/flow/GameInProgress.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

class ContinueGameOffer : public engine::Component {
  public:
    // Loads the game scene (set by the scene builder).
    std::function<void()> enterGame;

    void Start() override;

    // The buttons' actions.
    void Continue();
    void Decline();
    void Dismiss();

    // Read-outs (tests).
    engine::SceneObject* Box() const { return box_; }
    bool Offered() const { return offered_; }
    const std::string& Message() const { return message_; }
    // The detail line for a saved game ("Room 1, round 2 of 3, bet 10").
    static std::string DetailText(const GameDocument& document);

  private:
    void Build(const std::string& title, const std::string& detail, bool offer);

    GameDocument document_;
    bool offered_ = false;
    std::string message_;
    engine::SceneObject* box_ = nullptr;
};

// Adds the offer over everything else on the canvas.
ContinueGameOffer& AddContinueGameOffer(engine::Scene& scene, engine::SceneObject& canvas,
                                        std::function<void()> enterGame);

}  // namespace okey
