// How often a seat can open at all, and how often the hard player's play before opening gets
// there, on the game's own deals (rules::DealRound, no help okey).
//
// BM_HardOpeningCeiling measures play rather than time. For every seat of 2,000 seeded deals it
// takes the seat's rack and the stock tiles it would draw if nobody took a discard (the seat after
// the starter draws first, the starter fourth; five draws each), and reports:
//   - ceiling_k<k>: the share of seats whose rack with its next k draws holds runs and groups worth
//     the threshold or enough pairs (a seat that knew its draws could open by then);
//   - ceiling_serial / ceiling_pairs: the same after all five draws, by each way alone;
//   - play_serial / play_pairs / play_open: the hard player's own choices (ChooseDiscard each turn,
//     opening as its controller would) on the same draws, without the other seats' discards;
//   - discard_p50_us / p99 / max: the thread CPU time of those discard choices;
//   - play_open_of_possible: the share of the seats that could open (ceiling) that did, and
//     play_serial_of_possible the share of those that could reach the runs-and-groups threshold
//     that opened so, play_open_of_pairs_only the share of those that could open by pairs only;
//   - ceiling_score / play_score: the round score those openings imply (about 20 by runs and
//     groups, 85 by pairs, 202 not opened; the ceiling takes the better way).
// The gap between ceiling and play is what a better keep-and-discard policy could win at most;
// the rest is the luck of the deal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "game/players/HardOpening.h"
#include "game/players/HardPlanner.h"
#include "game/rules/Deal.h"
#include "game/rules/OkeyRule.h"

namespace {

using namespace okey::hard;
using okey::rules::TileFace;

constexpr int kDealsMeasured = 2000;
constexpr int kDrawsPerSeat = 5;
// The ceiling searches racks of up to 26 tiles; they get a generous step limit.
constexpr long kCeilingNodeLimit = 4'000'000;
// A round's score by how the seat opened, about as the game averages them: by runs and groups, by
// pairs (the rack counts double), not at all.
constexpr double kSerialScore = 20.0;
constexpr double kPairsScore = 85.0;
constexpr double kNotOpenScore = 202.0;

RackTile ReadTile(const okey::rules::OkeyRule& rule, const TileFace& face) {
    RackTile t;
    t.okey = rule.IsOkey(face);
    t.face = t.okey ? 0 : FaceIndex(rule.ReadColor(face), rule.ReadNumber(face));
    return t;
}

struct SeatDeal {
    std::vector<RackTile> rack;
    std::vector<RackTile> draws;  // in the order the seat draws them
    std::vector<int> stockAfter;  // the stock count after each draw
    RackTile indicator;
    bool starter = false;
};

std::vector<SeatDeal> SeatDeals(int deals) {
    std::vector<SeatDeal> out;
    for (int d = 0; d < deals; ++d) {
        okey::rules::DealOptions options;
        options.startingSeat = d % 4;
        const okey::rules::DealtRound round =
            okey::rules::DealRound(0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(d + 1), options);
        const okey::rules::OkeyRule rule(round.indicator);
        const int stock = static_cast<int>(round.stock.size());
        for (int seat = 0; seat < 4; ++seat) {
            SeatDeal s;
            s.starter = seat == options.startingSeat;
            for (const TileFace& f : round.racks[static_cast<size_t>(seat)])
                s.rack.push_back(ReadTile(rule, f));
            // The seat one after the starter draws the first stock tile, the starter the fourth.
            const int offset = (seat - options.startingSeat + 3) % 4;
            for (int j = offset; j < stock && static_cast<int>(s.draws.size()) < kDrawsPerSeat; j += 4) {
                s.draws.push_back(ReadTile(rule, round.stock[static_cast<size_t>(j)]));
                s.stockAfter.push_back(stock - j - 1);
            }
            // The indicator counts as seen; a joker never turns up there.
            s.indicator = ReadTile(rule, round.indicator);
            out.push_back(std::move(s));
        }
    }
    return out;
}

bool CanOpen(const std::vector<RackTile>& tiles, int serialThreshold, int pairThreshold) {
    if (PairCount(tiles) >= pairThreshold) return true;
    return BestSerialSets(tiles, kCeilingNodeLimit).value >= serialThreshold;
}

void See(View& v, const RackTile& t) {
    if (t.okey)
        v.unseenOkeys = std::max(0, v.unseenOkeys - 1);
    else if (v.unseen[static_cast<size_t>(t.face)] > 0)
        --v.unseen[static_cast<size_t>(t.face)];
}

double ThreadMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// 0: not opened, 1: opened by runs and groups, 2: by pairs; the hard player's own play. The thread
// CPU time of each discard choice goes to `micros`.
int Play(const SeatDeal& s, std::vector<double>& micros) {
    View v;
    v.unseen.fill(2);
    v.unseenOkeys = 2;
    v.stockCount = 20;
    See(v, s.indicator);
    for (const RackTile& t : s.rack) {
        v.rack.push_back(t);
        See(v, t);
    }
    const int turns = static_cast<int>(s.draws.size());
    for (int turn = s.starter ? -1 : 0; turn < turns; ++turn) {
        if (turn >= 0) {
            v.rack.push_back(s.draws[static_cast<size_t>(turn)]);
            See(v, v.rack.back());
            v.stockCount = s.stockAfter[static_cast<size_t>(turn)];
        }
        const SerialSummary arranged = ArrangeSerial(v.rack);
        if (arranged.value >= v.serialThreshold) return 1;
        if (PairCount(v.rack) >= v.pairThreshold &&
            (ChoosePlan(v, arranged) == Plan::Pairs || v.stockCount <= kLateStock))
            return 2;
        const double start = ThreadMicros();
        const int discard = ChooseDiscard(v);
        micros.push_back(ThreadMicros() - start);
        v.rack.erase(v.rack.begin() + discard);
    }
    return 0;
}

void BM_HardOpeningCeiling(benchmark::State& state) {
    const std::vector<SeatDeal> seats = SeatDeals(kDealsMeasured);
    std::vector<int> byDraws(kDrawsPerSeat + 1, 0);
    int ceilingSerial = 0;
    int ceilingPairs = 0;
    int playSerial = 0;
    int playPairs = 0;
    int possibleAndOpened = 0;
    int possible = 0;
    int serialPossible = 0;
    int pairsOnly = 0;
    int pairsOnlyOpened = 0;
    int serialPossibleOpenedSerial = 0;
    double playScore = 0.0;
    double ceilingScore = 0.0;
    std::vector<double> micros;
    for (auto _ : state) {
        for (const SeatDeal& s : seats) {
            std::vector<RackTile> tiles = s.rack;
            bool reached = false;
            for (int k = 0; k <= kDrawsPerSeat; ++k) {
                if (k > 0 && k <= static_cast<int>(s.draws.size()))
                    tiles.push_back(s.draws[static_cast<size_t>(k - 1)]);
                if (!reached) reached = CanOpen(tiles, 101, 5);
                if (reached) ++byDraws[static_cast<size_t>(k)];
            }
            const bool serialReached = BestSerialSets(tiles, kCeilingNodeLimit).value >= 101;
            const bool pairsReached = PairCount(tiles) >= 5;
            ceilingSerial += serialReached ? 1 : 0;
            ceilingPairs += pairsReached ? 1 : 0;
            ceilingScore += serialReached ? kSerialScore : pairsReached ? kPairsScore : kNotOpenScore;
            const int played = Play(s, micros);
            playScore += played == 1 ? kSerialScore : played == 2 ? kPairsScore : kNotOpenScore;
            if (pairsReached && !serialReached) {
                ++pairsOnly;
                pairsOnlyOpened += played != 0 ? 1 : 0;
            }
            if (serialReached) {
                ++serialPossible;
                serialPossibleOpenedSerial += played == 1 ? 1 : 0;
            }
            playSerial += played == 1 ? 1 : 0;
            playPairs += played == 2 ? 1 : 0;
            if (reached) {
                ++possible;
                possibleAndOpened += played != 0 ? 1 : 0;
            }
        }
    }
    const double n = static_cast<double>(seats.size() * static_cast<size_t>(state.iterations()));
    for (int k = 0; k <= kDrawsPerSeat; ++k)
        state.counters["ceiling_k" + std::to_string(k)] = byDraws[static_cast<size_t>(k)] / n;
    state.counters["ceiling_serial"] = ceilingSerial / n;
    state.counters["ceiling_pairs"] = ceilingPairs / n;
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["discard_p50_us"] = micros[micros.size() / 2];
        state.counters["discard_p99_us"] = micros[micros.size() * 99 / 100];
        state.counters["discard_max_us"] = micros.back();
    }
    state.counters["play_serial"] = playSerial / n;
    state.counters["play_pairs"] = playPairs / n;
    state.counters["play_open"] = (playSerial + playPairs) / n;
    state.counters["play_serial_of_possible"] =
        serialPossible > 0 ? static_cast<double>(serialPossibleOpenedSerial) / serialPossible : 0.0;
    state.counters["play_open_of_pairs_only"] =
        pairsOnly > 0 ? static_cast<double>(pairsOnlyOpened) / pairsOnly : 0.0;
    state.counters["ceiling_score"] = ceilingScore / n;
    state.counters["play_score"] = playScore / n;
    state.counters["play_open_of_possible"] =
        possible > 0 ? static_cast<double>(possibleAndOpened) / possible : 0.0;
}
BENCHMARK(BM_HardOpeningCeiling)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
