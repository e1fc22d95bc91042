#pragma once
// One player's rack: two rows of slots (row 0 the bottom row, slot 0 the leftmost). It places and
// removes tiles (first free slot, or under a dropped point shifting neighbours aside), maps slots
// to world positions and back, shows the rack's value on its counter and offers the moves the
// computer player needs. Set detection, sorting and opening go to the set manager under the
// rack's key. Only the user's rack is drawn; tiles sent to another rack fly to that player's card
// and are hidden there. The slots' tiles live in the round's store (RoundView::Store), under the
// rack's number there; the rack keeps its layout, counter and look, and a view of its slots as
// Tiles, built when the store's rack changed.
//
// Scene object layout: a sprite (the rack) and a "Counter" child with a world text (and, under it,
// an optional "Caption" child with one saying what the number is); a box collider on the rack's own
// object.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/model/SetManager.h"
#include "game/model/Tile.h"

namespace engine {
class BoxCollider;
class SceneObject;
class SpriteRenderer;
class WorldText;
}  // namespace engine

namespace okey {

class SeatController;
class TileSet;

class Board : public engine::Component {
  public:
    using SlotRows = SetManager::SlotRows;

    // --- Set when the scene is built (GameTableBuilder) ---
    // True only for the user's rack.
    bool ownedByLocalUser = false;
    // World rectangles of the two rows (user's rack only): x, y = left/bottom corner.
    engine::Rect topRowRect{};
    engine::Rect bottomRowRect{};

    SeatController* OwningPlayer() const { return owningPlayer; }
    // Stores the owner and re-applies the theme.
    void SetOwningPlayer(SeatController* player);
    int Score() const { return score; }
    bool OwnedByLocalUser() const { return ownedByLocalUser; }
    int MaxSlotsInRow() const { return maxSlotsInRow; }
    int TileCount() const;
    // The rack's number in the round's store.
    int RackIndex() const { return rackIndex; }
    int NumberOfDoubleSets() const;
    int SetManagerKey() const { return setManagerKey; }
    // The slot rows, [row][slot]; empty slots hold none (a view of the store's rack).
    const SlotRows& Tiles() const {
        Sync();
        return view;
    }
    Tile* TileAt(int row, int slot) const;
    // The row and slot the tile lies in on this rack; {-1, -1} when it is not on it.
    std::array<int, 2> SlotOf(const Tile* tile) const;

    // Puts tile in the first free slot (bottom row first).
    void RegisterTile(Tile* tile, bool updateSets);
    // Puts tile in the slot under point, shifting neighbours aside (the user's drop).
    void RegisterTile(Tile* tile, engine::Vec2 point, bool updateSets);
    // Puts tile in that very slot (a resumed game's rack); false, nothing changed, when the slot
    // is outside the rack or taken.
    bool RegisterTileAt(Tile* tile, int row, int slot, bool updateSets);
    void UnregisterTile(Tile* tile, bool updateSets);
    // Puts a tile taken off this rack for a move that was refused back into the slot it left (it
    // never left the rack's look: no motion, no set detection).
    void PutBackInSlot(Tile* tile, int row, int slot);
    // Takes tile off, looking first at the slot under point and its four neighbours.
    void UnregisterTile(Tile* tile, engine::Vec2 point, bool updateSets);
    // Lays the rack's tiles out anew in these rows (the set manager's arrangement): rows of the
    // rack's length holding exactly the tiles it holds now. Does not move or re-detect anything.
    void ArrangeSlots(const SlotRows& rows);

    // World centre of a slot (user's rack; (0, 0) for the others).
    engine::Vec2 GetSlotWorldPosition2DFromIndex(int verticalIndex, int horizontalIndex) const;
    // {row, slot} under a world point, clamped into the rack.
    std::array<int, 2> GetSlotIndexFromWorldPosition2D(engine::Vec2 position) const;

    // Shows newScore (or, once the owner has opened, the penalty total) as at least three digits.
    void SetScore(int newScore);
    // Penalty total of the tiles held: an okey counts the configured okey penalty, others their number.
    int GetTotalTileValuesOnBoard() const;
    // The tile the computer player discards, already off the rack (none for an empty rack).
    Tile* GetDroppableTile();
    // A uniformly chosen tile, off the rack (none for an empty rack).
    Tile* DrawRandomTile();
    bool ExistsDroppable() const;

    void BoardReset();
    void SetTheme();
    void Initialize();
    void OnTileArrive(Tile* tile);

    // Forwarders to the set manager under this rack's key.
    void Sort(SetManager::SortType sortType);
    void OpenSerial();
    void OpenDouble();
    const std::vector<TileSet*>& GetSets();
    void Refresh();

    // Text on the counter (for tests and the scene).
    engine::WorldText* CounterText() const { return counterText; }
    engine::WorldText* CounterCaption() const { return counterCaption; }
    engine::SceneObject* CounterObject() const { return counter; }
    engine::BoxCollider* Collider() const { return boxCollider; }

    void Awake() override;

  private:
    // Where a tile sent to this rack flies when it is not the user's: the owner's player card.
    engine::Vec2 OwnerCardPosition() const;
    void PlaceAt(Tile* tile, int row, int slot, engine::Vec2 target, bool updateSets);
    void MoveTile(int row, int from, int to);
    bool ClearSlotOf(Tile* tile, int row, int slot);
    // Puts the tile into the store's slot (it must be free) and refreshes the view.
    void StoreAt(Tile* tile, int row, int slot);
    // Builds the view again when the store's rack changed since.
    void Sync() const;
    // After one store move of this rack's slots (its version was `before`): reads those slots of
    // the row again when that move is the only change since the view was built, else Sync.
    void SyncAfterSlotChange(uint64_t before, int row, std::initializer_list<int> slots) const;

    SeatController* owningPlayer = nullptr;
    int score = 0;
    int maxSlotsInRow = 22;
    int rackIndex = -1;
    mutable SlotRows view;
    mutable uint64_t viewVersion = ~uint64_t{0};
    int setManagerKey = -1;
    engine::SpriteRenderer* body = nullptr;
    engine::SceneObject* counter = nullptr;
    engine::WorldText* counterText = nullptr;
    engine::WorldText* counterCaption = nullptr;  // under the counter: what its number is
    engine::BoxCollider* boxCollider = nullptr;
    Tile::DNotifyOnAnimEnd OnTileArriveDelegate;
};

}  // namespace okey
