#pragma once
// The shared area where opened sets lie: a grid of rows, serial columns (each row one run or group)
// followed by double columns (each row one pair). Opening lays every set in the first empty row of
// its kind; afterwards tiles are added at a run's ends, to a group, or in place of an okey, which
// is handed back. The table keeps the list of faces that can be added anywhere on it, finds the row
// under a point, highlights it, and takes a put tile back off for the user's undo.
//
// Scene object layout: children "Body", "BGCloth" and "Highlighter" with sprites; a box collider on
// the table's own object.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/model/RoundStore.h"
#include "game/model/Tile.h"
#include "game/model/TileEnums.h"
#include "game/model/TileSet.h"
#include "game/rules/TableMoves.h"

namespace engine {
class BoxCollider;
class SpriteRenderer;
}  // namespace engine

namespace okey {

class Tile;

class Table : public engine::Component {
  public:
    // One tile face that can be added somewhere on the table.
    using TileInfo = rules::PuttableFace;

    // World x of a column's first and last slot centres.
    struct ColumnPosition {
        float Start = 0;
        float End = 0;
    };

    struct RegisterResult {
        bool Registered = false;
        Tile* Okey = nullptr;     // the okey the tile replaced, handed back; or none
        Tile* PutTile = nullptr;  // the tile offered, registered or not
    };

    // One place of the grid. The row's tiles are the store's: its set in the round's store
    // (RoundView::Store, LiveRound::TableSets) laid at the row's row and column, read through
    // Tiles(). Every change is a store move first (LaySet, AddToSet, SwapInSet, Lift); the set's
    // scene object (Set, the TileSet component: its members, their parenting and Tile::Set) and the
    // tiles' layer and face then follow what the store holds.
    class Row {
      public:
        enum class EType : int32_t { Empty = 0, Sequential = 1, Repetitive = 2, Double = 3 };

        struct RegisterResult {
            bool Registered = false;
            Tile* Okey = nullptr;
            int RegisterIndex = 0;  // position of the new tile in the set's list
        };

        // The look of the row's set (the rack's set object laid here), none while the row is empty.
        TileSet* Set = nullptr;
        EType Type = EType::Empty;
        // The row's set in the round's store, -1 while the row is empty.
        int StoreSet = -1;

        // The row's tiles in lying order, from the store (empty for an empty row); rebuilt when the
        // store's set changed.
        const std::vector<Tile*>& Tiles() const;
        // The kind of the row's set in the store (a run on the table is always ascending).
        TileSet::EType SetType() const;
        int Size() const { return static_cast<int>(Tiles().size()); }

        // Lays set in the row: the store lays its tiles as a set at the table's row and column
        // (-1: not known), and they show as part of the table.
        void RegisterSet(TileSet* set, int rowIndex = -1, int column = -1);
        // Adds one tile where rules::DecideTableAdd puts it; tryHead asks an okey to go to the
        // run's head.
        RegisterResult RegisterTile(Tile* tile, bool tryHead);
        // If the set holds tile at position p: takes it out (switchWith, if any, takes its place)
        // and answers (true, p); otherwise (false, 0).
        std::pair<bool, int> TryUnregisterTile(Tile* tile, Tile* switchWith);
        // Adds the faces this row can take to puttableTiles (no duplicates; rules::AddPuttableFaces).
        void UpdatePuttableTiles(std::vector<TileInfo>& puttableTiles) const;
        // The same with the round already read (Tile::ReadRound).
        void UpdatePuttableTiles(std::vector<TileInfo>& puttableTiles, const Tile::RoundReading& round) const;
        // The same with the round's store looked up too (the table's refresh reads it once for all rows).
        void UpdatePuttableTiles(std::vector<TileInfo>& puttableTiles, const Tile::RoundReading& round,
                                 const RoundStore& store) const;
        // The value position p of the row's set stands for (TileSet::CalculateOkeyValueInSet over
        // the store's tiles).
        int OkeyValueAt(int p) const;
        void RowReset();

      private:
        static void RegisterTileInternal(Tile* tile);
        static void UnregisterTileInternal(Tile* tile);
        // Makes the set's scene object hold what the store's set holds: members the store no
        // longer lists leave it, the store's new tiles join it at their places.
        void FollowStore();
        // The row's set in the store, none while the row is empty.
        const rules::LiveRound::TableSet* StoreEntry(const RoundStore& store) const {
            const auto& sets = store.round.TableSets();
            if (StoreSet < 0 || StoreSet >= static_cast<int>(sets.size())) return nullptr;
            return &sets[static_cast<size_t>(StoreSet)];
        }
        // Tiles() for that set (none: empty), the store already looked up. Inline: the table reads
        // every laid row after each change.
        const std::vector<Tile*>& TilesOf(const RoundStore& store,
                                          const rules::LiveRound::TableSet* set) const {
            if (set && viewSet == StoreSet && viewVersion == set->version) return view;
            return BuildView(store, set);
        }
        const std::vector<Tile*>& BuildView(const RoundStore& store,
                                            const rules::LiveRound::TableSet* set) const;

        mutable std::vector<Tile*> view;
        mutable uint64_t viewVersion = ~uint64_t{0};
        mutable int viewSet = -1;
    };

    // --- Set when the scene is built (GameTableBuilder), with defaults ---
    float scaleDownFactor = 0.6f;  // scale of a table slot (a tile's width at it is the slot step)
    // Share of a slot a lying tile is drawn at: a thin line of cloth parts neighbours, so that two
    // two-digit tiles side by side do not read as one long number.
    float drawnShareOfSlot = 0.9f;
    int numberOfRows = 11;
    int numberOfSerialColumns = 2;  // S
    int numberOfDoubleColumns = 3;  // D
    // One per column, the serial columns first.
    std::vector<ColumnPosition> columnPositionsX = std::vector<ColumnPosition>(5);
    float rowStartPositionY = 0;  // world y of row 0
    float rowEndPositionY = 0;    // world y of the last row

    bool DoubleHasBeenOpened() const { return doubleHasBeenOpened; }
    float ScaleDownFactor() const { return scaleDownFactor; }
    // The scale a tile lying on the table is drawn at.
    float LyingTileScale() const { return scaleDownFactor * drawnShareOfSlot; }

    // Lays a rack's set in the first empty row of its kind. When every row of that kind is taken
    // the set is refused (false) and nothing changes; callers keep its tiles.
    bool OpenSet(TileSet* set);
    // Lays set in that very row and column (a resumed game's table); false, nothing changed, when
    // the place is outside the table, taken, or of the other kind.
    bool RestoreSet(TileSet* set, int rowIndex, int column);
    // Whether OpenSet would find a row for a set of this type.
    bool HasEmptyRowFor(TileSet::EType setType) const;
    // World y of the middle of the lowest stretch of `count` consecutive rows that are empty in every
    // column (sets are laid from row 0 down, so the free rows are at the bottom), for a message that
    // must not cover a laid set; nothing when no such stretch is left.
    std::optional<float> EmptyBandY(int count) const;
    // World y of a row's centre.
    float RowY(int rowIndex) const;
    // Adds tile wherever it fits (rows in order, all columns of a row before the next row).
    RegisterResult RegisterTile(Tile* tile);
    // Adds tile to the row under a world point.
    RegisterResult RegisterTile(Tile* tile, engine::Vec2 point);
    // The common step; rowIndex is {row index, column}.
    RegisterResult RegisterTile(Tile* tile, Row* row, std::array<int, 2> rowIndex,
                                std::optional<int> desiredSlotIndexOnRow);
    // Sends a tile the table holds to its slot (its flight may have gone elsewhere first); false,
    // nothing done, for a tile the store does not have on the table.
    bool SendToSlot(Tile* tile);
    // Takes tile off the table (false when it is not there); switchWith, if given, takes its place.
    bool UnregisterTile(Tile* tile);
    bool UnregisterTile(Tile* tile, Tile* switchWith);
    bool IsPuttable(const Tile* tile) const;
    // Whether a tile reading as this number and colour can be added somewhere.
    bool IsPuttable(int number, TileEColor color) const;
    // Recomputes the puttable faces and refreshes every tile's puttable flag.
    void UpdatePuttableTiles();
    // The row under a world point; rowIndex = {row index, column}, slotIndexOnRow = slot in the column.
    Row* GetRowFromPoint(engine::Vec2 point, std::array<int, 2>& rowIndex, int& slotIndexOnRow);
    // World centre of a slot (row index, slot index across all columns), clamped into the grid.
    engine::Vec2 GetWorldPositionOfSlot(int verticalIndex, int horizontalIndex) const;
    void Highlight(engine::Vec2 point);
    void Highlight(int verticalRowIndex, int horizontalRowIndex);
    void Dehighlight();
    void TableReset();
    void SetTheme();
    void Initialize();

    // Read-outs.
    const std::vector<TileInfo>& PuttableTiles() const { return puttableTiles; }
    Row& GetRow(int rowIndex, int column) {
        return rows[static_cast<size_t>(rowIndex)][static_cast<size_t>(column)];
    }
    const Row& GetRow(int rowIndex, int column) const {
        return rows[static_cast<size_t>(rowIndex)][static_cast<size_t>(column)];
    }
    int ColumnCount() const { return numberOfSerialColumns + numberOfDoubleColumns; }
    engine::SpriteRenderer* Highlighter() const { return highlighter; }
    // The highlighter's scale (x, y, z) as last set; its sprite is drawn at scale times its own size.
    engine::Vec3 HighlighterScale() const { return highlighterScale; }
    engine::BoxCollider* Collider() const { return boxCollider; }
    // Slot index (across columns) of position p of the set in column c.
    int SlotIndexOf(const TileSet& set, int column, int p) const;
    // The same for the set lying in a row (its store's tiles).
    int SlotIndexOf(const Row& row, int column, int p) const;

    void Awake() override;

  private:
    void PlaceInSlot(Tile* tile, int rowIndex, int slotIndex);
    // The slot index of position p of a set of this kind in column c: a run's from the number its
    // first tile stands for, a group's from its number, a pair's from its column alone.
    int SlotIndexFor(TileSet::EType type, int column, int p, int runStart, int groupNumber) const;
    // Sends every tile of the row's set to its slot.
    void PlaceRow(const Row& row, int rowIndex, int column);
    float ColumnStart(int c) const { return columnPositionsX[static_cast<size_t>(c)].Start; }
    float ColumnEnd(int c) const { return columnPositionsX[static_cast<size_t>(c)].End; }

    bool doubleHasBeenOpened = false;
    std::vector<std::vector<Row>> rows;
    std::vector<TileInfo> puttableTiles;
    // The faces 1-13 of puttableTiles as bits (colour x 13 + number - 1), asked for every tile at
    // each refresh; rebuilt with the list.
    std::uint64_t puttableMask = 0;
    engine::BoxCollider* boxCollider = nullptr;
    engine::SpriteRenderer* body = nullptr;
    engine::SpriteRenderer* cloth = nullptr;
    engine::SpriteRenderer* highlighter = nullptr;
    engine::Vec2 highlighterSpriteSize{1, 1};
    engine::Vec3 highlighterScale{1, 1, 1};
};

}  // namespace okey
