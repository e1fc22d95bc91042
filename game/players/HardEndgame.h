#pragma once
// The hard player's choices once it has opened: what a leftover tile is still worth (it may join a
// set, or fit the table once a neighbour is laid there; at the round's end it costs its points),
// whether this turn is probably its last (the stock runs out before its next turn), when an okey
// goes to the table instead of waiting for an okey finish, and whether the rack can finish this
// turn with an okey discard. Plain functions over the seat's view, like the rest of the planner.
#include <array>
#include <vector>

#include "game/players/HardPlanner.h"

namespace okey::hard {

// After the seat's draw, a stock of this many tiles or fewer is emptied by the other three seats'
// draws: unless discards are taken instead, the round ends before this seat plays again.
constexpr int kLastTurnStock = 3;
bool LastTurn(const View& view);

// How much an opened seat keeps a leftover tile (one in no set of the rack's arrangement), given
// what the tile could still become with the rest of the rack (`setPotential`): the chance it fits
// the table later (a neighbour of a face the table takes, once that face is laid), less its points;
// on the seat's last turn only the points count (an empty stock counts every rack tile). Once
// somebody has opened by pairs a seat opened by runs may lay pairs too, so a single whose second
// copy is still unseen has that hope as well.
float OpenedLeftoverKeep(const View& view, const RackTile& tile, float setPotential);

// The same for a seat opened by pairs, whose leftovers go only as pairs (the second copy is the one
// hope) or onto the table's sets, and whose rack counts double at the round's end.
float PairLeftoverKeep(const View& view, const RackTile& tile);

// Whether one of the rack's okeys goes to the table now. Two okeys: one may go, the other waits for
// an okey finish. The last okey goes when one real tile would be left (laying it and discarding
// that tile ends the round now), or on the seat's last turn (an okey left on the rack counts the
// okey's penalty).
bool LayOkeyOnTable(const View& view, int okeysOnRack, int realTiles);

// Whether an opened seat takes the supplier's discard that neither fits the table nor completes a
// set: when, held beside the rack, it is not the tile the seat would discard at once (not on its
// last turn, not while another seat has not opened, and a few times a round at most). A taken
// discard does not shorten the stock, so the round in which this seat has opened lasts longer.
bool TakeForLater(const View& view, const RackTile& offered);

// The finish this rack can reach this turn with an okey discard: every real tile goes into a set of
// the real tiles' own best arrangement or fits the table, with exactly one okey left to discard.
// Returns the sets to lay (rack indices), or nothing when no such finish exists.
struct OkeyFinish {
    bool possible = false;
    std::vector<std::vector<int>> sets;
};
OkeyFinish FindOkeyFinish(const View& view);

}  // namespace okey::hard
