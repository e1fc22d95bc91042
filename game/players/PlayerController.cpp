#include "game/players/PlayerController.h"

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/flow/ControllerRegistry.h"
#include "game/flow/SeatMoves.h"
#include "game/flow/TableCues.h"
#include "game/localization/LocalizationManager.h"
#include "game/model/Board.h"
#include "game/model/Draggable2D.h"
#include "game/model/DropPile.h"
#include "game/model/PutPile.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/Tile.h"
#include "game/model/TilePile.h"
#include "game/players/InputWrapper.h"
#include "game/players/Mascot.h"
#include "game/profile/GameSettings.h"
#include "game/rules/Opening.h"

namespace okey {

namespace {

using ETurnState = PlayerControllerBase::ETurnState;
using ERoundState = PlayerControllerBase::ERoundState;
using FinishType = GameManager::RoundFinishType;

const ControllerRegistry::Registrar registrar{
    "PlayerController",
    [](engine::SceneObject& host) -> PlayerControllerBase& { return host.AddComponent<PlayerController>(); }};

template <typename T>
T* HitComponent(engine::Vec2 point, engine::LayerMask mask) {
    engine::BoxCollider* hit = engine::Physics::HitTest(point, mask);
    return hit ? hit->gameObject()->GetComponent<T>() : nullptr;
}

bool Over(engine::Vec2 point, engine::LayerMask mask) {
    return engine::Physics::HitTest(point, mask) != nullptr;
}

std::string Localized(const char* key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

// The text with "{points}" replaced by the number.
std::string WithPoints(std::string text, int points) {
    constexpr std::string_view kPlaceholder = "{points}";
    if (const size_t at = text.find(kPlaceholder); at != std::string::npos)
        text.replace(at, kPlaceholder.size(), std::to_string(points));
    return text;
}

}  // namespace

PlayerController::PlayerController() : PlayerControllerBase(true) {}

PlayerController::~PlayerController() = default;

void PlayerController::Awake() {
    Initialize();
}

void PlayerController::Initialize() {
    boardMask = engine::Layers::GetMask({"Board"});
    dropMask = engine::Layers::GetMask({"DropPile"});
    draggableMask = engine::Layers::GetMask({"Tile", "Mascot"});
    tableMask = engine::Layers::GetMask({"Table"});
    putPileMask = engine::Layers::GetMask({"PutPile"});
    if (!mainCamera) mainCamera = engine::Camera::Main();
    FindSceneReferences();
}

void PlayerController::FindSceneReferences() {
    engine::Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (scene && !dropBackButton) dropBackButton = scene->Find(kDropBackButtonName);
    if (scene && !penaltyQuestion) penaltyQuestion = scene->Find(kPenaltyQuestionName);
    if (scene && !zoomCamera) {
        if (engine::SceneObject* o = scene->Find(kZoomCameraName))
            zoomCamera = o->GetComponent<engine::Camera>();
    }
    if (!putPile) putPile = engine::Engine::Get().FindObjectOfType<PutPile>();
}

void PlayerController::Start() {
    // The scene may have been finished after this controller was made (a controller created by the
    // game manager on its first frame); look again for what is still missing.
    if (!mainCamera) mainCamera = engine::Camera::Main();
    FindSceneReferences();
    ShowDropBackButton(TileDrawnFromDrop() != nullptr);
    ShowZoom(false);
}

void PlayerController::Update() {
    HandleInput();
}

// ---------------------------------------------------------------------------------------------
// Turn hooks

void PlayerController::OnTurnBegin() {
    PlayerControllerBase::OnTurnBegin();
    UpdateHighlights();
    TableCues::Play(TableCue::UserTurn);
}

void PlayerController::OnFirstTurnInRound() {
    PlayerControllerBase::OnFirstTurnInRound();
    UpdateHighlights();
    TableCues::Play(TableCue::UserTurn);
}

void PlayerController::PlayerReset() {
    PlayerControllerBase::PlayerReset();
    UserState = EUserState::Idle;
    draggable = nullptr;
    drawingFromPile = false;
    drawingFromDrop = false;
    ClosePenaltyQuestion();
    ShowDropBackButton(false);
    ShowZoom(false);
    UpdateHighlights();
}

void PlayerController::EndTurn() {
    PlayerControllerBase::EndTurn();
}

void PlayerController::EndTurn(bool finished, FinishType finishType) {
    EndTurn();
    ShowDropBackButton(false);
    // Out of turn the own discard pile is not lit.
    UpdateHighlights();
    Context().EndTurn(this, finished, finishType);
}

void PlayerController::EnableControl(bool enable) {
    if (enable == controlsEnabled) return;
    controlsEnabled = enable;
    if (!enable) ClosePenaltyQuestion();
    if (!enable && UserState == EUserState::Dragging) {
        isPointerDown = false;
        OnPointerUp();
        UpdateHighlights();
    }
}

void PlayerController::StopDragging() {
    if (UserState != EUserState::Dragging) return;
    isPointerDown = false;
    OnPointerUp();
    UpdateHighlights();
}

// ---------------------------------------------------------------------------------------------
// Input loop

engine::Vec2 PlayerController::PointerWorld() {
    if (!mainCamera) mainCamera = engine::Camera::Main();
    const engine::Vec2 screen = InputWrapper::PointerPosition();
    return mainCamera ? mainCamera->ScreenToWorldPoint(screen).xy() : screen;
}

void PlayerController::HandleInput() {
    if (!controlsEnabled) return;
    if (InputWrapper::PointerDown()) {
        isPointerDown = true;
        OnPointerDown();
        UpdateHighlights();
        // A click quicker than a frame: pressed and let go again before this frame. Without this the
        // picked tile would stay stuck to the pointer until the next click.
        if (InputWrapper::PointerUp() && !engine::Input::GetPointer()) {
            isPointerDown = false;
            OnPointerUp();
            UpdateHighlights();
        }
    } else if (InputWrapper::PointerUp()) {
        isPointerDown = false;
        OnPointerUp();
        UpdateHighlights();
    } else if (isPointerDown) {
        OnPointerHold();
    }
}

void PlayerController::OnPointerDown() {
    if (UserState != EUserState::Idle) return;
    const engine::Vec2 p = PointerWorld();
    engine::BoxCollider* hit = engine::Physics::HitTest(p, draggableMask);
    Draggable2D* picked = nullptr;
    Tile* tile = nullptr;

    if (!hit) {
        DropPile* pile = HitComponent<DropPile>(p, dropMask);
        if (!pile || pile->Consumer() != seat) return;
        const DrawOutcome taken = SeatMoves::SubmitTakeDiscard(*this, pile, nullptr);
        if (taken.Refused()) {
            ShowRefusal(taken.refusal);
            return;
        }
        tile = taken.tile;
        if (!tile) return;
        drawingFromDrop = true;
        drawPressScreen = InputWrapper::s_lastPos;
        drawPressMoved = false;
        picked = tile;
    } else {
        engine::SceneObject* object = hit->gameObject();
        if (object->CompareTag("Tile")) {
            tile = object->GetComponent<Tile>();
            if (!tile) return;
            // Another player's tile is never the user's to move; an unowned one only while the
            // user may still draw.
            const SeatController* owner = tile->OwningPlayer();
            if (owner != this && (owner != nullptr || rules::CheckDraw(turnState).Refused())) return;
            picked = tile;
        } else if (object->CompareTag("Pile")) {
            TilePile* stock = object->GetComponent<TilePile>();
            if (!stock) stock = Context().Pile();
            const DrawOutcome drawn = SeatMoves::SubmitDraw(*this, stock, nullptr);
            if (drawn.Refused()) {
                ShowRefusal(drawn.refusal);
                return;
            }
            tile = drawn.tile;
            if (!tile) return;
            drawingFromPile = true;
            drawPressScreen = InputWrapper::s_lastPos;
            drawPressMoved = false;
            picked = tile;
        } else if (object->CompareTag("Mascot")) {
            picked = object->GetComponent<Mascot>();
            if (!picked) return;
        } else {
            return;
        }
    }

    if (tile) OnTilePickUp(tile, p);
    UserState = EUserState::Dragging;
    draggable = picked;
    draggable->OnDragBegin(p);
    // Drawn over the table and the UI while it moves, so the still rest is drawn from a layer.
    draggable->gameObject()->SetDrawnOnTop(true);
}

void PlayerController::OnTilePickUp(Tile* tile, engine::Vec2 point) {
    pickedFrom = {-1, -1};
    if (tile->IsRegisteredToBoard()) {
        if (Board* board = UserBoard()) {
            pickedFrom = board->SlotOf(tile);
            board->UnregisterTile(tile, point, true);
        }
    }
}

void PlayerController::OnPointerHold() {
    if (UserState != EUserState::Dragging || !draggable) return;
    const engine::Vec2 p = PointerWorld();
    if (engine::Vec2::Distance(InputWrapper::s_lastPos, drawPressScreen) > kClickSlop) drawPressMoved = true;
    draggable->OnDrag(p);
    if (auto* tile = dynamic_cast<Tile*>(draggable)) OnTileDrag(tile, p);
}

void PlayerController::OnTileDrag(Tile* tile, engine::Vec2 point) {
    if (!rules::MayPutOnPutPile(turnState, roundState, tile->IsPuttableOnTable()) || drawingFromPile ||
        drawingFromDrop)
        return;
    if (putPile) putPile->SetHighlight(true);
    Table* table = Context().GetTable();
    if (table && Over(point, tableMask)) {
        table->Highlight(point);
        tile->ScaleCorrection(Tile::kDragScale + (table->ScaleDownFactor() - Tile::kDragScale) * 0.5f);
        ShowZoom(true, point);
    } else {
        tile->ScaleCorrection(Tile::kDragScale);
        if (table) table->Dehighlight();
        ShowZoom(false);
    }
}

void PlayerController::OnPointerUp() {
    if (UserState != EUserState::Dragging) return;
    const engine::Vec2 p = PointerWorld();
    if (engine::Vec2::Distance(InputWrapper::s_lastPos, drawPressScreen) > kClickSlop) drawPressMoved = true;
    // The drag is over before its outcome is played out: ending the turn may end the round, and
    // the round's end stops any drag in progress, which must find none.
    Draggable2D* released = draggable;
    UserState = EUserState::Idle;
    draggable = nullptr;
    if (!released) return;
    released->gameObject()->SetDrawnOnTop(false);
    released->OnDragEnd(p);
    if (auto* tile = dynamic_cast<Tile*>(released)) OnTilePutDown(tile, p);
    if (Table* table = Context().GetTable()) table->Dehighlight();
    ShowZoom(false);
    if (putPile) putPile->SetHighlight(false);
}

// ---------------------------------------------------------------------------------------------
// The drop decision

void PlayerController::OnTilePutDown(Tile* t, engine::Vec2 p) {
    Board* board = UserBoard();
    const auto endDrawing = [this] {
        drawingFromPile = false;
        drawingFromDrop = false;
    };

    // 1. On the rack: the tile goes into the slot under the point (a drawn tile is now kept).
    if (board && Over(p, boardMask)) {
        board->RegisterTile(t, p, true);
        if (turnState == ETurnState::DrawedFromDrop && TileDrawnFromDrop()) ShowDropBackButton(true);
        endDrawing();
        return;
    }

    // 2. A tile just drawn and let go anywhere else: the draw is cancelled, unless the press was a
    //    plain click on the stock or the discard pile, which draws into the first free slot.
    if (t->OwningPlayer() != this) {
        if ((drawingFromPile || drawingFromDrop) && !drawPressMoved && board) {
            board->RegisterTile(t, true);
            if (turnState == ETurnState::DrawedFromDrop && TileDrawnFromDrop()) ShowDropBackButton(true);
        } else if (drawingFromPile) {
            if (SeatMoves::SubmitReturnToStock(*this, t, Context().Pile()).Refused()) {
                engine::Log::Warn("the drawn tile could not go back to the stock; it is kept on the rack");
                if (board) board->RegisterTile(t, true);
            }
        } else if (drawingFromDrop) {
            PutBackToDrop(false);
        } else {
            engine::Log::Warn("user released a tile that belongs to nobody's rack and was not just drawn");
        }
        endDrawing();
        return;
    }

    // 3. On a discard pile.
    if (DropPile* pile = HitComponent<DropPile>(p, dropMask)) {
        if (pile->Supplier() == seat) {
            if (const rules::MoveRefusal refusal = SeatMoves::CheckDiscard(*this); refusal.Refused()) {
                SetLastRefusal(refusal);
                ReturnToSlot(t);
                ShowRefusal(refusal);
            } else if (AsksBeforeDiscard(t, board ? board->TileCount() : 0)) {
                // Held back: the tile waits in its slot for the answer.
                ReturnToSlot(t);
                endDrawing();
                pendingPenaltyDiscard = t;
                penaltyQuestion->SetActive(true);
                return;
            } else {
                endDrawing();
                if (!Discard(t, pile)) ReturnToSlot(t);
                return;
            }
        } else if (pile->Consumer() == seat && t == TileDrawnFromDrop()) {
            PutBackToDrop(true);
        } else {
            ReturnToSlot(t);
        }
        endDrawing();
        return;
    }

    // 4. On the table.
    if (Table* table = Context().GetTable(); table && Over(p, tableMask)) {
        endDrawing();
        AddRequest add;
        add.player = this;
        add.tile = t;
        add.rack = board;
        add.table = table;
        add.point = p;
        add.fromRow = pickedFrom[0];
        add.fromSlot = pickedFrom[1];
        const AddOutcome added = SeatMoves::SubmitAdd(add);
        if (!added.Refused()) {
            ShowDropBackButton(false);
            return;
        }
        // Refused there: back to its slot, saying why (a tile no set there takes may still be
        // let go on the put pile, which lies off the table).
        if (!added.notTaken || !(putPile && Over(p, putPileMask))) {
            ReturnToSlot(t);
            ShowRefusal(added.refusal);
            return;
        }
    }

    // 5. On the put pile, or back to its slot.
    if (putPile && Over(p, putPileMask)) {
        endDrawing();
        if (const rules::MoveRefusal refusal =
                SeatMoves::SubmitPut(*this, t, putPile, board, pickedFrom[0], pickedFrom[1]);
            refusal.Refused()) {
            ReturnToSlot(t);
            ShowRefusal(refusal);
            return;
        }
        ShowDropBackButton(false);
        return;
    }
    ReturnToSlot(t);
    endDrawing();
}

bool PlayerController::Discard(Tile* t, DropPile* pile) {
    DiscardRequest request;
    request.player = this;
    request.tile = t;
    request.pile = pile;
    request.rack = UserBoard();
    request.openedThisTurn = turnMemory.openedThisTurn;
    const DiscardOutcome outcome = SeatMoves::SubmitDiscard(request);
    if (outcome.Refused()) ShowRefusal(outcome.refusal);
    return !outcome.Refused();
}

bool PlayerController::AsksBeforeDiscard(const Tile* t, int tilesLeft) const {
    if (!penaltyQuestion || !rules::DiscardCostsPenalty(t->IsPuttableOnTable(), tilesLeft)) return false;
    const GameManager* game = Context().Manager();
    if (game && game->GamesStarted() == penaltyConfirmedInGame) return false;
    return GameSettings::LoadCurrent().confirmPenaltyDiscard;
}

void PlayerController::AnswerPenaltyDiscard(bool discard, bool stopAsking) {
    Tile* t = pendingPenaltyDiscard;
    ClosePenaltyQuestion();
    if (stopAsking) {
        GameSettings settings = GameSettings::LoadCurrent();
        settings.confirmPenaltyDiscard = false;
        settings.SaveCurrent();
    }
    if (!discard || !t) return;
    Board* board = UserBoard();
    DropPile* pile = seat ? seat->DropPile() : nullptr;
    // The answer counts only for the tile as it was held back: still on the rack, in a turn that
    // may discard, with no other tile in the hand.
    if (!board || !pile || !controlsEnabled || UserState != EUserState::Idle || !t->IsRegisteredToBoard() ||
        t->OwningPlayer() != this || SeatMoves::CheckDiscard(*this).Refused())
        return;
    if (const GameManager* game = Context().Manager()) penaltyConfirmedInGame = game->GamesStarted();
    board->UnregisterTile(t, true);
    if (!Discard(t, pile)) board->RegisterTile(t, true);
}

void PlayerController::ClosePenaltyQuestion() {
    pendingPenaltyDiscard = nullptr;
    if (penaltyQuestion && penaltyQuestion->activeSelf()) penaltyQuestion->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void PlayerController::SortSerial() {
    if (Board* board = UserBoard())
        SetManager::SortBoard(board->SetManagerKey(), SetManager::SortType::Serial);
}

void PlayerController::SortDouble() {
    if (Board* board = UserBoard())
        SetManager::SortBoard(board->SetManagerKey(), SetManager::SortType::Double);
}

void PlayerController::OpenSerial() {
    Open(rules::OpeningKind::Serials);
}

void PlayerController::OpenDouble() {
    Open(rules::OpeningKind::Pairs);
}

void PlayerController::Open(rules::OpeningKind kind) {
    if (UserState == EUserState::Dragging) return;
    OpenRequest request;
    request.player = this;
    request.rack = UserBoard();
    request.kind = kind;
    request.fromHand = rules::FromHandRule::AnyFirstOpening;
    if (!request.rack) return;
    const int tilesBefore = request.rack->TileCount();
    const OpenOutcome outcome = SeatMoves::SubmitOpen(request);
    if (outcome.Refused()) {
        ShowRefusal(outcome.refusal);
        return;
    }
    // An opened seat may lay more sets at any time, but a press that finds none on the rack would
    // otherwise pass in silence: say what the rack must show.
    if (!outcome.check.firstOpening && request.rack->TileCount() == tilesBefore) {
        TableCues::Play(TableCue::Refusal);
        ShowMessage(kind == rules::OpeningKind::Pairs ? "Open_Nothing_Double" : "Open_Nothing_Serial");
        return;
    }
    // A taken discard that went into the opening can no longer be put back.
    if (!TileDrawnFromDrop()) ShowDropBackButton(false);
}

void PlayerController::Undo() {
    // While a tile is held the table and rack must not change under it (the tile held may be the
    // okey that the undone tile had won).
    if (UserState == EUserState::Dragging) return;
    const UndoOutcome outcome = SeatMoves::SubmitUndo(*this, UserBoard(), Context().GetTable());
    if (outcome.Refused()) {
        ShowRefusal(outcome.refusal);
        return;
    }
    // The next undo of this turn costs points: say so before it happens.
    if (outcome.warnNextCosts)
        Context().DisplayMessage(WithPoints(Localized("Undo_Next_Costs"), rules::kPenaltyPoints));
}

void PlayerController::PutBackToDrop(bool unregisterFromBoard) {
    Tile* taken = TileDrawnFromDrop();
    Seat* supplier = seat ? seat->Supplier() : nullptr;
    DropPile* pile = supplier ? supplier->DropPile() : nullptr;
    // The button works only while the tile lies on the rack; a tile that is held is put back by
    // dropping it on the pile.
    if (taken && unregisterFromBoard && UserState == EUserState::Dragging && draggable == taken) return;
    // With nothing to put back the button is hidden; the refusal is only kept, not shown.
    if (SeatMoves::SubmitPutBack(*this, taken, pile, unregisterFromBoard ? UserBoard() : nullptr).Refused())
        return;
    ShowDropBackButton(false);
    UpdateHighlights();
}

void PlayerController::UpdateHighlights() {
    DropPile* own = seat ? seat->DropPile() : nullptr;
    if (own) own->SetHighlight(Drawed() && !drawingFromPile && !drawingFromDrop);
}

// ---------------------------------------------------------------------------------------------
// Helpers

Board* PlayerController::UserBoard() const {
    return seat ? seat->Board() : nullptr;
}

void PlayerController::ReturnToSlot(Tile* tile) {
    if (Board* board = UserBoard()) board->RegisterTile(tile, tile->InitialPosition(), true);
}

void PlayerController::ShowMessage(const char* key) {
    Context().DisplayMessage(Localized(key));
}

void PlayerController::ShowRefusal(const rules::MoveRefusal& refusal) {
    if (!refusal.Refused()) return;
    TableCues::Play(TableCue::Refusal);
    if (!refusal.tail) {
        ShowMessage(refusal.reason);
        return;
    }
    Context().DisplayMessage(Localized(refusal.reason) + std::to_string(refusal.value) +
                             Localized(refusal.tail));
}

void PlayerController::ShowDropBackButton(bool show) {
    if (dropBackButton && dropBackButton->activeSelf() != show) dropBackButton->SetActive(show);
}

bool PlayerController::DropBackButtonShown() const {
    return dropBackButton && dropBackButton->activeSelf();
}

void PlayerController::ShowZoom(bool show, engine::Vec2 point) {
    if (!zoomCamera) return;
    engine::SceneObject* object = zoomCamera->gameObject();
    if (show) {
        const float z = object->transform().position().z;
        object->transform().SetPosition({point.x, point.y, z});
    }
    if (object->activeSelf() != show) object->SetActive(show);
    // The magnifier follows the pointer: while shown it is drawn over the still table's layer.
    object->SetDrawnOnTop(show);
}

bool PlayerController::ZoomShown() const {
    return zoomCamera && zoomCamera->gameObject()->activeSelf();
}

}  // namespace okey
