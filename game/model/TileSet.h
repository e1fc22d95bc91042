#pragma once
// One run, group or pair of tiles, lying on a rack or, once opened, in a row of the table. The set
// refers to its tiles (it does not own them); each member's Tile::Set points back here and the
// member's scene object is a child of the set's scene object while it belongs to it. Which
// stretches are sets and what they are worth is the rules' (game/rules/SetRules.h); the set reads
// its tiles as they stand this round and asks there.
#include <array>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "game/rules/SetRules.h"

namespace okey {

class Tile;

// Tiles as the rules read them this round (rules::SetTile), in a buffer that needs no allocation
// for any stretch a rack or a table row can hold. Every tile must be present.
class SetTilesRead {
  public:
    explicit SetTilesRead(std::span<Tile* const> tiles);
    // Read under a rule the caller already holds (for callers reading many sets at once).
    SetTilesRead(std::span<Tile* const> tiles, const rules::OkeyRule& rule);
    SetTilesRead(const SetTilesRead&) = delete;
    SetTilesRead& operator=(const SetTilesRead&) = delete;
    std::span<const rules::SetTile> View() const { return view; }

  private:
    std::array<rules::SetTile, 32> small;
    std::vector<rules::SetTile> large;
    std::span<const rules::SetTile> view;
};

class TileSet : public engine::Component {
  public:
    using EType = rules::SetType;

    TileSet() = default;
    explicit TileSet(EType setType) : type(setType) {}

    // Whether tilesToCheck[startIndex .. startIndex+length-1] (all present) form a set, read against
    // the round's indicator; see rules::ValidSet. A missing tile in the range is no set.
    static bool ValidSet(std::span<Tile* const> tilesToCheck, int startIndex, int length, EType& setType,
                         bool useSetTypeToCheck);

    // Inserts tile at registerIndex (0 = front, Size() = end) and adopts its scene object.
    void RegisterTile(Tile* tile, int registerIndex);
    // Releases the tile at unregisterIndex to the set's own parent object.
    void UnregisterTile(int unregisterIndex);
    // Releases every tile; the set ends empty.
    void Clear();
    // Ends the set: its tiles are released (they stay where they are in the scene) and the set's
    // own object is destroyed at the end of the frame.
    void Dispose();
    // Reverses the tiles and makes the set ascending (a descending run laid on the table).
    void SwitchToAscending();
    // The number position positionInSet stands for, from the other tiles of the set.
    int CalculateOkeyValueInSet(int positionInSet) const;
    // The same under the round's rule and indicator read once by the caller (Tile::ReadRound).
    int CalculateOkeyValueInSet(int positionInSet, const rules::OkeyRule& rule, const Tile* indicator) const;

    const std::vector<Tile*>& Tiles() const { return tiles; }
    EType Type() const { return type; }
    void SetType(EType t) { type = t; }
    int Size() const { return static_cast<int>(tiles.size()); }
    // Sum of what the tiles stand for (an okey its value in the set; 0 in a pair).
    int Score() const;

  private:
    std::vector<Tile*> tiles;
    EType type = EType::SequentialAscending;
};

}  // namespace okey
