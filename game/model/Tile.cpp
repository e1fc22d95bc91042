/*
 * Keeps one tile's identity, whereabouts flags, look and motion. Questions about the okey are
 * answered against the round's indicator, either looked up afresh or taken from a RoundReading
 * shared by a whole refresh. The rack, pile and table hooks set the flags and the owner, from
 * which the puttable marker and the penalty mark are worked out. Corrections and drags only set a
 * target and mark the tile as animating; Update then steps it towards that target each frame until
 * Animate finds it has arrived and calls the listeners. Nothing is drawn before Initialize has
 * found the child sprites.
 */
#include "game/model/Tile.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assert.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigManager.h"
#include "game/model/Board.h"
#include "game/model/RoundView.h"
#include "game/model/Seat.h"
#include "game/model/SeatController.h"
#include "game/model/SpriteRegistry.h"
#include "game/model/Table.h"

namespace okey {

namespace {

// Difference of two angles in degrees, the short way round. (Comparing angles folded into
// [0, 360) without wrap-around would never let a tile that tilted slightly below 0 arrive at 0.)
float AngleDistance(float a, float b) {
    const float d = std::fabs(engine::math::NormalizeDegrees(a) - engine::math::NormalizeDegrees(b));
    // For 359 and 1 degrees d is 358, and the short way is 360 - 358 = 2.
    return std::min(d, 360.0f - d);
}

}  // namespace

rules::OkeyRule Tile::RoundRule() {
    if (const Tile* indicator = RoundView::Indicator()) return rules::OkeyRule(indicator->Face());
    return {};
}

rules::SetTile Tile::ReadForSet(const rules::OkeyRule& rule) const {
    return ReadForSet(rule, RoundView::Indicator());
}

// The indicator is told apart by address, not by face, so the exception covers that one tile and
// not another with the same face.
rules::SetTile Tile::ReadForSet(const rules::OkeyRule& rule, const Tile* indicator) const {
    rules::SetTile read = rules::ReadForSet(rule, Face());
    if (read.okey && this == indicator) read.okey = false;
    return read;
}

// A number tile reads as it was made whatever the indicator, so only a joker needs the round's
// rule (these are asked for every tile the table and the sorter look at).
Tile::EColor Tile::TileColor() const {
    if (type != EType::Joker) return color;
    return RoundRule().ReadColor(Face());
}

int Tile::Number() const {
    if (type != EType::Joker) return number;
    return RoundRule().ReadNumber(Face());
}

bool Tile::IsOkey() const {
    if (type == EType::Joker) return false;
    const Tile* indicator = RoundView::Indicator();
    if (!indicator || indicator == this) return false;
    return rules::OkeyRule(indicator->Face()).IsOkey(Face());
}

// Without an indicator the answer is false whatever the rule says, which matches IsOkey() before a
// deal.
bool Tile::IsOkeyIn(const Tile* indicator, const rules::OkeyRule& rule) const {
    return type != EType::Joker && indicator && indicator != this && rule.IsOkey(Face());
}

Tile::RoundReading Tile::ReadRound() {
    RoundReading round;
    round.indicator = RoundView::Indicator();
    if (round.indicator) round.rule = rules::OkeyRule(round.indicator->Face());
    round.table = RoundView::GetTable();
    return round;
}

// A joker may carry any number, since its own is never used to pick a sprite. Nothing is redrawn
// here; the new identity shows at the next SetTheme or UpdatePuttable.
void Tile::SetTileProperties(EColor Color, EType Type, int Number) {
    OKEY_ASSERT(Type == EType::Joker || (Number >= 1 && Number <= rules::kHighestNumber),
                "a number tile is made with a number of 1-13");
    color = Color;
    type = Type;
    number = Number;
}

void Tile::StartMotion() {
    animating = true;
    SetSortingOrder(kOrderMoving);
}

void Tile::PositionCorrection(engine::Vec2 position) {
    PositionCorrection(position, 0.0f, 1.0f);
}

// Calling this in mid-flight just bends the path, because Animate starts each step from where the
// tile is now. It also overrides a scale set earlier through ScaleCorrection.
void Tile::PositionCorrection(engine::Vec2 position, float rotation, float scale) {
    targetPosition = position;
    targetRotation = rotation;
    targetScale = scale;
    StartMotion();
}

void Tile::ScaleCorrection(float scale) {
    targetScale = scale;
}

void Tile::Flip() {
    isFlipped = !isFlipped;
    SetTheme();
}

void Tile::OnBoardRegister(Board* board) {
    isRegisteredToBoard = true;
    isRegisteredToTable = false;
    owningPlayer = board ? board->OwningPlayer() : nullptr;
    // Only the user's rack shows its tiles; an okey stays face down even there. When the computer
    // plays the user's seat (autoplay), that rack still shows its faces so the game can be watched.
    const Seat* userSeat = RoundView::UserSeat();
    const bool usersRack = owningPlayer && (owningPlayer->IsPlayerControlled() ||
                                            (board && userSeat && userSeat->Board() == board));
    // An okey that is already face up is left so; the test only withholds the turn.
    if (usersRack && isFlipped && !IsOkey()) Flip();
    ShowPenaltyMark();
}

// The owner stays set, so a tile lifted off the user's rack keeps its penalty mark while it is
// held.
void Tile::OnBoardUnregister() {
    isRegisteredToBoard = false;
}

void Tile::OnDropPileRegister(DropPile*) {
    owningPlayer = nullptr;
    ShowPenaltyMark();
}

void Tile::OnDropPileUnregister() {}

void Tile::OnReturnToMainPile() {}

// The penalty mark goes at once, while the puttable marker follows at the next redraw.
void Tile::OnTableRegister() {
    owningPlayer = nullptr;
    isRegisteredToTable = true;
    ShowPenaltyMark();
}

void Tile::UpdatePuttable() {
    UpdatePuttable(ReadRound());
}

// An okey is flagged without asking the table; another tile needs a table that takes its reading.
// With a 13 as indicator, a joker is asked for as a 1 of the indicator's colour. Before Initialize
// only the flag is kept, and the first SetTheme draws it.
void Tile::UpdatePuttable(const RoundReading& round) {
    const bool okey = IsOkeyIn(round.indicator, round.rule);
    if (okey) {
        isPuttableOnTable = true;
    } else {
        // The reading Number() and TileColor() give (a joker reads as the okey's face).
        const rules::TileFace face = Face();
        isPuttableOnTable =
            round.table && round.table->IsPuttable(round.rule.ReadNumber(face), round.rule.ReadColor(face));
    }
    if (initialized) DrawTheme(MarkerShownIn(okey, round.indicator));
}

void Tile::ResetTile() {
    Set = nullptr;
    owningPlayer = nullptr;
    isRegisteredToBoard = false;
    isRegisteredToTable = false;
    isPuttableOnTable = false;
    // The flags above are cleared first because SetTheme reads them to decide both markers.
    if (!isFlipped) {
        isFlipped = true;
        SetTheme();
    }
    // Dropping the listeners keeps callbacks meant for the previous use from firing on the tile's
    // next arrival. The tile stops where it is; its position and targets are left as they are.
    NotifyOnAnimEnd.Clear();
    beingDragged = false;
    animating = false;
    SetSortingOrder(kOrderAtRest);
    ShowPenaltyMark();
}

void Tile::PlayRandom(engine::AudioSource* source, const std::vector<engine::AudioClipPtr>& clips) {
    if (!RoundView::SoundsOn() || !source || clips.empty()) return;
    // Which click plays is cosmetic: it must not move the game's stream (the next deal, the pauses).
    const int i = engine::CosmeticRandom::Range(0, static_cast<int>(clips.size()));
    source->SetClip(clips[static_cast<size_t>(i)]);
    source->Play();
}

void Tile::OnDragBegin(engine::Vec2 point) {
    const engine::Vec2 position = transform()->position().xy();
    initialPosition = position;
    targetPosition = position;
    touchDisplacement = point - position;
    beingDragged = true;
    // Set directly rather than through StartMotion, which would give the lower moving order.
    animating = true;
    targetScale = kDragScale;
    SetSortingOrder(kOrderDragged);
    PlayRandom(pickUpAudioSource, pickUpSounds);
}

void Tile::OnDrag(engine::Vec2 point) {
    // Keeps the grabbed spot under the pointer: a tile at (2, 1) grabbed at (2.5, 1) has the
    // offset (0.5, 0), so a pointer at (6, 1) sends it to (5.5, 1).
    targetPosition = point - touchDisplacement;
}

// The tile goes on easing to the last drag target at scale 1, in the dragged order, unless a
// PositionCorrection sends it elsewhere.
void Tile::OnDragEnd(engine::Vec2) {
    beingDragged = false;
    targetScale = 1.0f;
    PlayRandom(dropAudioSource, dropSounds);
}

void Tile::Awake() {
    Initialize();
}

void Tile::Update() {
    if (!animating) return;
    engine::FrameDemand::NeedNextFrame();
    Animate(engine::Time::deltaTime());
}

void Tile::Initialize() {
    engine::SceneObject* object = gameObject();
    if (!object) return;
    // The loop fills only empty pointers, so they are cleared first to let a repeated call find
    // the parts anew.
    body = nullptr;
    puttableIndicator = nullptr;
    penaltyIndicator = nullptr;
    for (engine::SpriteRenderer* renderer : object->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        const std::string& name = renderer->gameObject()->name();
        if (!body && name == "Body") body = renderer;
        if (!puttableIndicator && name == "IndicatorPuttable") puttableIndicator = renderer;
        if (!penaltyIndicator && name == "IndicatorPenalty") penaltyIndicator = renderer;
    }
    sortingGroup = object->GetComponent<engine::SortingGroup>();
    if (auto* collider = object->GetComponent<engine::BoxCollider>())
        collider->SetSize(ConfigManager::TileConfig->Scale);
    // Must precede SetTheme, which does nothing until this is set. The sorting order is applied
    // again because it may have been chosen before the group was known.
    initialized = true;
    SetSortingOrder(sortingOrder);
    SetTheme();
}

bool Tile::PuttableMarkerShown() const {
    return MarkerShownIn(IsOkey(), RoundView::Indicator());
}

bool Tile::PenaltyMarkShown() const {
    // Unlike the puttable marker this ignores isFlipped, so an okey lying face down on the user's
    // rack can carry the mark.
    return isPuttableOnTable && !isRegisteredToTable && owningPlayer && owningPlayer->IsPlayerControlled();
}

void Tile::ShowPenaltyMark() {
    if (!initialized || !penaltyIndicator) return;
    const bool shown = PenaltyMarkShown();
    if (penaltyIndicator->gameObject()->activeSelf() != shown)
        penaltyIndicator->gameObject()->SetActive(shown);
}

// An okey's flag is true, yet it shows no marker.
bool Tile::MarkerShownIn(bool okey, const Tile* indicator) const {
    return !okey && !isFlipped && isPuttableOnTable && !isRegisteredToTable && this != indicator;
}

void Tile::SetTheme() {
    if (!initialized) return;  // drawn once Initialize has found the parts
    DrawTheme(puttableIndicator && PuttableMarkerShown());
}

void Tile::DrawTheme(bool markerShown) {
    if (body) {
        const TileConfiguration::TileTheme& theme = ConfigManager::TileConfig->Theme;
        SpriteHandle face = theme.BlankSprite;
        if (!isFlipped) face = type == EType::Joker ? theme.JokerSprite : theme.GetSprite(number, color);
        body->SetSprite(SpriteRegistry::Get(face));
    }
    if (puttableIndicator) puttableIndicator->gameObject()->SetActive(markerShown);
    ShowPenaltyMark();
}

void Tile::SetSortingOrder(int order) {
    sortingOrder = order;
    if (sortingGroup) sortingGroup->SetSortingOrder(order);
}

void Tile::Animate(float dt) {
    engine::Transform* t = transform();

    // 1. Position: a share of the remaining distance, z flattened to 0.
    const engine::Vec3 old = t->position();
    // With dt 0.02 the share is 10 x 0.02 = 0.2, so 5 units away becomes 4. From dt 0.1 on the
    // clamp lands the tile on its target instead of overshooting.
    const float f = engine::math::Clamp01(moveSpeed * dt);
    const engine::Vec3 now{old.x + (targetPosition.x - old.x) * f, old.y + (targetPosition.y - old.y) * f,
                           0.0f};
    t->SetPosition(now);

    // 2. Swing: the tile tilts with the motion across the grab offset, then is pulled back.
    const engine::Vec3 moved = now - old;
    // With z at rest on 0 only the z part is non-zero: its size gives the tilt and its sign the
    // direction. An offset of (0.5, 0) moved up by 0.1 gives 0.05, a tilt of 0.5 degrees; a tile
    // held at its centre does not tilt.
    const engine::Vec3 swing = engine::Vec3::Cross({touchDisplacement.x, touchDisplacement.y, 0.0f}, moved);
    float tilt = swing.Length() * dragRotationMultiplier;
    if (swing.z < 0) tilt = -tilt;
    t->SetRotation(engine::math::SlerpDegrees(t->rotation() + tilt, targetRotation, angularSpeed * dt));

    // 3. Scale.
    float s = t->localScale();
    s += (targetScale - s) * engine::math::Clamp01(scalingSpeed * dt);
    t->SetLocalScale(s);

    // 4. Arrival (never while held).
    if (beingDragged) return;
    // One tolerance serves world units, degrees and scale, and all three must be within it in the
    // same step.
    const float e = ConfigManager::GameConfig->ErrorTolerance;
    if (engine::Vec2::Distance(targetPosition, now.xy()) > e) return;
    if (AngleDistance(targetRotation, t->rotation()) > e) return;
    if (std::fabs(targetScale - s) > e) return;
    // Cleared before the listeners run, so that a motion started by one of them is not wiped out.
    // The exact target is also set first, so they see the tile precisely in place.
    animating = false;
    t->SetPosition({targetPosition.x, targetPosition.y, 0.0f});
    t->SetRotation(targetRotation);
    t->SetLocalScale(targetScale);
    NotifyOnAnimEnd.Invoke(this);
    // A listener may have sent the tile off again; it then keeps its moving order.
    if (!animating) SetSortingOrder(kOrderAtRest);
}

}  // namespace okey
