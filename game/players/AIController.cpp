#include "game/players/AIController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/config/ConfigManager.h"
#include "game/flow/ControllerRegistry.h"
#include "game/flow/SeatMoves.h"
#include "game/flow/TableCues.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/Table.h"
#include "game/model/TilePile.h"
#include "game/model/TileSet.h"
#include "game/players/TimedWait.h"
#include "game/rules/Opening.h"

namespace okey {

namespace {

// The rules asset names the computer player's class "AIController".
const ControllerRegistry::Registrar registrar{
    "AIController",
    [](engine::SceneObject& host) -> PlayerControllerBase& { return host.AddComponent<AIController>(); }};

// Serial opening and taking a discard to open both wait until the stock is this low.
constexpr int kStockCountToOpen = 13;
// The pause before the round's first turn, which has no draw to pace it.
constexpr float kFirstTurnWait = 1.0f;

using ETurnState = PlayerControllerBase::ETurnState;

using ERoundState = PlayerControllerBase::ERoundState;
using RoundFinishType = GameManager::RoundFinishType;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Open: the open-and-put phase

AIController::Open::Open(AIController* owner, float waitBetweenPuttables)
    : controller(owner), timeToWaitBetweenPuttables(waitBetweenPuttables) {
    SetDefaults();
}

void AIController::Open::SetDefaults() {
    done = false;
    wait = false;
    timeElapsed = 0.0f;
    state = EState::Open;
}

bool AIController::Open::KeepWaiting() {
    if (done) return false;
    if (wait) {
        if (timeElapsed < timeToWaitBetweenPuttables) {
            timeElapsed += engine::Time::deltaTime();
            return true;
        }
        timeElapsed = 0.0f;
        wait = false;
    }
    if (state == EState::Open) {
        if (controller->TryToOpen()) wait = true;
        state = EState::Put;
    } else {
        switch (controller->TryToPutOnTable()) {
            case EPutActionResult::ReturnedOkey:
                // The okey won back from the table may complete new sets: try opening again.
                wait = true;
                state = EState::Open;
                break;
            case EPutActionResult::Put:
                wait = true;
                break;
            case EPutActionResult::NothingToPut:
                done = true;
                break;
        }
    }
    return !done;
}

// ---------------------------------------------------------------------------------------------
// WaitTileAnimation

AIController::WaitTileAnimation::WaitTileAnimation(Tile* waitedTile) : tile(waitedTile) {
    if (!tile) {
        arrived = true;
        return;
    }
    DNotifyOnAnimEnd = Tile::DNotifyOnAnimEnd::Bind(this, &WaitTileAnimation::TileArrived);
    tile->NotifyOnAnimEnd += DNotifyOnAnimEnd;
}

AIController::WaitTileAnimation::~WaitTileAnimation() {
    if (!arrived && tile) tile->NotifyOnAnimEnd -= DNotifyOnAnimEnd;
}

void AIController::WaitTileAnimation::TileArrived(Tile* arrivedTile) {
    arrived = true;
    if (arrivedTile) arrivedTile->NotifyOnAnimEnd -= DNotifyOnAnimEnd;
}

// ---------------------------------------------------------------------------------------------
// AIController

AIController::AIController() : PlayerControllerBase(false) {}

AIController::~AIController() = default;

bool AIController::TurnTaskRunning() const {
    return turnTask != 0 && IsTaskRunning(turnTask);
}

void AIController::StopTurnTask() {
    if (turnTask != 0) StopTask(turnTask);
    turnTask = 0;
}

void AIController::StartTurnTask(bool firstTurn) {
    StopTurnTask();
    turnTask = StartTask(ProcessTurn(firstTurn));
}

void AIController::OnTurnBegin() {
    turnState = ETurnState::Began;
    turnMemory = {};
    StartTurnTask(false);
}

void AIController::OnFirstTurnInRound() {
    turnState = ETurnState::DrawedFromPile;
    turnMemory = {};
    StartTurnTask(true);
}

void AIController::PlayerReset() {
    roundState = ERoundState::NotOpen;
    turnState = ETurnState::Waiting;
    turnMemory = {};
    StopTurnTask();
    if (openTask) openTask->Reset();
}

void AIController::EndTurn() {
    turnState = ETurnState::Waiting;
    turnMemory = {};
}

void AIController::EndTurn(bool finished, RoundFinishType finishType) {
    EndTurn();
    Context().EndTurn(this, finished, finishType);
}

void AIController::Initialize() {
    // The waits below are replaced; a turn still waiting on the old ones must not outlive them.
    StopTurnTask();
    Seat* mySeat = PlayerSeat();
    Seat* supplierSeat = mySeat ? mySeat->Supplier() : nullptr;
    supplierDrop = supplierSeat ? supplierSeat->DropPile() : nullptr;
    board = mySeat ? mySeat->Board() : nullptr;
    tilePile = Context().Pile();
    table = Context().GetTable();
    drawedTile = nullptr;
    const AIConfiguration& config = *ConfigManager::AIConfig;
    openTask = std::make_unique<Open>(this, config.timeBetweenPutsOnTable);
    waitPreviousAI = std::make_unique<TimedWait>(config.WaitBetweenAITurns);
}

engine::FrameTask AIController::ProcessTurn(bool firstTurn) {
    if (!board) {
        // Only a seat that never bound its neighbours (a broken scene) gets here.
        engine::Log::Error("computer player '{}' has no rack; it cannot play its turn", gameObject()->name());
        co_return;
    }
    // The pacing in force when the turn starts; held for the whole turn.
    const std::shared_ptr<const AIConfiguration> config = ConfigManager::AIConfig;
    const float additiveTimePickUp = engine::Random::Range(0.0f, config->AdditiveDurationFuzziness);
    const float additiveTimeDrop = engine::Random::Range(0.0f, config->AdditiveDurationFuzziness);

    if (firstTurn) co_await engine::Wait::Seconds(kFirstTurnWait);

    // After the user's turn the play goes on at once; after a computer's there is a short pause.
    const Seat* mySeat = PlayerSeat();
    if (waitPreviousAI && (!mySeat || mySeat->Supplier() != Context().UserSeat())) {
        waitPreviousAI->Reset();
        co_await *waitPreviousAI;
    }

    if (!rules::CheckDraw(turnState).Refused()) {
        co_await engine::Wait::Seconds(config->PickUpTileDuration + additiveTimePickUp);
        DrawTile();
        TableCues::Play(TableCue::ComputerDraw);
        WaitTileAnimation arrival(drawedTile);
        co_await arrival;
        drawedTile = nullptr;
    }

    if (!isDummy && openTask) {
        openTask->Reset();
        co_await *openTask;
    }

    BeginDiscardChoice();
    co_await engine::Wait::Seconds(config->DropTileDuration + additiveTimeDrop);
    if (engine::WaitObject* thinking = DiscardChoiceWait()) co_await *thinking;
    // A rack emptied by laying its sets ends the round with no discard.
    if (board && board->TileCount() > 0) TableCues::Play(TableCue::ComputerDiscard);
    DropTile();
}

bool AIController::InRackSet(const Tile* tile) const {
    for (const TileSet* set : SetManager::GetSets(board->SetManagerKey())) {
        const auto& members = set->Tiles();
        if (std::find(members.begin(), members.end(), tile) != members.end()) return true;
    }
    return false;
}

void AIController::DrawFromStock() {
    const DrawOutcome outcome = SeatMoves::SubmitDraw(*this, tilePile, board);
    drawedTile = outcome.tile;
    if (outcome.Refused())
        engine::Log::Error("a computer player drew when the rules refuse it ({}); nothing was drawn",
                           outcome.refusal.reason);
}

void AIController::KeepDrawnDiscard(Tile* tile) {
    // The take (SeatMoves) made the turn DrawedFromDrop and sent the tile on its way (to the player
    // card, or to its slot on the user's rack when the computer plays the user's seat).
    drawedTile = tile;
}

void AIController::DrawTile() {
    Tile* discard = supplierDrop ? supplierDrop->Peek() : nullptr;
    if (!discard || isDummy) {
        DrawFromStock();
        return;
    }

    // Once opened, a discard that fits the table is always worth taking (an okey always fits).
    if (discard->IsPuttableOnTable() && roundState != ERoundState::NotOpen) {
        if (TakeDiscard())
            KeepDrawnDiscard(discard);
        else
            DrawFromStock();
        return;
    }

    // Take it on trial and see whether it completes a set this player may lay down now.
    if (!TakeDiscard()) {
        DrawFromStock();
        return;
    }
    const int key = board->SetManagerKey();
    SetManager::SortBoard(key, SetManager::SortType::Serial);
    // Whether the seat, holding the discard, could lay sets of the kind now.
    const bool serialApplies = MayOpen(SeatMoves::CheckOpen(*this, *board, rules::OpeningKind::Serials));
    if (serialApplies && InRackSet(discard)) {
        KeepDrawnDiscard(discard);
        return;
    }

    SetManager::SortBoard(key, SetManager::SortType::Double);
    const bool pairApplies = MayOpen(SeatMoves::CheckOpen(*this, *board, rules::OpeningKind::Pairs));
    if (pairApplies && InRackSet(discard)) {
        KeepDrawnDiscard(discard);
        return;
    }

    // Not useful: back on top of the supplier's pile, and draw from the stock. The rack keeps the
    // pair arrangement of the last test.
    SeatMoves::SubmitPutBack(*this, discard, supplierDrop, board);
    DrawFromStock();
}

bool AIController::TakeDiscard() {
    const DrawOutcome outcome = SeatMoves::SubmitTakeDiscard(*this, supplierDrop, board);
    if (outcome.Refused())
        engine::Log::Error(
            "a computer player took a discard when the rules refuse it ({}); nothing was taken",
            outcome.refusal.reason);
    return outcome.tile != nullptr;
}

bool AIController::NoOtherSeatOpened() const {
    for (const Seat* s : Context().Seats()) {
        if (!s || s == PlayerSeat()) continue;
        const SeatController* other = s->OwningPlayer();
        if (other && other->RoundState() != ERoundState::NotOpen) return false;
    }
    return true;
}

RoundFinishType AIController::EmptyRackFinishType() const {
    return rules::FinishAfterLaying(roundState);
}

bool AIController::PairsOnTable() const {
    return table && table->DoubleHasBeenOpened();
}

bool AIController::MayOpen(const rules::OpeningCheck& check) const {
    if (!check.Allowed()) return false;
    // The computer player's own caution: it lays its first opening only once the stock is low.
    return !check.firstOpening || (tilePile && tilePile->RemainingTileCount() <= kStockCountToOpen);
}

OpenRequest AIController::OpeningOf(rules::OpeningKind kind, ERoundState stateOnEntry) {
    OpenRequest request;
    request.player = this;
    request.rack = board;
    request.kind = kind;
    // Straight from the hand when this player had not opened before the action and nobody else
    // has opened either.
    request.fromHand = rules::FromHandRule::FirstOpeningAtTable;
    request.openedBefore = stateOnEntry;
    return request;
}

bool AIController::TryToOpen() {
    const ERoundState stateOnEntry = roundState;
    const int key = board->SetManagerKey();

    // Serial sets first: a player who reaches the serial threshold never opens by pairs this turn.
    if (stateOnEntry != ERoundState::OpenByDoubles) {
        SetManager::SortBoard(key, SetManager::SortType::Serial);
        if (MayOpen(SeatMoves::CheckOpen(*this, *board, rules::OpeningKind::Serials)) &&
            SeatMoves::SubmitOpen(OpeningOf(rules::OpeningKind::Serials, stateOnEntry)).endedRound)
            return true;
    }

    SetManager::SortBoard(key, SetManager::SortType::Double);
    // Pairs need no low stock: a seat with enough of them opens at once.
    if (SeatMoves::CheckOpen(*this, *board, rules::OpeningKind::Pairs).Allowed()) {
        if (SeatMoves::SubmitOpen(OpeningOf(rules::OpeningKind::Pairs, stateOnEntry)).endedRound) return true;
    } else if (roundState == ERoundState::NotOpen) {
        return false;
    }

    if (board->TileCount() > 0) return true;
    // An empty rack that no opening emptied (nothing left to lay): the round ends all the same.
    EndTurn(true, rules::FinishAfterOpening(stateOnEntry, roundState,
                                            rules::FromHandRule::FirstOpeningAtTable, !NoOtherSeatOpened()));
    return true;
}

AIController::EPutActionResult AIController::TryToPutOnTable() {
    if (!table || board->TileCount() == 0 || roundState == ERoundState::NotOpen)
        return EPutActionResult::NothingToPut;
    // The first rack tile, row by row, that a laid set takes.
    for (int r = 0; r < 2; ++r) {
        for (int s = 0; s < board->MaxSlotsInRow(); ++s) {
            Tile* t = board->TileAt(r, s);
            if (!t || !t->IsPuttableOnTable()) continue;
            board->UnregisterTile(t, false);
            AddRequest add = AddOf(t);
            add.fromRow = r;
            add.fromSlot = s;
            const AddOutcome added = SeatMoves::SubmitAdd(add);
            if (!added.Refused()) {
                if (added.endedRound) return EPutActionResult::NothingToPut;
                return added.okey ? EPutActionResult::ReturnedOkey : EPutActionResult::Put;
            }
            // Refused: back into the slot it came from.
            board->PutBackInSlot(t, r, s);
            if (!added.notTaken) {
                engine::Log::Error("a computer player laid a tile when the rules refuse it ({})",
                                   added.refusal.reason);
                return EPutActionResult::NothingToPut;
            }
        }
    }
    return EPutActionResult::NothingToPut;
}

AddRequest AIController::AddOf(Tile* tile) {
    AddRequest request;
    request.player = this;
    request.tile = tile;
    request.rack = board;
    request.table = table;
    return request;
}

void AIController::DropTile() {
    Tile* tile = board->GetDroppableTile();
    if (!tile) {
        EndTurn(true, EmptyRackFinishType());
        return;
    }
    DiscardRequest request = DiscardOf(tile);
    // The computer player counts no opening of this turn in its finish (its last okey ends the
    // round as Okey).
    request.openedThisTurn = false;
    if (SeatMoves::SubmitDiscard(request).Refused()) RefusedDiscard(tile);
}

DiscardRequest AIController::DiscardOf(Tile* tile) {
    Seat* mySeat = PlayerSeat();
    // A computer rack's tiles wait hidden at the player card; the discard flies from there.
    // On the user's rack (--autoplay) the tile is visible in its slot and flies from there.
    if (!board->OwnedByLocalUser() && mySeat)
        tile->transform()->SetPosition(
            engine::Vec3{mySeat->PlayerCardPosition().x, mySeat->PlayerCardPosition().y, 0.0f});
    DiscardRequest request;
    request.player = this;
    request.tile = tile;
    request.pile = mySeat ? mySeat->DropPile() : nullptr;
    request.rack = board;
    return request;
}

void AIController::RefusedDiscard(Tile* tile) {
    // The player's own turn logic let it reach a discard the rules refuse: the tile goes back, and
    // its turn passes without a discard rather than leave the table waiting for a move that never
    // comes.
    engine::Log::Error("a computer player discarded when the rules refuse it ({}); the turn passes",
                       LastRefusal().reason ? LastRefusal().reason : "no reason");
    board->RegisterTile(tile, true);
    // Out of turn there is no turn of this seat's to pass.
    if (turnState != ETurnState::Waiting) EndTurn(false, RoundFinishType::Regular);
}

}  // namespace okey
