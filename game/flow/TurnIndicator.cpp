/*
 * Switches the turn lights by recomputing them from the game manager once at the start and then at
 * the end of each frame that runs. No earlier state is kept, so a change of turn, a new round or
 * an emptied pile needs no notification. LitSeat decides the card glow, and UserMayDraw builds on
 * it to gate the stock and pile lights.
 */
#include "game/flow/TurnIndicator.h"

#include "engine/core/SceneObject.h"
#include "engine/tasks/FrameTask.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/model/DropPile.h"
#include "game/model/Seat.h"
#include "game/model/TilePile.h"

namespace okey {
namespace {

// Skips objects already in the wanted state, because Refresh calls this for every light in each
// frame.
void Show(engine::SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

int TurnIndicator::LitSeat() const {
    const GameManager* gm = context ? context->Manager() : nullptr;
    if (!gm || !gm->IsRoundInProgress()) return -1;
    const int seat = gm->CurrentPlayerIndex();
    // Out-of-range indexes become -1, which matches no seat in Refresh, so all four glows go dark.
    return seat >= 0 && seat < 4 ? seat : -1;
}

bool TurnIndicator::UserMayDraw() const {
    const GameManager* gm = context ? context->Manager() : nullptr;
    const PlayerControllerBase* user = gm ? gm->userPlayerController : nullptr;
    return user && LitSeat() == 0 && user->CanDraw();
}

void TurnIndicator::Start() {
    Refresh();
    // The component is passed as a parameter and not captured: a coroutine keeps its parameters in
    // its own frame, while captures would die with the temporary lambda at the end of this
    // statement.
    StartTask([](TurnIndicator* self) -> engine::FrameTask {
        for (;;) {
            co_await engine::Wait::EndOfAnyFrame();  // what it shows changes only in frames that run
            self->Refresh();
        }
    }(this));
}

void TurnIndicator::Refresh() {
    const int lit = LitSeat();
    for (int i = 0; i < 4; ++i) Show(cardGlows[static_cast<size_t>(i)], i == lit);

    const GameManager* gm = context ? context->Manager() : nullptr;
    const bool mayDraw = UserMayDraw();
    const TilePile* stock = gm ? gm->tilePile : nullptr;
    Show(stockLight, mayDraw && stock && stock->RemainingTileCount() > 0);
    // The user draws from the previous seat's pile.
    const Seat* user = gm ? gm->seats[0] : nullptr;
    const Seat* supplier = user ? user->Supplier() : nullptr;
    for (int i = 0; i < 4; ++i) {
        const Seat* seat = gm ? gm->seats[static_cast<size_t>(i)] : nullptr;
        // The null test on seat must come first, since a null seat would equal a null supplier and
        // then be dereferenced.
        const bool on = mayDraw && seat && seat == supplier && seat->DropPile() && seat->DropPile()->Peek();
        Show(pileLights[static_cast<size_t>(i)], on);
    }
}

}  // namespace okey
