#pragma once
// Automatic arrangement of a rack: into runs and groups (sortSerial) or into pairs (sortDouble),
// with the round's okeys used as wild tiles.
//
// The sorter is stateless and works only on its own small records (Sorter::TileData) that stand for
// the rack's tiles; it carries a pointer to each tile but never looks at it. Records are shared, not
// copied: every list the sorter takes or returns holds pointers to the caller's records, and when an
// okey is given a face its record's Number and Color are rewritten in place. The caller therefore
// keeps its records alive for as long as it uses a result. A record must appear at most once in an
// input list.
#include <array>
#include <vector>

#include "game/rules/TileFace.h"

namespace okey {

class Tile;  // the scene tile; the sorter only carries a pointer to it, never looks at it

class Sorter {
  public:
    using EColor = TileEColor;

    // One tile as the sorter sees it.
    class TileData {
      public:
        // A record for a rack tile, with the tile's values as they read this round: a joker reads as
        // the okey's number and colour and is no okey; `isOkey` is the tile's okey test. `tag` is free
        // for the caller to identify the tile by; it travels with the record.
        TileData(const Tile* tileRef, int number, EColor color, bool okey, int tagValue = -1)
            : tile(tileRef), Number(number), Color(color), isOkey(okey), tag(tagValue) {}
        // A probe: a wild record without a tile, used to try the faces an okey could take.
        TileData() : isOkeyReplacement(true), isOkey(true) {}

        // Same number and colour ("identical" tiles).
        bool isEqual(const TileData& rhs) const { return Number == rhs.Number && Color == rhs.Color; }

        const Tile* tile = nullptr;      // the tile it stands for; none for a probe
        bool isOkeyReplacement = false;  // true only for a probe
        int Number = 0;                  // 1-13; for an okey given a face, the chosen number
        EColor Color = EColor::Black;    // for an okey given a face, the chosen colour
        bool isOkey = false;             // wild tile (never a joker); true for a probe
        int tag = -1;                    // caller's identification of the tile; -1 for a probe
    };

    using TileList = std::vector<TileData*>;

    // An arrangement: the sets in the order they are to lie (each in lying order) and the tiles left
    // over. Holds pointers to the records it was made from.
    class SortResult {
      public:
        SortResult() = default;
        explicit SortResult(int minimumSetSize) : minSetSize(minimumSetSize) {}

        // Sum of Number over every record in every set (an okey counts the face it was given).
        int valueOfSetsWithKnownOkey() const;

        std::vector<TileList> sets;
        TileList remains;
        int minSetSize = 0;  // 3 for runs and groups, 2 for pairs; recorded only
    };

    // The numbers of a run, rising and falling; no wrap-around from 13 to 1.
    static const std::array<int, 13> SEQUENTIAL_SET_NORMAL;
    static const std::array<int, 13> SEQUENTIAL_SET_REVERSE;

    // Comparisons, each -1, 0 or 1; colours compare Black < Blue < Red < Yellow.
    static int SortByNumberAscending(const TileData& lhs, const TileData& rhs);
    static int SortByNumberDescending(const TileData& lhs, const TileData& rhs);
    static int SortByColor(const TileData& lhs, const TileData& rhs);
    // Colour ascending, then number descending.
    static int SortByNumberDescendingGroupByColor(const TileData& lhs, const TileData& rhs);
    // Number descending, then colour ascending.
    static int SortByColorGroupByNumberDescending(const TileData& lhs, const TileData& rhs);

    // Runs and groups of at least three, okeys as wild tiles where they add the most value.
    static SortResult sortSerial(const TileList& tiles);
    // Runs then groups, or groups then runs, whichever collects more value (a tie keeps runs first).
    static SortResult sortSerialBase(const TileList& tiles, int minimumSetSize, bool useOkey);
    // Two passes of runs only / groups only (the second pass finds the second copies).
    static SortResult sortSeq(const TileList& tiles, int minimumSetSize, bool useOkey);
    static SortResult sortRep(const TileList& tiles, int minimumSetSize, bool useOkey);
    // One pass: the runs (seqOrRep 0) or the groups (seqOrRep 1) among the tiles. Okeys take part,
    // with the face they carry, only when useOkey is true.
    static SortResult sortSeqRepBase(const TileList& tiles, int minimumSetSize, int seqOrRep, bool useOkey);

    // Tries every face for the first okey against `remains`; if some face makes sets worth more than
    // nothing, the first okey takes the best one, leaves `okeys` and joins `remains`.
    static bool useOkeyForList(TileList& remains, TileList& okeys, int minimumSetSize);
    // Puts leftover okeys into the sets (end first, else front), at most one per set. True when
    // every okey found a place.
    static bool useOkeyForSerialSets(std::vector<TileList>& sets, TileList& okeys);
    // Validity with okeys wild: a run of 3 to 13 in either direction, or a group of 3 or 4.
    static bool isValidSequentialSet(const TileList& set);
    static bool isValidRepetitiveSet(const TileList& set);

    // Pairs of identical tiles, then the highest leftovers each with an okey.
    static SortResult sortDouble(const TileList& tiles);
};

}  // namespace okey
