#pragma once
// The decisions of the hard computer player as plain functions over what its seat can see: its own
// rack, the faces that fit the table, the tiles not yet seen anywhere (the unseen pool: the stock
// and the other racks together), what the next seat has been seen to take, the opening thresholds
// and the stock count. Nothing here looks at a scene, so the same view always gives the same
// decision, and a test or benchmark can build views by hand.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/rules/RoundState.h"
#include "game/rules/TileFace.h"

namespace okey::hard {

// The 52 faces a tile can read as (a joker reads as the okey's face): colour * 13 + number - 1.
constexpr int kFaces = 52;
constexpr int FaceIndex(TileEColor color, int number) {
    return static_cast<int>(color) * rules::kHighestNumber + number - 1;
}
constexpr TileEColor FaceColor(int index) {
    return static_cast<TileEColor>(index / rules::kHighestNumber);
}
constexpr int FaceNumber(int index) {
    return index % rules::kHighestNumber + 1;
}

// One tile of the seat's own rack as it reads this round.
struct RackTile {
    int face = 0;       // FaceIndex; meaningless for an okey
    bool okey = false;  // wild this round
    bool fitsTable = false;
};

// What the seat knows when it decides.
struct View {
    std::vector<RackTile> rack;
    // Copies of each face that the seat has not seen (neither on its rack, the table, a discard
    // pile or as the indicator, nor taken by another seat in sight): 0, 1 or 2.
    std::array<std::int8_t, kFaces> unseen{};
    int unseenOkeys = 0;
    // Faces that can be added to a set on the table now.
    std::array<bool, kFaces> fitsTable{};
    // How strongly the next seat (the one that draws from this seat's pile) has shown it wants
    // each face: tiles it took from a discard pile, and their neighbours.
    std::array<float, kFaces> nextWants{};
    rules::OpenState opened = rules::OpenState::NotOpen;
    bool doublesOnTable = false;  // somebody has opened by pairs
    int stockCount = 0;
    int serialThreshold = 101;
    int pairThreshold = 5;
    // Discards this seat has taken this round since it opened.
    int discardsTakenOpened = 0;
    // The other seats that have not opened yet.
    int opponentsUnopened = 0;
};

enum class Plan { Serial, Pairs };

// The stock count from which the round counts as late: a seat that cannot reach the serial
// threshold opens by pairs when it can.
constexpr int kLateStock = 10;

// What an arrangement into runs and groups collects: their value (as the opening counts it) and
// which rack tiles are left over.
// Steps the search for the best runs and groups may take (see BestSerialSets).
constexpr long kSearchNodeLimit = 60000;

struct SerialSummary {
    int value = 0;
    std::vector<bool> inSet;    // per rack index
    std::vector<int> setValue;  // per rack index: the value of the set it lies in (0 if none)
};
// The rack's runs and groups as BestSerialSets finds them; okeys count as kept.
SerialSummary ArrangeSerial(const std::vector<RackTile>& rack, int floor = 0,
                            long nodeLimit = kSearchNodeLimit);
// The rack's best runs and groups by an exhaustive search over its faces (okeys wild, counted as
// the face they stand for): the sets with the highest total value, and among those the most tiles.
// Each set lists rack indices in lying order (a run rising, its okeys where they stand; a group's
// okeys last). The search stops after `nodeLimit` steps with the best found so far (`complete` then
// false); a full rack is normally searched to the end well within the limit. With a floor the
// search looks only for arrangements worth at least that much (a value the caller knows is
// reachable): the value is then exact, and the sets are listed only when one was found.
struct SerialPlan {
    int value = 0;
    int tiles = 0;
    std::vector<std::vector<int>> sets;
    std::vector<int> values;  // per set
    bool complete = true;
};
SerialPlan BestSerialSets(const std::vector<RackTile>& rack, long nodeLimit = kSearchNodeLimit,
                          int floor = 0);

// Pairs the rack can show: identical pairs, then okeys with single tiles (two okeys never pair).
int PairCount(const std::vector<RackTile>& rack);

// The plan the seat follows: pairs once opened by pairs, or while it has not opened and its rack
// holds many pairs but little in runs and groups (late in the round: one pair short of opening
// and well short of the serial threshold); runs and groups otherwise.
Plan ChoosePlan(const View& view, const SerialSummary& serial);

// Whether to take the tile the supplier seat discarded: it fits the table once opened, it is an
// okey, it joins a run or group of the rack's arrangement (serial plan) or makes a pair (pair plan).
// Before opening a kept discard must serve an opening in the same turn, so only a tile that brings
// the rack to (about) the threshold is asked for, or one that makes the pairs for an opening when
// pairs are the better way out (PairsOpenBetter); the controller confirms with the game's own
// arrangement and gives the tile back otherwise.
bool WantDiscard(const View& view, const RackTile& offered);

// The rack index of the tile to discard (before opening, playing for runs and groups: see
// OpeningDiscard): the least useful tile for the plan, never one that fits
// the table (a penalty) or the next seat has shown it wants while another choice exists; an okey
// only as the last tile.
int ChooseDiscard(const View& view);
// The real tiles of the rack in the order ChooseDiscard weighs them, best discard first (so the
// first is its choice whenever the rack holds a real tile), one rack index per face, at most
// `count` of them.
std::vector<int> RankDiscards(const View& view, int count);
// The rack index of the real tile with the lowest cost (ties: the higher number), or 0 when the rack
// holds only okeys.
int CheapestDiscard(const View& view, const std::function<float(int)>& cost);

// How useful each rack tile is to the plan (higher keeps it), and how much discarding it would
// help others (higher avoids it); exposed for tests.
float Keep(const View& view, Plan plan, const SerialSummary& serial, int index);
float Danger(const View& view, int index);

}  // namespace okey::hard
