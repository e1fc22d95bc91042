/*
 * Restores the mascot's place and picture from the profile in Start, then lets a drag move the
 * figure and hands the new place back to the profile on release. Start and OnDragEnd each look the
 * profile up afresh, so no pointer to it is held between calls.
 */
#include "game/players/Mascot.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/DataContainer.h"
#include "game/config/MascotContainer.h"
#include "game/model/Layout.h"
#include "game/model/SpriteRegistry.h"
#include "game/players/MascotArt.h"
#include "game/profile/ProfileOwner.h"

namespace okey {

namespace {

PlayerSaveData* Profile() {
    return ProfileOwner::Inst() ? &ProfileOwner::Inst()->PlayerData() : nullptr;
}

// A stored position that is not a number or lies off the table is replaced, so a damaged or foreign
// profile cannot put the figure where it can never be grabbed again.
engine::Vec3 SanePosition(engine::Vec3 p) {
    // Tested before the clamp because a NaN fails every comparison and could pass through it. The
    // z value needs no test, since it is replaced by 0.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return PlayerSaveData::DefaultMascotPos;
    // The centre stays 0.3 world units inside each edge, which leaves part of the figure in reach.
    constexpr float kMarginX = layout::kCameraFitWidth * 0.5f - 0.3f;
    constexpr float kMarginY = layout::kCameraHalfHeight - 0.3f;
    return {engine::math::Clamp(p.x, -kMarginX, kMarginX), engine::math::Clamp(p.y, -kMarginY, kMarginY),
            0.0f};
}

}  // namespace

void Mascot::Start() {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    PlayerSaveData* profile = Profile();
    const engine::Vec3 position =
        SanePosition(profile ? profile->MascotPos() : PlayerSaveData::DefaultMascotPos);
    transform()->SetPosition(position);

    // The scene's catalogue, else the one the menu handed over, else the standard one.
    const MascotContainer* mascots = catalogue;
    if (!mascots && DataContainer::Instance()) mascots = DataContainer::Instance()->MascotContainer;
    if (!mascots) mascots = &MascotArt::DefaultCatalogue();
    if (!profile) {
        // Nobody has chosen a mascot: show none.
        engine::Log::Info("mascot hidden: no profile");
        shownId.clear();
        gameObject()->SetActive(false);
        return;
    }
    const MascotContainer::MascotData entry = (*mascots)[profile->MascotID.value_or(std::string())];
    // The profile takes over the ID the catalogue answered with, so a stored ID it replaced does
    // not linger there.
    profile->MascotID = entry.ID;
    shownId = entry.ID;
    const engine::SpritePtr picture = SpriteRegistry::Get(entry.Sprite);
    if (!picture) {
        gameObject()->SetActive(false);
        return;
    }
    if (_spriteRenderer) {
        _spriteRenderer->SetSprite(picture);
        const engine::Vec2 own = picture->size();
        // A 160 by 160 picture gives aspect 1, hence 1.3 by 1.3 at the default height. A picture
        // of zero height counts as square, which avoids dividing by zero.
        const float aspect = own.y > 0 ? own.x / own.y : 1.0f;
        const engine::Vec2 size{figureHeight * aspect, figureHeight};
        _spriteRenderer->SetDrawSize(size);
        // The collider takes the drawn size, so the area that can be grabbed matches the picture.
        if (auto* box = GetComponent<engine::BoxCollider>()) box->SetSize(size);
    }
    gameObject()->SetActive(true);
}

void Mascot::OnDragBegin(engine::Vec2) {
    transform()->SetLocalScale(transform()->localScale() * _highlightFactor);
}

void Mascot::OnDrag(engine::Vec2 point) {
    transform()->SetPosition({point.x, point.y, 0.0f});
}

void Mascot::OnDragEnd(engine::Vec2) {
    // Undoes the multiplication in OnDragBegin, so the factor must not change while the figure is
    // held.
    if (_highlightFactor != 0) transform()->SetLocalScale(transform()->localScale() / _highlightFactor);
    if (PlayerSaveData* profile = Profile()) profile->SetMascotPos(transform()->position());
}

}  // namespace okey
