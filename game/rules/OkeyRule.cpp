#include "game/rules/OkeyRule.h"

namespace okey::rules {

OkeyRule::OkeyRule(const TileFace& indicatorFace) : indicator(indicatorFace) {}

TileFace OkeyRule::Okey() const {
    if (!indicator) return {};
    return TileFace{ReadColor(*indicator), TileEType::Number, NextNumber(ReadNumber(*indicator))};
}

bool OkeyRule::IsOkey(const TileFace& face) const {
    if (face.IsJoker() || !indicator) return false;
    if (face.color != ReadColor(*indicator)) return false;
    return face.number == NextNumber(ReadNumber(*indicator));
}

TileEColor OkeyRule::ReadColor(const TileFace& face) const {
    if (face.IsJoker() && indicator) return indicator->color;
    return face.color;
}

int OkeyRule::ReadNumber(const TileFace& face) const {
    if (face.IsJoker() && indicator) return NextNumber(indicator->number);
    return face.number;
}

}  // namespace okey::rules
