#include "game/model/TileSet.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "game/model/Tile.h"

namespace okey {

namespace {

// Every tile of [anchor number, one colour] run, rising (dir +1) or falling (dir -1); okeys take
// whatever number falls on them, but that number must still be 1..13.
bool RunCheck(std::span<Tile* const> tiles, int start, int length, int anchorPos, int dir) {
    const Tile* anchor = tiles[static_cast<size_t>(start + anchorPos)];
    const int anchorNumber = anchor->Number();
    const TileEColor anchorColor = anchor->TileColor();
    for (int p = 0; p < length; ++p) {
        const int expected = anchorNumber + dir * (p - anchorPos);
        if (expected < 1 || expected > 13) return false;
        const Tile* t = tiles[static_cast<size_t>(start + p)];
        if (t->IsOkey()) continue;
        if (t->Number() != expected || t->TileColor() != anchorColor) return false;
    }
    return true;
}

// One number, every non-okey tile another colour, at most four tiles.
bool GroupCheck(std::span<Tile* const> tiles, int start, int length, int anchorPos) {
    if (length > 4) return false;
    const Tile* anchor = tiles[static_cast<size_t>(start + anchorPos)];
    const int anchorNumber = anchor->Number();
    unsigned mask = 1u << static_cast<unsigned>(anchor->TileColor());
    for (int p = 0; p < length; ++p) {
        if (p == anchorPos) continue;
        const Tile* t = tiles[static_cast<size_t>(start + p)];
        if (t->IsOkey()) continue;
        if (t->Number() != anchorNumber) return false;
        const unsigned bit = 1u << static_cast<unsigned>(t->TileColor());
        if (mask & bit) return false;
        mask |= bit;
    }
    return true;
}

}  // namespace

bool TileSet::ValidSet(std::span<Tile* const> tilesToCheck, int startIndex, int length, EType& setType,
                       bool useSetTypeToCheck) {
    if (length < 2 || startIndex < 0 ||
        static_cast<size_t>(startIndex) + static_cast<size_t>(length) > tilesToCheck.size())
        return false;
    auto at = [&](int p) { return tilesToCheck[static_cast<size_t>(startIndex + p)]; };
    for (int p = 0; p < length; ++p)
        if (!at(p)) return false;

    if (length == 2) {
        const Tile* a = at(0);
        const Tile* b = at(1);
        const bool aOkey = a->IsOkey();
        const bool bOkey = b->IsOkey();
        const bool identical = a->Number() == b->Number() && a->TileColor() == b->TileColor() && !aOkey;
        if (!identical && aOkey == bOkey) return false;
        if (useSetTypeToCheck) return setType == EType::Double;
        setType = EType::Double;
        return true;
    }

    int anchorPos = -1;
    for (int p = 0; p < length; ++p) {
        if (!at(p)->IsOkey()) {
            anchorPos = p;
            break;
        }
    }
    if (anchorPos < 0) return false;  // all okeys (cannot occur with two okeys in the game)
    const int anchorNumber = at(anchorPos)->Number();

    if (useSetTypeToCheck) {
        switch (setType) {
            case EType::SequentialAscending:
                return RunCheck(tilesToCheck, startIndex, length, anchorPos, +1);
            case EType::SequentialDescending:
                return RunCheck(tilesToCheck, startIndex, length, anchorPos, -1);
            case EType::Repetitive:
                return GroupCheck(tilesToCheck, startIndex, length, anchorPos);
            case EType::Double:
                return false;  // a pair is two tiles
        }
        return false;
    }

    int next = -1;
    for (int p = anchorPos + 1; p < length; ++p) {
        if (!at(p)->IsOkey()) {
            next = p;
            break;
        }
    }
    if (next < 0) {
        // The anchor is the only real tile among okeys: X okey okey, okey X okey, okey okey X.
        if (anchorPos == 1 || anchorNumber > 11)
            setType = EType::Repetitive;
        else
            setType = anchorPos == 0 ? EType::SequentialAscending : EType::SequentialDescending;
        // For the three-tile shapes these checks always pass; they keep longer stretches honest.
        return setType == EType::Repetitive ? GroupCheck(tilesToCheck, startIndex, length, anchorPos)
                                            : RunCheck(tilesToCheck, startIndex, length, anchorPos,
                                                       setType == EType::SequentialAscending ? +1 : -1);
    }
    const int nextNumber = at(next)->Number();
    if (nextNumber != anchorNumber) {
        setType = anchorNumber > nextNumber ? EType::SequentialDescending : EType::SequentialAscending;
        return RunCheck(tilesToCheck, startIndex, length, anchorPos,
                        setType == EType::SequentialAscending ? +1 : -1);
    }
    setType = EType::Repetitive;
    return GroupCheck(tilesToCheck, startIndex, length, anchorPos);
}

void TileSet::RegisterTile(Tile* tile, int registerIndex) {
    if (!tile) return;
    const int index = std::clamp(registerIndex, 0, Size());
    tiles.insert(tiles.begin() + index, tile);
    tile->Set = this;
    tile->gameObject()->SetParent(gameObject(), true);
}

void TileSet::UnregisterTile(int unregisterIndex) {
    if (unregisterIndex < 0 || unregisterIndex >= Size()) return;
    Tile* tile = tiles[static_cast<size_t>(unregisterIndex)];
    tiles.erase(tiles.begin() + unregisterIndex);
    // A tile that has since joined another set belongs to that set now; leave it there.
    if (tile->Set != this) return;
    tile->Set = nullptr;
    tile->gameObject()->SetParent(gameObject()->parent(), true);
}

void TileSet::Dispose() {
    Clear();
    engine::SceneObject* object = gameObject();
    // Anything still parented under the set object must survive it.
    std::vector<engine::Transform*> kids = object->transform().children();
    for (engine::Transform* child : kids) child->gameObject()->SetParent(object->parent(), true);
    object->Destroy();
}

void TileSet::Clear() {
    const int count = Size();
    for (int i = 0; i < count; ++i) UnregisterTile(0);
}

void TileSet::SwitchToAscending() {
    std::reverse(tiles.begin(), tiles.end());
    type = EType::SequentialAscending;
}

int TileSet::CalculateOkeyValueInSet(int positionInSet) const {
    const int size = Size();
    if (size == 0) return 0;
    switch (type) {
        case EType::SequentialAscending:
        case EType::SequentialDescending: {
            int n = 0;
            int i = 0;
            bool found = false;
            for (int k = 0; k < size; ++k) {
                if (k != positionInSet && !tiles[static_cast<size_t>(k)]->IsOkey()) {
                    n = tiles[static_cast<size_t>(k)]->Number();
                    i = k;
                    found = true;
                    break;
                }
            }
            // A run whose only real tile is at this position (X, okey, okey): that tile tells its own
            // value; reading 0 there would put the run off the table's grid.
            if (!found && positionInSet >= 0 && positionInSet < size &&
                !tiles[static_cast<size_t>(positionInSet)]->IsOkey()) {
                n = tiles[static_cast<size_t>(positionInSet)]->Number();
                i = positionInSet;
            }
            return type == EType::SequentialAscending ? n + (positionInSet - i) : n - (positionInSet - i);
        }
        case EType::Repetitive: {
            const int p = ((positionInSet % size) + size) % size;
            const Tile* after = tiles[static_cast<size_t>((p + 1) % size)];
            if (!after->IsOkey()) return after->Number();
            return tiles[static_cast<size_t>((p + 2) % size)]->Number();
        }
        case EType::Double:
            return 0;
    }
    return 0;
}

int TileSet::Score() const {
    int total = 0;
    for (int i = 0; i < Size(); ++i) {
        const Tile* t = tiles[static_cast<size_t>(i)];
        total += t->IsOkey() ? CalculateOkeyValueInSet(i) : t->Number();
    }
    return total;
}

}  // namespace okey
