#pragma once
// Fast play-outs of a sampled round (`rules::Round`) for the hard player's search, and the search
// of its discard built on them. Every seat plays the same cheap policy: take the previous seat's
// discard when it fits the table once opened, or before opening when it opens this turn, otherwise
// draw; open when a quick arrangement of the rack (or the planner's exact search) reaches the
// threshold (runs and groups, or pairs when those are far better), lay what fits the table, and
// discard the tile the arrangement has least use for. A play-out
// is scored as the margin the player is judged by: the seat's round score (penalties and the
// settlement) minus the mean of the three others'.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "game/players/HardWorlds.h"
#include "game/rules/Round.h"

namespace okey::hard {

// The rack's runs and groups as a quick greedy arrangement finds them (runs first or groups
// first, whichever is worth more; okeys complete the best two-tile starts), as rack slots.
struct QuickSets {
    int value = 0;
    std::vector<std::vector<rules::RackSlot>> sets;
};
QuickSets QuickSerial(const rules::RackState& rack, const rules::OkeyRule& rule);

// Plays the round on from where it stands with the cheap policy for every seat, until it ends or
// `turns` turns have passed (then it is settled as if the stock ran out). Returns seat's margin
// gained from here: its score change minus the mean of the other three seats' changes.
// With exactNodes > 0 a seat that has not opened also asks the planner's exact search of its runs
// and groups (with that step limit) when the quick arrangement falls short and the rack could
// reach the threshold at all.
// With selfNodes > 0 the seat itself, while it has not opened, discards only tiles outside the
// exact search's best runs and groups.
double PlayOut(rules::Round& world, int seat, int turns, long exactNodes = 0, long selfNodes = 0);

// How much a search may do.
struct SearchBudget {
    int worlds = 64;          // sampled worlds, each played once per candidate (common random numbers)
    int candidates = 3;       // the heuristic's best few discards, distinct faces
    int turns = 64;           // play-out horizon in turns (a round rarely has more)
    double wallMillis = 300;  // a safety net: past it the search gives up and the heuristic decides
    // A candidate replaces the heuristic's choice only when its mean margin is lower by at least
    // this many standard errors of the paired difference.
    double confidence = 2.5;
    // The exact search's step limit in the play-outs' openings (0: the quick arrangement only).
    long exactNodes = 2000;
    // The same for the searching seat's own discards in the play-outs (0: the quick arrangement).
    long selfNodes = 2000;
};

// The search of the discard, done in steps (one play-out each) so that it can run on a worker thread
// or in slices on the frame. Its answer depends only on the sight, the candidates, the seed and the
// budget's counts: the wall-clock cap only ever makes it give up.
class DiscardSearch {
  public:
    // candidates: rack indices of the sight's rack, the heuristic's order (its choice first).
    DiscardSearch(Sight sight, std::vector<int> candidates, std::uint64_t seed, SearchBudget budget);

    // Plays one candidate out in one world (the next world once every candidate has played the
    // last); false once the search is over (done, given up, or nothing to search).
    bool Step();
    // Runs every remaining step (or until cancelled / past the wall-clock cap).
    void Run(const std::atomic<bool>* cancel = nullptr);
    bool Finished() const { return finished; }
    // Past the wall-clock cap: the heuristic's choice stands.
    bool GaveUp() const { return gaveUp; }
    // The chosen rack index: the heuristic's first candidate unless the search found a clearly
    // better one (and was not given up).
    int Choice() const;
    int Rollouts() const { return rollouts; }
    // The mean margin of each candidate over the worlds played (for tests and tools).
    std::vector<double> MeanMargins() const;

  private:
    Sight sight;
    std::vector<int> candidates;
    std::uint64_t seed;
    SearchBudget budget;
    std::vector<std::vector<double>> margins;  // per candidate, per world
    int worldsPlayed = 0;
    rules::Round world;  // the world being played
    size_t nextCandidate = 0;
    int rollouts = 0;
    bool finished = false;
    bool gaveUp = false;
    std::chrono::steady_clock::time_point started;
};

}  // namespace okey::hard
