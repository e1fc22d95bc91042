#pragma once
// The tile identity enumerations, apart from Tile itself so that the sorter (which works on plain
// records) can use them without any scene code. Tile re-exports them as Tile::EColor / Tile::EType.

namespace okey {

enum class TileEColor : int { Black = 0, Blue = 1, Red = 2, Yellow = 3 };
enum class TileEType : int { Number = 0, Joker = 1 };

class Tile;  // the scene tile; the sorter only carries a pointer to it

}  // namespace okey
