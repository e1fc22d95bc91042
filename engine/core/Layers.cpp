/*
 * Translates layer names to numbers and masks by a linear search of a small fixed table.
 */
#include "engine/core/Layers.h"

#include <array>
#include <utility>

namespace engine {
namespace {
constexpr std::array<std::pair<std::string_view, int>, 8> kLayers{{{"Default", Layers::Default},
                                                                    {"UI", Layers::UI},
                                                                    {"Tile", Layers::Tile},
                                                                    {"Board", Layers::Board},
                                                                    {"DropPile", Layers::DropPile},
                                                                    {"Table", Layers::Table},
                                                                    {"PutPile", Layers::PutPile},
                                                                    {"Mascot", Layers::Mascot}}};
}

// The match is exact, case included: "Tile" gives 8, while "tile" gives -1.
int Layers::NameToLayer(std::string_view name) {
    for (const auto& [n, l] : kLayers)
        if (n == name) return l;
    return -1;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m = 0;
    // An unknown name adds nothing: NameToLayer gives -1, for which Bit returns 0. {"Tile",
    // "Board"} sets bits 8 and 9, so the mask is 0x300; an empty list gives 0.
    for (auto n : names) m |= Bit(NameToLayer(n));
    return m;
}

}  // namespace engine
