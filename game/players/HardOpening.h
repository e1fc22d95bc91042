#pragma once
// The hard player's choices before it has opened: what its pairs are worth as the way out when
// its runs and groups fall short, and which tile to give up while it plays for runs and groups.
#include <array>
#include <vector>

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
// fits the table or that the next seat collects is held back (Danger). Near the threshold, among
// the cheapest tiles the one whose loss keeps the most outs goes (the next draw or the supplier's
// next discard then opens most often). Okeys stay. -1 for an empty rack.
int OpeningDiscard(const View& view, const SerialSummary& serial);

// Whether the rack holds runs and groups worth at least `threshold` (okeys wild), by the same search
// as BestSerialSets stopping at the first such arrangement; false also when the search ran out of
// steps first. With `uses` it also gives how many tiles of each face that arrangement lays, with
// `steps` it adds the steps it took.
bool ReachesSerial(const std::vector<RackTile>& rack, int threshold, long nodeLimit,
                   std::array<std::int8_t, kFaces>* uses = nullptr, long* steps = nullptr);

// The tiles whose draw would let the rack open at once by runs and groups (its outs): each face the
// draw could show, and an okey. `rackValue` is at least the rack's best runs-and-groups value (no
// drawn tile can raise it by more than the best set it could join). The searches share `budget`
// steps (each takes what it used off it); a draw not searched for lack of steps counts as no out.
struct Outs {
    std::array<bool, kFaces> face{};
    bool okey = false;
    // For each out (the faces, then the okey at kFaces): the tiles of each face its opening lays.
    std::array<std::array<std::int8_t, kFaces>, kFaces + 1> uses{};
};
Outs FindOuts(const View& view, const std::vector<RackTile>& rack, int rackValue, long& budget);
// The outs the rack keeps without its (real) tile at `index`: an out whose opening did not lay that
// tile stays one without a search; the others are searched again (a smaller rack has no new outs).
Outs OutsWithout(const View& view, const std::vector<RackTile>& rack, const Outs& outs, int index,
                 long& budget);
// How many unseen tiles are outs.
int OutsWeight(const View& view, const Outs& outs);

// Whether a pair opening is the better way out for a rack that can open by pairs now but not by
// runs and groups: late in the round, or with runs and groups far short of their threshold.
bool PairsOpenBetter(const View& view, const SerialSummary& serial);

}  // namespace okey::hard
