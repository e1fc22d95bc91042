#pragma once
// The colours and kinds a tile is made in. Apart from TileFace (TileFace.h) so that what only names
// a colour (the tile configuration, the art, the menu's guide) does not depend on the face.

namespace okey {

enum class TileEColor : int { Black = 0, Blue = 1, Red = 2, Yellow = 3 };
enum class TileEType : int { Number = 0, Joker = 1 };

}  // namespace okey
