#pragma once
// The round's wild-tile rule, read against the face-up indicator: the okey is the indicator's
// colour one number above it (1 after 13); the two okeys are wild, and a joker is an ordinary tile
// that reads as the okey's face. Without an indicator (before a deal) nothing is wild and every
// tile reads as it was made.
#include <optional>

#include "game/rules/TileFace.h"

namespace okey::rules {

class OkeyRule {
  public:
    OkeyRule() = default;
    // The rule of a round whose indicator is `indicator`. The indicator is read like any tile
    // (a joker there would read as one above its own number); a deal never turns up a joker.
    explicit OkeyRule(const TileFace& indicatorFace) : indicator(indicatorFace) {}

    bool HasIndicator() const { return indicator.has_value(); }
    const std::optional<TileFace>& Indicator() const { return indicator; }
    // The okey's face (a default face when there is no indicator).
    TileFace Okey() const;

    // Whether a tile of this face is wild this round. A joker never is.
    bool IsOkey(const TileFace& face) const {
        if (face.IsJoker() || !indicator) return false;
        return face.color == ReadColor(*indicator) && face.number == NextNumber(ReadNumber(*indicator));
    }
    // The colour and number the tile stands for this round: a joker reads as the okey's face.
    TileEColor ReadColor(const TileFace& face) const {
        return face.IsJoker() && indicator ? indicator->color : face.color;
    }
    int ReadNumber(const TileFace& face) const {
        return face.IsJoker() && indicator ? NextNumber(indicator->number) : face.number;
    }

    bool operator==(const OkeyRule&) const = default;

  private:
    std::optional<TileFace> indicator;
};

}  // namespace okey::rules
