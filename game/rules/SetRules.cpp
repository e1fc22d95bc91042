/*
 * Decides whether a stretch of tiles forms a run, a group or a pair, and adds up what a set is
 * worth. ValidSet takes the first tile that is not an okey as the anchor, and RunCheck or
 * GroupCheck then measures the other tiles against it. The kind is either given by the caller or
 * detected from the anchor and the next real tile. SetScore starts from a kind already settled and
 * asks OkeyValueInSet for the number behind each okey. No state is kept between calls.
 */
#include "game/rules/SetRules.h"

#include <cstddef>

namespace okey::rules {

namespace {

// Does no bounds check of its own; it relies on ValidSet having refused any range that leaves the
// span.
const SetTile& At(std::span<const SetTile> tiles, int start, int p) {
    return tiles[static_cast<std::size_t>(start + p)];
}

// Every tile of [anchor number, one colour] run, rising (dir +1) or falling (dir -1); okeys take
// whatever number falls on them, but that number must still be 1..13.
bool RunCheck(std::span<const SetTile> tiles, int start, int length, int anchorPos, int dir) {
    const SetTile& anchor = At(tiles, start, anchorPos);
    for (int p = 0; p < length; ++p) {
        // Counting from the anchor works on both sides of it: in okey 5 6 the anchor is at
        // position 1, so position 0 expects 5 + (0 - 1) = 4 when rising.
        const int expected = anchor.number + dir * (p - anchorPos);
        // Must come before the okey test, or 12 13 okey would pass with the okey standing for 14.
        if (expected < 1 || expected > kHighestNumber) return false;
        const SetTile& t = At(tiles, start, p);
        if (t.okey) continue;
        if (t.number != expected || t.color != anchor.color) return false;
    }
    return true;
}

// One number, every non-okey tile another colour, at most four tiles.
bool GroupCheck(std::span<const SetTile> tiles, int start, int length, int anchorPos) {
    // With at most as many tiles as colours, each okey is sure to have a free colour, so okeys
    // need no bit in the mask below.
    if (length > kColors) return false;
    const SetTile& anchor = At(tiles, start, anchorPos);
    unsigned mask = 1u << static_cast<unsigned>(anchor.color);
    for (int p = 0; p < length; ++p) {
        if (p == anchorPos) continue;
        const SetTile& t = At(tiles, start, p);
        if (t.okey) continue;
        if (t.number != anchor.number) return false;
        const unsigned bit = 1u << static_cast<unsigned>(t.color);
        if (mask & bit) return false;
        mask |= bit;
    }
    return true;
}

}  // namespace

const char* SetTypeName(SetType type) {
    switch (type) {
        case SetType::SequentialAscending:
            return "SequentialAscending";
        case SetType::SequentialDescending:
            return "SequentialDescending";
        case SetType::Repetitive:
            return "Repetitive";
        case SetType::Double:
            return "Double";
    }
    return "Unknown";
}

bool ValidSet(std::span<const SetTile> tiles, int startIndex, int length, SetType& setType,
              bool useSetTypeToCheck) {
    // The sign of startIndex is tested before the cast, since a negative value would turn into a
    // huge unsigned one.
    if (length < 2 || startIndex < 0 ||
        static_cast<std::size_t>(startIndex) + static_cast<std::size_t>(length) > tiles.size())
        return false;
    auto at = [&](int p) -> const SetTile& { return At(tiles, startIndex, p); };

    if (length == 2) {
        const SetTile& a = at(0);
        const SetTile& b = at(1);
        const bool identical = a.number == b.number && a.color == b.color && !a.okey;
        // A pair is two identical real tiles or exactly one okey beside a real tile; two okeys are
        // refused here.
        if (!identical && a.okey == b.okey) return false;
        if (useSetTypeToCheck) return setType == SetType::Double;
        setType = SetType::Double;
        return true;
    }

    int anchorPos = -1;
    for (int p = 0; p < length; ++p) {
        if (!at(p).okey) {
            anchorPos = p;
            break;
        }
    }
    if (anchorPos < 0) return false;  // all okeys (cannot occur with two okeys in the game)
    const int anchorNumber = at(anchorPos).number;

    // The caller's kind is binding: 7 okey okey passes as a rising run or as a group, depending on
    // what was asked.
    if (useSetTypeToCheck) {
        switch (setType) {
            case SetType::SequentialAscending:
                return RunCheck(tiles, startIndex, length, anchorPos, +1);
            case SetType::SequentialDescending:
                return RunCheck(tiles, startIndex, length, anchorPos, -1);
            case SetType::Repetitive:
                return GroupCheck(tiles, startIndex, length, anchorPos);
            case SetType::Double:
                return false;  // a pair is two tiles
        }
        return false;
    }

    // From here on the kind is detected. setType is written before the final check, so it may have
    // changed even when the result is false and should be read only after true.
    int next = -1;
    for (int p = anchorPos + 1; p < length; ++p) {
        if (!at(p).okey) {
            next = p;
            break;
        }
    }
    if (next < 0) {
        // The anchor is the only real tile among okeys: X okey okey, okey X okey, okey okey X.
        if (anchorPos == 1 || anchorNumber > 11)
            setType = SetType::Repetitive;
        else
            setType = anchorPos == 0 ? SetType::SequentialAscending : SetType::SequentialDescending;
        // For the three-tile shapes these checks always pass; they keep longer stretches honest.
        return setType == SetType::Repetitive ? GroupCheck(tiles, startIndex, length, anchorPos)
                                              : RunCheck(tiles, startIndex, length, anchorPos,
                                                         setType == SetType::SequentialAscending ? +1 : -1);
    }
    const int nextNumber = at(next).number;
    // The two numbers give only the direction; RunCheck still tests the gap. 5 okey 7 passes,
    // while 5 okey 6 fails because position 2 expects 7.
    if (nextNumber != anchorNumber) {
        setType = anchorNumber > nextNumber ? SetType::SequentialDescending : SetType::SequentialAscending;
        return RunCheck(tiles, startIndex, length, anchorPos,
                        setType == SetType::SequentialAscending ? +1 : -1);
    }
    setType = SetType::Repetitive;
    return GroupCheck(tiles, startIndex, length, anchorPos);
}

// In a rising 5 okey 7, position 1 is worked out from the 5 at position 0: 5 + (1 - 0) = 6.
int OkeyValueInSet(std::span<const SetTile> set, SetType type, int positionInSet) {
    return OkeyValueInSetOf(static_cast<int>(set.size()), type, positionInSet,
                            [&](int k) -> const SetTile& { return set[static_cast<std::size_t>(k)]; });
}

int SetScore(std::span<const SetTile> set, SetType type) {
    int total = 0;
    for (int i = 0; i < static_cast<int>(set.size()); ++i) {
        const SetTile& t = set[static_cast<std::size_t>(i)];
        // 5 okey 7 scores 5 + 6 + 7 = 18, while a pair of 8 and an okey scores just 8.
        total += t.okey ? OkeyValueInSet(set, type, i) : t.number;
    }
    return total;
}

}  // namespace okey::rules
