#pragma once
// The hard player's choices before it has opened: what its pairs are worth as the way out when
// its runs and groups fall short, and which tile to give up while it plays for runs and groups.
#include "game/players/HardPlanner.h"

namespace okey::hard {

// How many more draws the seat can expect before the stock runs out (at least one).
float DrawsLeft(const View& view);

// The chance of opening by pairs within the draws left, holding `pairs` pairs and `singles` single
// tiles that a drawn copy (or an okey) would pair: at least the missing pairs among the draws,
// each draw pairing with the chance that it matches a single or is an okey.
float PairOpenChance(const View& view, int pairs, int singles);

// The rack index to discard while playing for runs and groups before opening (serial: the rack's
// arrangement as ArrangeSerial finds it): the least useful tile for the runs and groups (Keep),
// where breaking a pair also costs what it takes off the chance of a pair opening, and a tile that
// fits the table or that the next seat collects is held back (Danger). Okeys stay. -1 for an empty
// rack.
int OpeningDiscard(const View& view, const SerialSummary& serial);
// The cost OpeningDiscard minimises, per rack index.
std::function<float(int)> OpeningDiscardCost(const View& view, const SerialSummary& serial);

// Whether a pair opening is the better way out for a rack that can open by pairs now but not by
// runs and groups: late in the round, or with runs and groups far short of their threshold.
bool PairsOpenBetter(const View& view, const SerialSummary& serial);

}  // namespace okey::hard
