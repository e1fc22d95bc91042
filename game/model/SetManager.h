#pragma once
// The one scene-wide tracker of every rack's sets. Racks register when created and get a key; the
// set manager re-detects a rack's sets from its slot rows whenever asked, keeps the rack's counter
// up to date, arranges a rack with the sorter and writes the arrangement back into its slots, opens
// a rack's sets onto the table, and refreshes every tile's puttable flag after the table changes.
// The public operations are class-wide and act on the live instance.
//
// A rack's set list is derived from its slots in the round's store: it remembers the rack's store
// version it was detected from, and whoever asks for it (GetSets, NumberOfDoubleSets, an opening)
// after the rack changed gets it detected again first. Between changes it stays the same list of
// the same set objects.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace okey {

class Board;
class Tile;
class TileSet;

class SetManager : public engine::Component {
  public:
    enum class SortType : int32_t { Serial = 0, Double = 1 };
    // A rack's slot rows: [row][slot], row 0 the bottom row; empty slots hold none.
    using SlotRows = std::vector<std::vector<Tile*>>;

    class BoardInfo {
      public:
        Board* board = nullptr;
        // The rack's view of its slots (read through the rack, which keeps it up to date with the
        // round's store; an arrangement is written back through Board::ArrangeSlots).
        const SlotRows* tiles = nullptr;
        // The sets detected on the rack, in rack order (bottom row left to right, then the top row).
        std::vector<TileSet*> sets;
        // The rack's store version (LiveRound::RackVersion) the sets were detected from.
        uint64_t detectedAt = ~uint64_t{0};
    };

    // --- Set when the scene is built (GameTableBuilder) ---
    // Parent of the set objects created here.
    engine::SceneObject* tileParent = nullptr;

    static SetManager* Instance() { return instance; }

    // Registers a rack and its rows; the key is the rack's index (0, 1, 2, ...).
    static int RegisterBoard(Board* board, const SlotRows& tiles);
    // Re-detects every set of the rack and refreshes its value.
    static void UpdateSets(int key);
    // Arranges the rack (sorter) and re-detects its sets.
    static void SortBoard(int key, SortType sortType);
    // Lays the rack out with the given sets (tiles of this rack, each set in lying order) from the
    // top row's left end, one empty slot after each, and every other tile at the right end of the
    // bottom row (the compact layout when that has no room), then re-detects its sets. Tiles not
    // on the rack, or named twice, are ignored.
    static void LayOutSets(int key, const std::vector<std::vector<Tile*>>& sets);
    // Puts the rack's runs and groups on the table.
    static void OpenSerial(int key);
    // Puts the rack's pairs on the table.
    static void OpenDouble(int key);
    static int NumberOfDoubleSets(int key);
    // Forgets every rack's sets (new round); racks and keys stay.
    static void SetManagerReset();
    // Refreshes every tile's puttable flag (all tiles of the stock).
    static void UpdatePuttableTiles();
    // The rack's live set list (an empty list for an unknown key or without a set manager),
    // detected again first when the rack changed since.
    static const std::vector<TileSet*>& GetSets(int key);
    // The rack's list as it stands when it was detected from the rack as the rack is now; none when
    // the rack changed since (the next ask detects it again) or for an unknown key. Detects
    // nothing, so a check can read it without changing what the table holds.
    static const std::vector<TileSet*>* CurrentSets(int key);
    // Whether the rack's set list is what detecting its slots gives now (true while the rack has
    // changed since, as the next ask detects it again). What the tests ask after every turn.
    static bool SetsFollowRack(int key);

    // Whether the last arrangement had to use the compact layout because the usual one (sets on
    // the top row, leftovers at the right of the bottom row) had no room.
    bool LastSortUsedCompactLayout() const { return lastSortUsedCompactLayout; }

    void Awake() override;
    void OnDestroy() override;

  private:
    // Lays the rack's sets of the opening's kind on the table (OpenSerial, OpenDouble).
    static void OpenSets(int key, SortType type);
    BoardInfo* Info(int key);
    // The rack's store version now.
    static uint64_t RackVersionOf(const BoardInfo& info);
    // The rack's info with its sets detected from the rack as it is now; none for an unknown key.
    BoardInfo* Current(int key);
    void DestroySet(BoardInfo& info, TileSet* set);
    // Writes sets and leftovers into the rack's slots (the arrangement's layout) and moves the
    // user's tiles to their slots; does not re-detect sets.
    void LayOut(BoardInfo& info, const std::vector<std::vector<Tile*>>& sets,
                const std::vector<Tile*>& remains);

    static inline SetManager* instance = nullptr;
    std::vector<BoardInfo> boards;
    int availableKey = 0;
    bool lastSortUsedCompactLayout = false;
};

}  // namespace okey
