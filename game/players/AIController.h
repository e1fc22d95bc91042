#pragma once
// The computer player. Each turn runs one frame task, ProcessTurn, that paces itself so a human can
// follow the play: it draws (from the stock, or the supplier seat's discard when that tile helps),
// opens and adds tiles to the table one at a time when the rack allows, and discards. Every
// decision is greedy and rests on the rack's automatic arrangement (serial sets or pairs); the
// player looks only at its own rack, the supplier's top discard, which tiles fit the table, the
// opening thresholds, the stock count and who has opened. It remembers nothing between turns.
//
// The game manager creates one per computer seat (and one for the user's seat with --autoplay);
// the seat calls Initialize once its neighbours are bound.
#include <memory>

#include "engine/tasks/FrameTask.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/model/EPutActionResult.h"
#include "game/model/Tile.h"
#include "game/rules/Opening.h"

namespace okey {

struct AddRequest;
class Board;
struct DiscardRequest;
struct OpenRequest;
class DropPile;
class Table;
class TilePile;
class TimedWait;

class AIController : public PlayerControllerBase {
  public:
    // What one attempt to add a tile to the table did (TryToPutOnTable answers it).
    using EPutActionResult = ::okey::EPutActionResult;

    // The open-and-put phase of a turn as a wait object: every poll (once per frame) performs at
    // most one action — try to open, or put one tile on the table — and every successful action is
    // followed by a pause of timeToWaitBetweenPuttables before the next one. Created once per game
    // and reset before every use.
    class Open : public engine::WaitObject {
      public:
        enum class EState : int { Open = 0, Put = 1 };

        Open(AIController* controller, float timeToWaitBetweenPuttables);
        // One step of the phase; true while the phase is not over.
        bool KeepWaiting() override;
        // done = false, wait = false, timeElapsed = 0, state = Open.
        void SetDefaults();
        void Reset() { SetDefaults(); }

        bool Done() const { return done; }
        bool Waiting() const { return wait; }
        float TimeElapsed() const { return timeElapsed; }
        EState State() const { return state; }
        float TimeToWaitBetweenPuttables() const { return timeToWaitBetweenPuttables; }

      private:
        bool done = false;
        bool wait = false;
        float timeElapsed = 0.0f;
        EState state = EState::Open;
        AIController* controller = nullptr;
        float timeToWaitBetweenPuttables = 0.0f;
    };

    // Ends when one tile's motion ends: it listens on the tile's on-animation-end chain and detaches
    // itself on arrival. A wait dropped before the tile arrived (its turn task stopped) detaches on
    // destruction, so the tile never calls into a dead wait.
    class WaitTileAnimation : public engine::WaitObject {
      public:
        // A missing tile counts as arrived.
        explicit WaitTileAnimation(Tile* tile);
        ~WaitTileAnimation() override;
        WaitTileAnimation(const WaitTileAnimation&) = delete;
        WaitTileAnimation& operator=(const WaitTileAnimation&) = delete;

        bool KeepWaiting() override { return !arrived; }
        void TileArrived(Tile* tile);
        bool Arrived() const { return arrived; }

      private:
        bool arrived = false;
        Tile::DNotifyOnAnimEnd DNotifyOnAnimEnd;
        Tile* tile = nullptr;
    };

    AIController();
    ~AIController() override;

    // Test mode: never looks at the discard pile, never opens or adds to the table; it only draws
    // from the stock and discards. Nothing in the game sets it.
    bool isDummy = false;

    // --- Overrides of the controller base ---
    // Turn state Began; restarts the turn task.
    void OnTurnBegin() override;
    // The round's starting seat holds 22 tiles and does not draw: DrawedFromPile; restarts the task.
    void OnFirstTurnInRound() override;
    // NotOpen and Waiting; stops the turn task and the open phase.
    void PlayerReset() override;
    // Turn state Waiting.
    void EndTurn() override;

    // Called by the seat once its supplier and consumer are set (once per game): takes the
    // supplier's discard pile, the rack, the stock and the table, and makes the reusable waits.
    void Initialize();
    // The seat's call once its neighbours are bound: Initialize.
    void OnNeighboursBound() override { Initialize(); }
    // EndTurn(), then the game manager's turn end.
    void EndTurn(bool finished, GameManager::RoundFinishType finishType) override;

    // The turn's frame task.
    engine::FrameTask ProcessTurn(bool firstTurn);
    // The draw decision: keeps the supplier's discard when it fits the table (once opened) or
    // completes a set of a kind this player may lay down now; otherwise draws from the stock.
    virtual void DrawTile();
    // Opens (serial sets first, then pairs) or lays down more sets once opened; false only when a
    // player who has not opened could not open by pairs.
    virtual bool TryToOpen();
    // Adds at most one rack tile to the table.
    virtual EPutActionResult TryToPutOnTable();
    // Submits the rack's chosen tile as the discard onto this seat's pile (SeatMoves), which ends
    // the turn; with an empty rack the round ends.
    virtual void DropTile();
    // Hooks around the pause before the discard, for a player that thinks during it: called as the
    // pause begins (the rack as it will be discarded from), and after it, a wait that holds the
    // discard until that thinking is done (none: discard at once). The normal player has neither.
    virtual void BeginDiscardChoice() {}
    virtual engine::WaitObject* DiscardChoiceWait() { return nullptr; }

    // --- Read-outs (tests, the game scene) ---
    engine::TaskId TurnTask() const { return turnTask; }
    bool TurnTaskRunning() const;
    Open* OpenTask() const { return openTask.get(); }
    TimedWait* WaitPreviousAI() const { return waitPreviousAI.get(); }
    DropPile* SupplierDrop() const { return supplierDrop; }
    Tile* DrawedTile() const { return drawedTile; }

  protected:
    // The turn's steps shared with controllers derived from this one (the pacing and the moves
    // stay the same; only the decisions differ).
    void DrawFromStock();
    // Takes the supplier's top discard onto the rack through the table's entry point; false when
    // refused or there is none.
    bool TakeDiscard();
    // Keeps the supplier's discard drawn this turn.
    void KeepDrawnDiscard(Tile* tile);
    // Whether every other seat's player is still not open.
    bool NoOtherSeatOpened() const;
    GameManager::RoundFinishType EmptyRackFinishType() const;
    // Somebody has opened by pairs this round.
    bool PairsOnTable() const;
    // An allowed opening, held back while it would be the seat's first and the stock is not low.
    bool MayOpen(const rules::OpeningCheck& check) const;
    // The discard of this tile as the rules' entry point takes it, the tile placed where it flies
    // from (the player card for a hidden rack).
    DiscardRequest DiscardOf(Tile* tile);
    // The opening of this kind as the rules' entry point takes it (stateOnEntry: the seat's
    // opening when the open step began).
    OpenRequest OpeningOf(rules::OpeningKind kind, ERoundState stateOnEntry);
    // The tile (off the rack) added to whichever laid set takes it.
    AddRequest AddOf(Tile* tile);
    // A discard the table refused (LastRefusal says why): the tile goes back onto the rack, the
    // error is logged and the seat's turn, if it is its turn, passes without a discard.
    void RefusedDiscard(Tile* tile);

    DropPile* supplierDrop = nullptr;
    Board* board = nullptr;
    TilePile* tilePile = nullptr;
    Table* table = nullptr;
    Tile* drawedTile = nullptr;

  private:
    void StopTurnTask();
    void StartTurnTask(bool firstTurn);
    // Whether tile is one of the tiles of the rack's recognised sets.
    bool InRackSet(const Tile* tile) const;

    engine::TaskId turnTask = 0;
    std::unique_ptr<Open> openTask;
    std::unique_ptr<TimedWait> waitPreviousAI;
};

}  // namespace okey
