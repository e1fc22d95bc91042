/*
 * Derives the okey's face from the indicator's colour and following number.
 */
#include "game/rules/OkeyRule.h"

namespace okey::rules {

TileFace OkeyRule::Okey() const {
    if (!indicator) return {};
    return TileFace{ReadColor(*indicator), TileEType::Number, NextNumber(ReadNumber(*indicator))};
}

}  // namespace okey::rules
