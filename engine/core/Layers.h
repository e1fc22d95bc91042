#pragma once
// Named pick layers and layer masks. The table is fixed: the game's layers are "Default", "Tile",
// "Board", "DropPile", "Table", "PutPile", "Mascot" (plus "UI").
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

using LayerMask = uint32_t;

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Tile = 8;
    static constexpr int Board = 9;
    static constexpr int DropPile = 10;
    static constexpr int Table = 11;
    static constexpr int PutPile = 12;
    static constexpr int Mascot = 13;

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
    static constexpr LayerMask Everything = 0xFFFFFFFFu;
};

}  // namespace engine
