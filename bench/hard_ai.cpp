// Cost of the hard computer player's decisions (the discard choice and the take-the-discard
// choice) over seeded, realistic rack states: full racks of 21 and 22 tiles before opening with
// none, one or two okeys, and short racks after opening. Every decision is timed on its own and
// the distribution is reported (p50, p99, max in microseconds of thread CPU time); the goal is p99
// under 2000. (In the game a decision also asks the scene's own arrangement near the opening
// threshold; okey101-tool simulate --ai reports those in-game times.)
// BM_HardOpeningSolitaire measures play rather than time: how often the seat reaches its opening
// within six draws on seeded deals, and the round score that implies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

#include "game/players/HardEndgame.h"
#include "game/players/HardPlanner.h"

namespace {

using namespace okey::hard;

struct Position {
    View view;
    RackTile offered;
};

// A deal from a shuffled set of 106: the rack, some discards and a few faces that fit the table.
std::vector<Position> Positions(int count) {
    std::mt19937 rng(101);
    std::vector<Position> out;
    for (int p = 0; p < count; ++p) {
        std::vector<RackTile> deck;
        for (int f = 0; f < kFaces; ++f)
            for (int copy = 0; copy < 2; ++copy) deck.push_back(RackTile{f, false, false});
        // Two okeys (their face is one of the 52, here face 0 stands for them) and two jokers that
        // read as the okey's face.
        deck.push_back(RackTile{0, true, false});
        deck.push_back(RackTile{0, true, false});
        std::shuffle(deck.begin(), deck.end(), rng);
        Position pos;
        View& v = pos.view;
        const int kind = p % 4;
        const int rackSize = kind == 0 ? 22 : kind == 1 ? 21 : kind == 2 ? 15 : 6;
        v.opened = kind >= 2 ? okey::rules::OpenState::OpenBySerials : okey::rules::OpenState::NotOpen;
        v.unseen.fill(2);
        v.unseenOkeys = 2;
        for (int i = 0; i < rackSize; ++i) v.rack.push_back(deck[static_cast<size_t>(i)]);
        // The okey count varies with the shuffle; make sure full racks with two okeys occur.
        if (p % 8 == 0) v.rack[0].okey = v.rack[1].okey = true;
        std::uniform_int_distribution<int> face(0, kFaces - 1);
        for (int i = 0; i < 8; ++i) v.fitsTable[static_cast<size_t>(face(rng))] = true;
        for (RackTile& t : v.rack) t.fitsTable = !t.okey && v.fitsTable[static_cast<size_t>(t.face)];
        for (const RackTile& t : v.rack) {
            if (t.okey)
                --v.unseenOkeys;
            else if (v.unseen[static_cast<size_t>(t.face)] > 0)
                --v.unseen[static_cast<size_t>(t.face)];
        }
        for (int i = 0; i < 12; ++i) {
            const int f = face(rng);
            if (v.unseen[static_cast<size_t>(f)] > 0) --v.unseen[static_cast<size_t>(f)];
        }
        for (int i = 0; i < 3; ++i) v.nextWants[static_cast<size_t>(face(rng))] = 1.0f;
        pos.offered = deck[static_cast<size_t>(rackSize)];
        out.push_back(pos);
    }
    return out;
}

// CPU time of this thread: the decision's own work, not time the shared machine spent elsewhere.
double ThreadMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

void Report(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    auto at = [&](size_t permille) {
        return micros[std::min(micros.size() - 1, micros.size() * permille / 1000)];
    };
    state.counters["p50_us"] = at(500);
    state.counters["p99_us"] = at(990);
    state.counters["max_us"] = micros.back();
    state.counters["decisions"] = static_cast<double>(micros.size());
}

template <typename Decide>
void Run(benchmark::State& state, Decide&& decide) {
    const std::vector<Position> positions = Positions(400);
    std::vector<double> micros;
    for (auto _ : state) {
        for (const Position& p : positions) {
            const double start = ThreadMicros();
            benchmark::DoNotOptimize(decide(p));
            micros.push_back(ThreadMicros() - start);
        }
    }
    Report(state, micros);
}

void BM_HardDiscardChoice(benchmark::State& state) {
    Run(state, [](const Position& p) { return ChooseDiscard(p.view); });
}
BENCHMARK(BM_HardDiscardChoice)->Unit(benchmark::kMillisecond);

void BM_HardTakeDiscard(benchmark::State& state) {
    Run(state, [](const Position& p) { return WantDiscard(p.view, p.offered); });
}
BENCHMARK(BM_HardTakeDiscard)->Unit(benchmark::kMillisecond);

// The opened seat's check for a finish with an okey discard (one search over the real tiles), made
// on every turn once it has opened.
void BM_HardOkeyFinish(benchmark::State& state) {
    Run(state, [](const Position& p) { return FindOkeyFinish(p.view).possible; });
}
BENCHMARK(BM_HardOkeyFinish)->Unit(benchmark::kMillisecond);

// The search for the rack's best runs and groups on its own (the opening and every estimate above
// use it); `complete` counts the searches that ended before their step limit.
void BM_HardBestSets(benchmark::State& state) {
    const std::vector<Position> positions = Positions(400);
    int complete = 0;
    int searches = 0;
    std::vector<double> micros;
    for (auto _ : state) {
        for (const Position& p : positions) {
            const double start = ThreadMicros();
            const SerialPlan plan = BestSerialSets(p.view.rack);
            micros.push_back(ThreadMicros() - start);
            benchmark::DoNotOptimize(plan.value);
            complete += plan.complete ? 1 : 0;
            ++searches;
        }
    }
    Report(state, micros);
    state.counters["complete_share"] = static_cast<double>(complete) / static_cast<double>(searches);
}
BENCHMARK(BM_HardBestSets)->Unit(benchmark::kMillisecond);

// How well the seat plays towards its opening, on its own: seeded deals of 22 tiles (21 dealt to
// the other seats stay hidden), then up to six stock draws, each turn opening when the runs and
// groups reach 101 (or by pairs when the planner would), otherwise discarding as ChooseDiscard
// says. Reports the share of deals opened by runs and groups and by pairs, and the round score
// that implies (about 20 for a serial opening, 85 for a pair opening, 202 for none).
void BM_HardOpeningSolitaire(benchmark::State& state) {
    constexpr int kDeals = 2000;
    constexpr int kDraws = 6;
    int serial = 0;
    int pairs = 0;
    int deals = 0;
    for (auto _ : state) {
        std::mt19937 rng(12345);
        for (int d = 0; d < kDeals; ++d, ++deals) {
            std::vector<RackTile> deck;
            for (int f = 0; f < kFaces; ++f)
                for (int copy = 0; copy < 2; ++copy) deck.push_back(RackTile{f, false, false});
            deck.push_back(RackTile{0, true, true});
            deck.push_back(RackTile{0, true, true});
            std::shuffle(deck.begin(), deck.end(), rng);
            View v;
            v.unseen.fill(2);
            v.unseenOkeys = 2;
            v.stockCount = 20;
            auto take = [&v](const RackTile& t) {
                v.rack.push_back(t);
                if (t.okey)
                    --v.unseenOkeys;
                else
                    --v.unseen[static_cast<size_t>(t.face)];
            };
            for (size_t i = 0; i < 22; ++i) take(deck[i]);
            size_t next = 22 + 3 * 21;  // the stock follows the other racks
            for (int turn = 0; turn <= kDraws; ++turn) {
                if (turn > 0) {
                    take(deck[next++]);
                    v.stockCount -= 4;
                }
                const SerialSummary arranged = ArrangeSerial(v.rack);
                if (arranged.value >= v.serialThreshold) {
                    ++serial;
                    break;
                }
                if (PairCount(v.rack) >= v.pairThreshold &&
                    (ChoosePlan(v, arranged) == Plan::Pairs || v.stockCount <= kLateStock)) {
                    ++pairs;
                    break;
                }
                v.rack.erase(v.rack.begin() + ChooseDiscard(v));
            }
        }
    }
    const double n = static_cast<double>(deals);
    const double s = serial / n;
    const double p = pairs / n;
    state.counters["serial_share"] = s;
    state.counters["pair_share"] = p;
    state.counters["round_score"] = 20.0 * s + 85.0 * p + 202.0 * (1.0 - s - p);
}
BENCHMARK(BM_HardOpeningSolitaire)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
