/*
 * Works out which faces a laid set can still take and where an offered tile would go. Both
 * questions rest on the same readings of the set: the first real tile gives its number and colour,
 * ColorsHeld the colours taken, and OkeyValueInSet the ends of a run and the numbers its okeys
 * stand for. DecideTableAdd only returns a decision and leaves the set as it is; an empty TableAdd
 * means refusal.
 */
#include "game/rules/TableMoves.h"

#include <algorithm>

namespace okey::rules {

namespace {

// The first tile of the set that is not an okey, or none.
const SetTile* FirstReal(std::span<const SetTile> set) {
    for (const SetTile& t : set)
        if (!t.okey) return &t;
    return nullptr;
}

TileEColor FirstRealColor(std::span<const SetTile> set) {
    const SetTile* first = FirstReal(set);
    // Black is only a fallback for a set with no real tile.
    return first ? first->color : TileEColor::Black;
}

// Colours held by the real tiles of a set, as a four-bit mask.
unsigned ColorsHeld(std::span<const SetTile> set) {
    unsigned mask = 0;
    for (const SetTile& t : set)
        if (!t.okey) mask |= 1u << static_cast<unsigned>(t.color);
    return mask;
}

// The list can already hold faces from other sets, so each one is looked up before it is added;
// the order of first appearance is kept.
void AddUnique(std::vector<PuttableFace>& faces, PuttableFace face) {
    if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
}

// The first okey the tile may replace: in a run only the okey that stands for the tile's number.
TableAdd OkeySwap(std::span<const SetTile> set, SetType type, const SetTile& tile) {
    const bool run = type == SetType::SequentialAscending;
    for (int p = 0; p < static_cast<int>(set.size()); ++p) {
        if (!set[static_cast<std::size_t>(p)].okey) continue;
        // In 4 okey 6 a tile 5 takes position 1, while any other number passes over that okey.
        // Groups and pairs skip this test and give up their first okey, so their callers check
        // number and colour beforehand.
        if (run && OkeyValueInSet(set, type, p) != tile.number) continue;
        return {true, p, true};
    }
    return {};
}

TableAdd Insert(int index, int size) {
    return {true, std::clamp(index, 0, size), false};
}

}  // namespace

void AddPuttableFaces(std::span<const SetTile> set, SetType type, std::vector<PuttableFace>& faces) {
    switch (type) {
        case SetType::Double: {
            const SetTile* first = FirstReal(set);
            const PuttableFace face{first ? first->number : 0, first ? first->color : TileEColor::Black};
            // A pair without an okey adds nothing, and AddUnique keeps the face to a single entry.
            for (const SetTile& t : set)
                if (t.okey) AddUnique(faces, face);
            break;
        }
        case SetType::Repetitive: {
            const SetTile* first = FirstReal(set);
            const int number = first ? first->number : 0;
            // Okeys hold no colour here, so a group of four with an okey in it still lists the
            // missing colour, which can be swapped in for that okey.
            const unsigned held = ColorsHeld(set);
            for (unsigned c = 0; c < kColors; ++c)
                if (!(held & (1u << c))) AddUnique(faces, {number, static_cast<TileEColor>(c)});
            break;
        }
        case SetType::SequentialAscending: {
            const int n = static_cast<int>(set.size());
            // Without this an empty set would be read as ending at 0 and would list a 1.
            if (n == 0) break;
            const int lo = OkeyValueInSet(set, type, 0);
            const int hi = OkeyValueInSet(set, type, n - 1);
            const TileEColor color = FirstRealColor(set);
            // For okey 5 6 the ends are 4 and 6, so 3 and 7 are listed here and the loop below
            // adds the okey's own 4.
            if (lo > 1) AddUnique(faces, {lo - 1, color});
            if (hi < kHighestNumber) AddUnique(faces, {hi + 1, color});
            for (int p = 0; p < n; ++p)
                if (set[static_cast<std::size_t>(p)].okey)
                    AddUnique(faces, {OkeyValueInSet(set, type, p), color});
            break;
        }
        case SetType::SequentialDescending:
            break;
    }
}

TableAdd DecideTableAdd(std::span<const SetTile> set, SetType type, const SetTile& tile, bool tryHead) {
    const int n = static_cast<int>(set.size());
    switch (type) {
        case SetType::SequentialAscending: {
            const int lo = OkeyValueInSet(set, type, 0);
            const int hi = OkeyValueInSet(set, type, n - 1);
            const TileEColor color = FirstRealColor(set);
            // Only a run that already covers 1 to 13 fails this test; it cannot grow, so all that
            // is left is swapping a real tile for one of its okeys.
            if (lo > 1 || hi < kHighestNumber) {
                if (tile.okey) {
                    if (lo >= 2 && tryHead) return Insert(0, n);
                    // Falling back to the head is sound here: when the run ends at 13, the
                    // enclosing test guarantees that it starts above 1.
                    return hi < kHighestNumber ? Insert(n, n) : Insert(0, n);
                }
                if (tile.color != color) return {};
                if (lo > 1 && tile.number == lo - 1) return Insert(0, n);
                if (hi < kHighestNumber && tile.number == hi + 1) return Insert(n, n);
                // A number that fits neither end may still match an okey inside the run; if it
                // does not, OkeySwap refuses it.
                return OkeySwap(set, type, tile);
            }
            if (tile.okey || tile.color != color) return {};
            return OkeySwap(set, type, tile);
        }
        case SetType::Repetitive: {
            constexpr int kFullGroup = 4;
            // Below four tiles the minimum equals n, so the tile is appended: a group of three
            // takes it at place 3.
            if (tile.okey) return n >= kFullGroup ? TableAdd{} : Insert(std::min(kFullGroup - 1, n), n);
            const SetTile* first = FirstReal(set);
            if (!first || tile.number != first->number) return {};
            // Tested before both the insertion and the swap, so a full group of black, blue and
            // red 7 plus an okey accepts only the yellow 7.
            if (ColorsHeld(set) & (1u << static_cast<unsigned>(tile.color))) return {};
            if (n < kFullGroup) return Insert(std::min(kFullGroup - 1, n), n);
            return OkeySwap(set, type, tile);
        }
        case SetType::Double: {
            // An okey cannot replace the okey of a pair, so only the real face gets through.
            if (tile.okey) return {};
            const SetTile* first = FirstReal(set);
            if (!first || tile.number != first->number || tile.color != first->color) return {};
            return OkeySwap(set, type, tile);
        }
        case SetType::SequentialDescending:
            return {};
    }
    return {};
}

}  // namespace okey::rules
