#include "game/scenes/TableHints.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigManager.h"
#include "game/flow/GameManager.h"
#include "game/model/Board.h"
#include "game/model/Seat.h"
#include "game/model/SpriteRegistry.h"
#include "game/model/Tile.h"
#include "game/profile/ProfileOwner.h"

namespace okey {
namespace {

// Update calls this every frame, so SetActive is kept for real changes; a null object is skipped.
void Show(engine::SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

TableContext& TableHints::Context() const {
    return context ? *context : TableContext::Detached();
}

bool TableHints::UserHoldsOkey() const {
    const Seat* seat = Context().UserSeat();
    const Board* rack = seat ? seat->Board() : nullptr;
    if (!rack) return false;
    for (const auto& row : rack->Tiles())
        for (const Tile* t : row)
            if (t && t->IsOkey()) return true;
    return false;
}

void TableHints::Dismiss() {
    dismissed = true;
}

void TableHints::Update() {
    const GameManager* gm = Context().Manager();
    const bool inRound = gm && gm->IsRoundInProgress();
    const ProfileOwner* store = ProfileOwner::Inst();
    // Without a profile store the user counts as new, as the game manager counts them.
    const bool newProfile = !store || store->PlayerData().GamePlayed == 0;
    // The note speaks of the okey on the user's rack: none when the okeys lie elsewhere (on the
    // table after a resumed round, in the stock, on a discard pile).
    Show(okeyHint, !dismissed && inRound && newProfile && Context().RoundCount() == 1 && UserHoldsOkey());

    // The okey is the indicator's colour, one number higher (13 wraps to 1).
    const Tile* indicator = inRound ? Context().Indicator() : nullptr;
    int face = -1;
    if (indicator && indicator->Type() == Tile::EType::Number)
        face = (indicator->StoredNumber() % 13 + 1) * 4 + static_cast<int>(indicator->StoredColor());
    if (face != shownFace && okeyFace) {
        if (face >= 0)
            okeyFace->SetSprite(SpriteRegistry::Get(
                ConfigManager::TileConfig->Theme.GetSprite(face / 4, static_cast<Tile::EColor>(face % 4))));
        shownFace = face;
    }
    Show(okeyFace ? okeyFace->gameObject() : nullptr, face >= 0);
    Show(okeyFaceCaption, face >= 0);
}

}  // namespace okey
