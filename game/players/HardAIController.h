#pragma once
// The hard computer player. It keeps the computer player's turn and pacing (the same frame task and
// waits, the same moves through the rack, the table and the piles) and decides differently, through
// HardPlanner, from what a human at its seat could see: its own rack, the tiles on the table, every
// discard pile (and which seat took which discard), the indicator, the stock count and the other
// seats' openings. It never reads another seat's rack: everything beyond its own seat comes from
// PublicTable, as faces, so it cannot tell two copies of a face apart either.
//
// It opens as soon as its runs and groups reach the threshold (or its pairs, when it plays for
// pairs), takes a discard that completes or advances a set or fits the table (before opening only
// one it opens with this turn, by runs and groups or, late in the round, by pairs), adds to the table and
// wins okeys back from it, keeps an okey for an okey finish, and discards the tile that is least use
// to it and of least help to the next seat. Which of the planner's best few discards goes is
// weighed by playing sampled worlds out (HardWorlds, HardRollout): during the pause before the
// discard on a worker thread (in the browser in slices of the frame), at the discard itself on the
// virtual clock, with the same answer either way. Registered as "HardAIController".
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/BackgroundJob.h"
#include "game/flow/PublicTable.h"
#include "game/players/AIController.h"
#include "game/players/HardPlanner.h"
#include "game/players/HardRollout.h"

namespace okey {

// Decision times kept in a fixed number of buckets, each 2 % wider than the one before (from 0.1 µs
// up to 100 s; longer ones count in the last), so the record of a whole process's decisions takes
// the same memory after ten as after ten million. Quantiles come back to within one bucket and
// never beyond the largest time seen; the count and the largest time are exact.
class DecisionTimes {
  public:
    static constexpr int kBuckets = 1048;
    void Add(double micros);
    void Clear();
    long long Count() const { return count_; }
    double Max() const { return max_; }
    // The time below which the fraction q (0..1) of the decisions lie: of the sorted times, the
    // one at index min(count - 1, count * q), to within its bucket's 2 %.
    double Quantile(double q) const;

  private:
    std::array<long long, kBuckets> counts_{};
    long long count_ = 0;
    double max_ = 0;
};

// How the hard player searches its discard over sampled worlds (HardRollout).
struct HardSearchSettings {
    enum class Mode {
        Off,     // the heuristic alone
        Auto,    // inline on the virtual clock (headless, replays exactly), else Worker
        Inline,  // on the main thread, at the discard
        Worker,  // during the pause before the discard: a worker thread, or slices in the browser
    };
    Mode mode = Mode::Auto;
    hard::SearchBudget budget;
    // Search once opened too (otherwise only before opening).
    bool opened = true;
    // On the virtual clock (a headless game, which must replay exactly from its seed) the
    // wall-clock cap applies only when asked for; a search there always plays its whole budget.
    bool capOnVirtualClock = false;
};

class HardAIController : public AIController {
  public:
    static constexpr const char* kTypeName = "HardAIController";

    HardAIController();

    void OnTurnBegin() override;
    void OnFirstTurnInRound() override;
    void PlayerReset() override;
    // Watches the discard piles every frame, as a player at the table would: a tile that leaves a
    // pile was taken by that pile's consumer seat.
    void Update() override;

    void DrawTile() override;
    bool TryToOpen() override;
    EPutActionResult TryToPutOnTable() override;
    void DropTile() override;

    // What this seat sees now, as the planner reads it (its rack in rack order).
    hard::View BuildView();

    // Thread CPU microseconds of every decision made by any hard player in this process (draw,
    // open, put, discard), for tools and benchmarks.
    static const DecisionTimes& DecisionMicros();
    static void ResetDecisionMicros();
    // Draws and discards made at a moment the rules refuse them (by any hard player in this
    // process); the simulation stops when it is not 0.
    static int RefusedMoves();

    // The search's settings for every hard player of the process (tools and tests change them).
    static HardSearchSettings& SearchSettings();
    // CPU microseconds of each whole discard search (on whichever thread ran it), searches given up
    // at the wall-clock cap, and searches that chose another tile than the heuristic.
    static const DecisionTimes& SearchMicros();
    static long long SearchesGivenUp();
    static long long SearchesChanged();

    void BeginDiscardChoice() override;
    engine::WaitObject* DiscardChoiceWait() override;
    ~HardAIController() override;

  protected:
    // Round state when the current turn began (an opening in this turn counts for the finish).
    ERoundState turnStartState = ERoundState::NotOpen;

  private:
    hard::RackTile Read(const Tile* tile) const;
    void ObservePiles();
    int OkeysOnRack() const;
    // Whether the rack as it is now reaches a threshold (runs and groups, or pairs).
    bool CanOpenNow();
    // Submits the opening of this kind (stateOnEntry: the opening when the open step began);
    // true when it emptied the rack and so ended the round. A refusal counts as a refused move.
    bool Open(rules::OpeningKind kind, ERoundState stateOnEntry);
    // Lays the rack out as the planner's best runs and groups when they are worth at least
    // threshold; true when the game's own reading of the rack then reaches it too.
    bool ArrangeBestSerial(int threshold);
    // Lays the rack out with these sets (indices into the last view's rack) and the rest left over.
    void LayOutPlannedSets(const std::vector<std::vector<int>>& planned);

    // What this seat has seen, as the search reads it (the rack in the view's order).
    hard::Sight BuildSight() const;
    // The seed of this decision's own generator: the launch seed, the seat, the game, the round and
    // the turn, nothing of the deal.
    std::uint64_t DecisionSeed() const;
    // A search of this view's discard, or none when the search is off or has nothing to weigh.
    std::shared_ptr<hard::DiscardSearch> MakeSearch(const hard::View& view);
    // The discard's rack index: the search's (run here, or its result from the pause) or the heuristic's.
    int ChooseDiscardIndex(const hard::View& view);
    void DropPendingSearch();

    // A search started at the pause before the discard, with the rack it was started for.
    struct PendingSearch {
        std::shared_ptr<hard::DiscardSearch> search;
        std::shared_ptr<double> cpuMicros;
        std::unique_ptr<engine::BackgroundJob> job;
        std::vector<hard::RackTile> rack;
    };
    std::unique_ptr<PendingSearch> pending;
    class SearchWait;
    std::unique_ptr<SearchWait> searchWait;

    // The rack's tiles in the order of the last view.
    std::vector<Tile*> viewTiles;
    // Discard piles as last seen, seat by seat.
    std::array<std::vector<SeenTile>, 4> pilesSeen{};
    // Faces seen taken from a discard pile, by the seat that took them.
    std::array<std::vector<SeenTile>, 4> takenBy{};
    // Discards taken this round once opened (the view's discardsTakenOpened).
    int discardsTakenOpened = 0;
    // Tiles the table refused this turn (not offered again until the next turn).
    std::vector<const Tile*> refusedThisTurn;
};

}  // namespace okey
