#pragma once
// One of the 106 playing pieces and its scene object. It carries the tile's colour, type and
// number and the game's wild-tile rule (read against the round's indicator); it shows its face or
// back and the "puttable" marker; and it moves itself each frame towards a target position,
// rotation and scale, calling its on-animation-end listeners when it arrives. The user drags it
// through the Draggable2D steps.
//
// Scene object layout (made by the tile template): a "Body" sprite, an "IndicatorPuttable" sprite,
// optionally an "IndicatorPenalty" sprite (the penalty mark), a box collider and a sorting group on
// the tile's own object.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "game/model/Draggable2D.h"
#include "game/model/MulticastDelegate.h"
#include "game/model/TileEnums.h"
#include "game/rules/OkeyRule.h"
#include "game/rules/SetRules.h"

namespace engine {
class AudioSource;
class SpriteRenderer;
class SortingGroup;
class BoxCollider;
}  // namespace engine

namespace okey {

class Board;
class DropPile;
class Table;
class TileSet;

class Tile : public Draggable2D {
  public:
    using EColor = TileEColor;
    using EType = TileEType;
    // The on-animation-end callback: called with the tile whose motion ended.
    using DNotifyOnAnimEnd = Delegate<Tile*>;

    // Class-wide motion parameters.
    static inline float moveSpeed = 10.0f;               // share of the remaining distance per second
    static inline float dragRotationMultiplier = 10.0f;  // degrees of tilt per unit of swing
    static inline float angularSpeed = 10.0f;            // pull of the rotation back to its target
    static inline float scalingSpeed = 20.0f;            // share of the remaining scale per second
    // Scale while held by the pointer.
    static constexpr float kDragScale = 1.1f;

    // Sort orders of the tile's group: at rest, moving to a target, dragged.
    static constexpr int kOrderAtRest = 0;
    static constexpr int kOrderMoving = 1;
    static constexpr int kOrderDragged = 2;

    // --- Set when the scene is built (GameTableBuilder; may be missing) ---
    engine::AudioSource* pickUpAudioSource = nullptr;
    engine::AudioSource* dropAudioSource = nullptr;
    std::vector<engine::AudioClipPtr> pickUpSounds;
    std::vector<engine::AudioClipPtr> dropSounds;

    // The tile's on-animation-end listeners; none at creation.
    MulticastDelegate<Tile*> NotifyOnAnimEnd;
    // The rack set holding the tile, kept up to date by TileSet; none otherwise.
    TileSet* Set = nullptr;

    // --- Game rule queries (the rules' okey rule read against the round's indicator,
    //     GameManager::Indicator; see game/rules/OkeyRule.h) ---
    // The rule of the round in play: the current indicator's, or no okey before a deal.
    static rules::OkeyRule RoundRule();
    // The identity as it was made.
    rules::TileFace Face() const { return {color, type, number}; }
    // The tile's id in the round's store (0..105, rules::TileOfId gives its face), set by the
    // stock that made it; -1 for a tile no stock made.
    int Id() const { return id; }
    void SetId(int tileId) { id = tileId; }
    // What a refresh of the table's puttable faces and of every tile's flag reads once for all
    // tiles: the round's indicator, its okey rule and the table (RoundView). Nothing in a refresh
    // changes them.
    struct RoundReading {
        const Tile* indicator = nullptr;
        rules::OkeyRule rule;
        const Table* table = nullptr;
    };
    static RoundReading ReadRound();
    // IsOkey(), Number(), TileColor() and ReadForSet() against such a reading: the same answers.
    bool IsOkey(const RoundReading& round) const { return IsOkeyIn(round.indicator, round.rule); }
    int Number(const RoundReading& round) const { return round.rule.ReadNumber(Face()); }
    EColor TileColor(const RoundReading& round) const { return round.rule.ReadColor(Face()); }
    rules::SetTile ReadForSet(const rules::OkeyRule& rule, const Tile* indicator) const;
    // How the tile takes part in a set under `rule` (what rule.IsOkey and the reading give, except
    // that the indicator itself is never wild).
    rules::SetTile ReadForSet(const rules::OkeyRule& rule) const;
    EType Type() const { return type; }
    // A joker reads as the indicator's colour.
    EColor TileColor() const;
    // A joker reads as the indicator's number + 1 (1 after 13).
    int Number() const;
    // The indicator's colour, one number above it (1 after 13). Never a joker.
    bool IsOkey() const;

    // The identity as stored, without the joker reading (what the tile was made as).
    EColor StoredColor() const { return color; }
    int StoredNumber() const { return number; }

    bool IsRegisteredToBoard() const { return isRegisteredToBoard; }
    bool IsRegisteredToTable() const { return isRegisteredToTable; }
    engine::Vec2 InitialPosition() const { return initialPosition; }
    bool IsFlipped() const { return isFlipped; }
    bool IsPuttableOnTable() const { return isPuttableOnTable; }

    // --- State changes ---
    void SetTileProperties(EColor Color, EType Type, int Number);
    // Moves to position with no rotation at scale 1.
    void PositionCorrection(engine::Vec2 position);
    // Moves to position, rotation (degrees) and scale.
    void PositionCorrection(engine::Vec2 position, float rotation, float scale);
    // Target scale only; does not start a motion.
    void ScaleCorrection(float scale);
    void Flip();
    void OnBoardRegister(Board* board);
    void OnBoardUnregister();
    void OnDropPileRegister(DropPile* dropPile);
    void OnDropPileUnregister();
    void OnReturnToMainPile();
    void OnTableRegister();
    void UpdatePuttable();
    void ResetTile();

    // UpdatePuttable() with the round already read (ReadRound); the same flag and look.
    void UpdatePuttable(const RoundReading& round);

    // --- Drag steps (world points) ---
    void OnDragBegin(engine::Vec2 point) override;
    void OnDrag(engine::Vec2 point) override;
    void OnDragEnd(engine::Vec2 point) override;

    // --- Engine-driven ---
    void Awake() override;
    void Update() override;
    // Finds "Body", "IndicatorPuttable", the sorting group and sizes the hit box. Safe to call again.
    void Initialize();
    // Redraws the face or back and the marker.
    void SetTheme();
    // One motion step of dt seconds. Allocation-free (listeners may allocate in their own code).
    void Animate(float dt);

    // --- Read-outs for the other model parts and tests ---
    bool Animating() const { return animating; }
    bool BeingDragged() const { return beingDragged; }
    engine::Vec2 TargetPosition() const { return targetPosition; }
    float TargetRotation() const { return targetRotation; }
    float TargetScale() const { return targetScale; }
    engine::Vec2 TouchDisplacement() const { return touchDisplacement; }
    int SortingOrder() const { return sortingOrder; }
    engine::SpriteRenderer* Body() const { return body; }
    engine::SpriteRenderer* PuttableIndicator() const { return puttableIndicator; }
    engine::SpriteRenderer* PenaltyIndicator() const { return penaltyIndicator; }
    // Whether the puttable marker is showing.
    bool PuttableMarkerShown() const;
    // Whether the tile carries the penalty mark: it belongs to the user's rack (lying there or held)
    // and fits the table, so that discarding it costs the penalty - whether or not the user has
    // opened, and for an okey too once any set lies on the table.
    bool PenaltyMarkShown() const;

  private:
    void StartMotion();
    // IsOkey() and the marker rule of PuttableMarkerShown() against a reading of the round.
    bool IsOkeyIn(const Tile* indicator, const rules::OkeyRule& rule) const;
    bool MarkerShownIn(bool okey, const Tile* indicator) const;
    // SetTheme with the marker's visibility already decided.
    void DrawTheme(bool markerShown);
    void ShowPenaltyMark();
    void SetSortingOrder(int order);
    void PlayRandom(engine::AudioSource* source, const std::vector<engine::AudioClipPtr>& clips);

    bool isRegisteredToBoard = false;
    bool isRegisteredToTable = false;
    engine::Vec2 initialPosition{};
    bool isFlipped = true;
    bool isPuttableOnTable = false;
    engine::Vec2 touchDisplacement{};
    engine::Vec2 targetPosition{};
    float targetRotation = 0.0f;  // degrees about z
    float targetScale = 1.0f;
    bool beingDragged = false;
    bool animating = false;
    EColor color = EColor::Black;
    EType type = EType::Number;
    int number = 1;
    int id = -1;
    engine::SpriteRenderer* body = nullptr;
    engine::SpriteRenderer* puttableIndicator = nullptr;
    engine::SpriteRenderer* penaltyIndicator = nullptr;
    engine::SortingGroup* sortingGroup = nullptr;
    int sortingOrder = kOrderAtRest;
    bool initialized = false;
};

}  // namespace okey
