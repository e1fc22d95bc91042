#pragma once
// The tile identity enumerations live with the rules (game/rules/TileColor.h), so that the sorter
// and the rules can use them without any scene code. Tile re-exports them as Tile::EColor / EType.
#include "game/rules/TileColor.h"

namespace okey {

class Tile;  // the scene tile; the sorter only carries a pointer to it

}  // namespace okey
