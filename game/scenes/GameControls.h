#pragma once
// The user's controls of the game scene, built as the editor would: the buttons under the rack
// (sort by series, sort by pairs, open series, open pairs, undo, and put back, which the user's
// controller shows only while a taken discard may be returned), the score-table and exit buttons
// in the top corners (exit asks first), the keyboard shortcuts, the zoom view (a second camera
// that magnifies the table under the pointer while a tile is dragged over it) and the mascot.
//
// The buttons act on the user's controller of the table the controls are bound to, as it is when
// they are pressed (the game manager makes it on its first frame, after the scene is built); with
// the computer playing the user's seat, or with no table bound, they do nothing.
//
// The question before a discard that costs the penalty (PlayerController's kPenaltyQuestionName)
// offers Discard, Keep it and "Don't ask again"; Esc keeps the tile. Every button of the controls
// plays the table's button cue.
//
// Every part is looked up by its name first (the names below, PlayerController's
// kDropBackButtonName, kZoomCameraName and kPenaltyQuestionName, "Mascot", "ScoreButton",
// "ExitButton", "ExitDialog"):
// a part the scene already has is used as it is, so the controls can be added to a scene that
// made some of them itself without doubling them. The shortcuts always act on the parts found.
//
// Shortcuts: S sort series, D sort pairs, O open series, P open pairs, Z or Backspace undo,
// B put back, Esc the score table (Esc again closes it, or closes the exit question).
#include "engine/core/Component.h"

namespace engine {
class Button;
class Canvas;
class Scene;
class SceneObject;
class Camera;
class Text;
}  // namespace engine

namespace okey {

class HowToPlayController;
class Mascot;
class PlayerController;
class TableContext;

// What BuildGameControls made, for the scene and for tests.
struct GameControlsParts {
    engine::Button* sortSerial = nullptr;
    engine::Button* sortDouble = nullptr;
    engine::Button* openSerial = nullptr;
    engine::Button* openDouble = nullptr;
    engine::Button* undo = nullptr;
    engine::Button* putBack = nullptr;     // on the object the controller shows and hides
    engine::Button* scoreTable = nullptr;  // none when the scene has its own
    engine::Button* exit = nullptr;
    engine::SceneObject* exitQuestion = nullptr;  // the "quit the game?" dialog, hidden
    // The question before a discard that costs the penalty, hidden; its three buttons.
    engine::SceneObject* penaltyQuestion = nullptr;
    engine::Button* penaltyDiscard = nullptr;
    engine::Button* penaltyKeep = nullptr;
    engine::Button* penaltyStopAsking = nullptr;
    engine::Text* difficulty = nullptr;    // "Difficulty: Hard" in the bottom-left corner
    engine::Camera* zoomCamera = nullptr;  // on the object named PlayerController::kZoomCameraName
    Mascot* mascot = nullptr;
    HowToPlayController* guide = nullptr;  // the table's How to play screen (TableGuide), if any
};

// The keyboard shortcuts of the controls (a component on the controls' root).
class GameControls : public engine::Component {
  public:
    GameControlsParts parts;
    void Update() override;

    // The table the controls act on (until bound: the detached table, where they do nothing).
    void BindTable(TableContext& table) { context = &table; }
    TableContext& Context() const;

    // The user's controller at the bound table, or none (before the game manager's first frame, or
    // when the computer plays the user's seat).
    PlayerController* User() const;

  private:
    TableContext* context = nullptr;
};

// Builds the controls on canvas (a canvas object; null: a canvas of their own) and the zoom view
// and mascot in the world. withScoreTableButton false leaves the score-table button to the scene.
// A scene that has its controls already gets their parts back and nothing new.
GameControlsParts BuildGameControls(engine::Scene& scene, engine::SceneObject* canvas,
                                    bool withScoreTableButton = true);

// Binds the scene's controls (if it has them) to the table they act on.
void BindGameControls(engine::Scene& scene, TableContext& table);

}  // namespace okey
