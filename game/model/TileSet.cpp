/*
 * Keeps the ordered tile list of a set in step with each tile's Set pointer and scene parent, and
 * leaves the judging of sets to the rules. SetTilesRead turns tile pointers into the plain values
 * the rules take, and ValidSet and Score go through it. RegisterTile and UnregisterTile are mirror
 * steps, and Clear and Dispose build on the latter.
 */
#include "game/model/TileSet.h"

#include <algorithm>
#include <array>

#include "engine/core/Assert.h"
#include "engine/core/SceneObject.h"
#include "game/model/Tile.h"

namespace okey {

SetTilesRead::SetTilesRead(std::span<Tile* const> tiles) : SetTilesRead(tiles, Tile::RoundRule()) {}

SetTilesRead::SetTilesRead(std::span<Tile* const> tiles, const rules::OkeyRule& rule) {
    // One of the two buffers is used, and view points into it; that is why the class cannot be
    // copied.
    if (tiles.size() > small.size()) large.resize(tiles.size());
    rules::SetTile* out = tiles.size() > small.size() ? large.data() : small.data();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        OKEY_ASSERT(tiles[i] != nullptr, "a set or a checked stretch holds no empty place");
        out[i] = tiles[i]->ReadForSet(rule);
    }
    view = {out, tiles.size()};
}

bool TileSet::ValidSet(std::span<Tile* const> tilesToCheck, int startIndex, int length, EType& setType,
                       bool useSetTypeToCheck) {
    // The sum is made in size_t, so a large start and length cannot overflow int.
    if (length < 2 || startIndex < 0 ||
        static_cast<size_t>(startIndex) + static_cast<size_t>(length) > tilesToCheck.size())
        return false;
    const std::span<Tile* const> stretch =
        tilesToCheck.subspan(static_cast<size_t>(startIndex), static_cast<size_t>(length));
    // Must come before SetTilesRead, which asserts that no place is empty.
    for (const Tile* tile : stretch)
        if (!tile) return false;
    const SetTilesRead read(stretch);
    return rules::ValidSet(read.View(), 0, length, setType, useSetTypeToCheck);
}

void TileSet::RegisterTile(Tile* tile, int registerIndex) {
    if (!tile) return;
    // An index out of range goes to the nearest end: with 3 tiles, 9 becomes 3, which appends.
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
    // Walks a copy, because changing a child's parent alters the object's own list of children.
    for (engine::Transform* child : kids) child->gameObject()->SetParent(object->parent(), true);
    object->Destroy();
}

void TileSet::Clear() {
    const int count = Size();
    // Removes the front each time, as erasing shifts the rest down; the count is fixed beforehand
    // because Size() shrinks.
    for (int i = 0; i < count; ++i) UnregisterTile(0);
}

void TileSet::SwitchToAscending() {
    std::reverse(tiles.begin(), tiles.end());
    type = EType::SequentialAscending;
}

int TileSet::CalculateOkeyValueInSet(int positionInSet) const {
    // Read lazily: the table asks this for every position of its sets, and the answer usually
    // needs one real tile only.
    const Tile::RoundReading round = Tile::ReadRound();
    return CalculateOkeyValueInSet(positionInSet, round.rule, round.indicator);
}

int TileSet::CalculateOkeyValueInSet(int positionInSet, const rules::OkeyRule& rule,
                                     const Tile* indicator) const {
    // The callback converts a tile only when the rules ask for position k.
    return rules::OkeyValueInSetOf(Size(), type, positionInSet, [&](int k) {
        return tiles[static_cast<size_t>(k)]->ReadForSet(rule, indicator);
    });
}

int TileSet::Score() const {
    const SetTilesRead read(tiles);
    return rules::SetScore(read.View(), type);
}

}  // namespace okey
