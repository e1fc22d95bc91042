#pragma once
// The user's controller for seat 0: turns the pointer into moves. Pressing the stock draws a tile,
// pressing the previous seat's discard pile takes its top tile; tiles are moved within the rack,
// dropped on the table to extend an opened set, dropped on the put pile to let the table place
// them, or dropped on the user's own discard pile to discard and end the turn. The scene's buttons
// sort the rack, open by serial sets or by pairs, undo the last tile added to the table and put
// back a tile taken from the discard pile. An illegal move is undone on the spot and explained by
// a message over the table. The same input loop drags the mascot.
//
// A plain click on the stock or on the previous seat's discard pile (pressed and let go without a
// drag) draws the tile into the rack's first free slot. A tile whose discard would cost the
// penalty carries the tile's penalty mark; the first such discard of a game is held back and the
// question "PenaltyDiscardQuestion" asks first (while the game settings ask for it).
//
// References set in the scene (looked up by name when left unset, so a controller created by the
// game manager finds them too): the put-back button ("DropBackButton"), the zoom view ("Zoom
// Camera"), the penalty question ("PenaltyDiscardQuestion") and the put pile.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/model/Table.h"
#include "game/rules/Moves.h"
#include "game/rules/Opening.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace okey {

class Board;
class Draggable2D;
class PutPile;
class Tile;

class PlayerController : public PlayerControllerBase {
  public:
    enum class EUserState : int { Idle = 0, Dragging = 1 };

    // Names under which the controller finds its scene references when they were not set.
    static constexpr const char* kDropBackButtonName = "DropBackButton";
    static constexpr const char* kZoomCameraName = "Zoom Camera";
    static constexpr const char* kPenaltyQuestionName = "PenaltyDiscardQuestion";
    // Screen pixels the pointer may wander between press and release for the press to be a click.
    static constexpr float kClickSlop = 10.0f;

    PlayerController();
    ~PlayerController() override;

    // Layer masks, computed when the component is created.
    static inline engine::LayerMask boardMask = 0;      // "Board": the user's rack
    static inline engine::LayerMask dropMask = 0;       // "DropPile": the discard piles
    static inline engine::LayerMask draggableMask = 0;  // "Tile" and "Mascot"
    static inline engine::LayerMask tableMask = 0;      // "Table"
    static inline engine::LayerMask putPileMask = 0;    // "PutPile"

    EUserState UserState = EUserState::Idle;

    // --- Scene references ---
    engine::Camera* mainCamera = nullptr;
    // Shown while a tile taken from the previous seat's discard pile may still be returned.
    engine::SceneObject* dropBackButton = nullptr;
    // Magnifies the table under the pointer while a puttable tile is dragged over it.
    engine::Camera* zoomCamera = nullptr;
    PutPile* putPile = nullptr;
    // Shown (activated) to ask before a discard that costs the penalty, while the game settings
    // ask for it (read at each such discard); none: no question.
    engine::SceneObject* penaltyQuestion = nullptr;

    // --- Overrides of the base, called by the game manager ---
    void OnTurnBegin() override;
    void OnFirstTurnInRound() override;
    void PlayerReset() override;
    // Switches input on or off; switching it off mid-drag drops the dragged object at the pointer
    // as a release would.
    void EnableControl(bool enable) override;
    // Ends a drag in progress as if the pointer had been released.
    void StopDragging() override;

    // Ends the user's turn: clears the turn's memory and tells the game manager.
    void EndTurn(bool finished, GameManager::RoundFinishType finishType) override;

    // --- Button actions ---
    void SortSerial();
    void SortDouble();
    void OpenSerial();
    void OpenDouble();
    void Undo();
    // Puts the tile taken from the previous seat's discard pile back on top of that pile (the
    // put-back button passes true: the tile lies on the rack).
    void PutBackToDrop(bool unregisterFromBoard);
    // The answer to the penalty question: discard the tile that was held back (it must still lie
    // on the rack in a turn that may discard), or keep it. stopAsking also turns the question off
    // for good (kept in the game settings).
    void AnswerPenaltyDiscard(bool discard, bool stopAsking = false);
    // The tile waiting for that answer, or none.
    Tile* PendingPenaltyDiscard() const { return pendingPenaltyDiscard; }

    // --- Pointer handlers (per frame) ---
    void HandleInput();
    void OnPointerDown();
    void OnPointerHold();
    void OnPointerUp();
    void OnTilePickUp(Tile* tile, engine::Vec2 point);
    void OnTileDrag(Tile* tile, engine::Vec2 point);
    void OnTilePutDown(Tile* tile, engine::Vec2 point);
    void UpdateHighlights();

    // --- Read-outs (tests, the scene's controls) ---
    bool ControlsEnabled() const { return controlsEnabled; }
    Draggable2D* Dragged() const { return draggable; }
    Tile* TileDrawnFromDrop() const { return turnMemory.takenDiscard; }
    bool DrawingFromPile() const { return drawingFromPile; }
    bool DrawingFromDrop() const { return drawingFromDrop; }
    bool HasOpenedThisTurn() const { return turnMemory.openedThisTurn; }
    bool DidUndoThisTurn() const { return turnMemory.undoneThisTurn; }
    // The undo stack: tiles laid on the table this turn, newest at the back.
    const std::vector<SeatTurnMemory::Laid>& PutTilesThisTurn() const { return turnMemory.laid; }
    bool DropBackButtonShown() const;
    bool ZoomShown() const;
    // Scale the zoom view magnifies the table by.
    static constexpr float kZoomMagnification = 2.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

  protected:
    void EndTurn() override;

  private:
    void Initialize();
    void FindSceneReferences();
    engine::Vec2 PointerWorld();
    Board* UserBoard() const;
    // Back into the rack at the slot nearest to where its drag began.
    void ReturnToSlot(Tile* tile);
    void ShowMessage(const char* key);
    // The message of a refused move (with its number, when it carries one); nothing when allowed.
    void ShowRefusal(const rules::MoveRefusal& refusal);
    void ShowDropBackButton(bool show);
    // Submits the tile (off the rack already) as the discard onto the own pile (SeatMoves): the
    // turn ends, with the penalty when it fitted the table. False when refused (the reason is
    // shown; the tile is the caller's to put back).
    bool Discard(Tile* t, DropPile* pile);
    // Whether this discard is held back for the penalty question (tilesLeft: after it).
    bool AsksBeforeDiscard(const Tile* t, int tilesLeft) const;
    void ClosePenaltyQuestion();
    void ShowZoom(bool show, engine::Vec2 point = {});
    // Both opening buttons: the rack's sets of the kind go to the table through SeatMoves.
    void Open(rules::OpeningKind kind);

    bool controlsEnabled = true;
    bool isPointerDown = false;
    Draggable2D* draggable = nullptr;
    bool drawingFromPile = false;
    bool drawingFromDrop = false;
    // Where the pointer went down for a draw (screen), and whether it has since moved farther
    // than kClickSlop: a press that never did is a click.
    engine::Vec2 drawPressScreen{};
    bool drawPressMoved = false;
    Tile* pendingPenaltyDiscard = nullptr;
    // The rack slot the tile held now was picked up from ({-1, -1}: not from the rack).
    std::array<int, 2> pickedFrom{-1, -1};
    // The game (GameManager::GamesStarted) in which the user confirmed a penalty discard; no
    // further question in it.
    int penaltyConfirmedInGame = -1;
};

}  // namespace okey
