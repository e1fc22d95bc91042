// Cost of the computer player's decisions on full racks, and of whole games played by four
// computer players on the virtual clock.
//
// BM_DrawTile: the trial of a discard that helps nothing (the most work the draw decision does: a
// serial and a pair arrangement of 22 tiles, the discard given back, a stock draw).
// BM_TryToOpen: an opening attempt on a 22-tile rack of a player who has not opened (serial and
// pair arrangements). Both for 0, 1 and 2 okeys, on seeded random racks and on a scattered rack
// where hardly any set forms. Manual time: only the call is timed; p99_ms and max_ms are the
// 99th percentile and the slowest single call (max_ms is at the mercy of the machine's scheduler).
//
// BM_SortBoard: the serial (double:0) or pair (double:1) arrangement of the same 22-tile racks.
//
// BM_WholeGame: three-round games (one, or ten played again in the same scene) with the real game
// manager; every Engine::Tick is timed, and a deal started by Continue or Play again counts in its
// frame. Counters: frames, max_ms, p99_ms, mean_ms of the game's own per-frame work (wall clock)
// and cpu_max_ms, cpu_p99_ms (this thread's CPU time, which leaves out other processes' share).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/config/ConfigManager.h"
#include "game/flow/ControllerRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTableBuilder.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/Table.h"
#include "game/model/TilePile.h"
#include "game/model/TileSet.h"
#include "game/players/AIController.h"

namespace {

using okey::AIController;
using okey::GameManager;
using okey::Tile;
using Clock = std::chrono::steady_clock;

struct Face {
    Tile::EColor color;
    int number;
};
// Indicator yellow 7: the okey is yellow 8.
constexpr Face kIndicator{Tile::EColor::Yellow, 7};
constexpr Face kOkey{Tile::EColor::Yellow, 8};

// Turn ends are only counted, so one decision can be timed alone.
class CountingGameManager : public GameManager {
  public:
    int turnEnds = 0;

  protected:
    void EndTurnInternal(okey::PlayerControllerBase*, bool, RoundFinishType) override { ++turnEnds; }
};

// The table model and a game manager in a fresh scene, four computer players.
struct BenchTable {
    okey::TableModel model;
    GameManager* gm = nullptr;

    explicit BenchTable(bool countTurnEndsOnly) {
        engine::Engine::Get().Shutdown();
        engine::Time::Reset();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
        engine::Engine::Get().RegisterScene(0, "ai-bench", [this, countTurnEndsOnly](engine::Scene& scene) {
            okey::TableModelOptions options;
            options.paintArt = false;
            model = okey::BuildTableModel(scene, options);
            engine::SceneObject& o = scene.Create("GameManager");
            gm = countTurnEndsOnly ? &o.AddComponent<CountingGameManager>() : &o.AddComponent<GameManager>();
            gm->userSeatPlayedByComputer = true;
            model.Wire(*gm);
        });
        engine::Engine::Get().LoadScene(0);
        engine::Engine::Get().Tick();  // first frame: controllers bound, first round dealt
    }
    ~BenchTable() { engine::Engine::Get().Shutdown(); }

    AIController& AI(int seat) {
        return *dynamic_cast<AIController*>(model.seats[static_cast<size_t>(seat)]->OwningPlayer());
    }
    okey::Board& Rack(int seat) { return *model.seats[static_cast<size_t>(seat)]->Board(); }

    Tile* Take(Face f) {
        Tile* t = model.pile->DrawTile();
        t->SetTileProperties(f.color, Tile::EType::Number, f.number);
        return t;
    }
    // A fresh round set up by hand: seat 1 holds rack, seat 0 has discarded `discard` (if any).
    void SetUp(const std::vector<Face>& rack, const Face* discard) {
        // A round reset leaves the set objects of the last round alive (see the report); free them
        // here so that thousands of iterations do not pile them up under the tiles' parent.
        std::vector<engine::Transform*> children = model.tilesRoot->transform().children();
        for (engine::Transform* child : children)
            if (auto* set = child->gameObject()->GetComponent<okey::TileSet>()) {
                set->Clear();
                child->gameObject()->Destroy();
            }
        for (int i = 0; i < 4; ++i) {
            AI(i).PlayerReset();
            model.seats[static_cast<size_t>(i)]->Board()->BoardReset();
            model.seats[static_cast<size_t>(i)]->DropPile()->DropReset();
        }
        okey::SetManager::SetManagerReset();
        model.table->TableReset();
        model.pile->PileReset();
        gm->indicator = Take(kIndicator);
        for (const Face& f : rack) Rack(1).RegisterTile(Take(f), true);
        if (discard) model.seats[0]->DropPile()->AddTile(Take(*discard));
        while (model.pile->RemainingTileCount() > 40) model.pile->DrawTile()->gameObject()->SetActive(false);
        okey::SetManager::UpdatePuttableTiles();
        // One frame, so the set objects replaced while dealing are freed as they are in play.
        engine::Engine::Get().Tick();
    }
};

// n faces: `okeys` okeys, the rest drawn from the numbered tiles other than the okey's face.
std::vector<std::vector<Face>> RandomRacks(int racks, int n, int okeys) {
    std::vector<Face> pool;
    for (int c = 0; c < 4; ++c)
        for (int number = 1; number <= 13; ++number)
            for (int copy = 0; copy < 2; ++copy)
                if (!(static_cast<Tile::EColor>(c) == kOkey.color && number == kOkey.number))
                    pool.push_back({static_cast<Tile::EColor>(c), number});
    std::mt19937 gen(101);
    std::vector<std::vector<Face>> out;
    for (int r = 0; r < racks; ++r) {
        std::shuffle(pool.begin(), pool.end(), gen);
        std::vector<Face> rack(okeys, kOkey);
        rack.insert(rack.end(), pool.begin(), pool.begin() + (n - okeys));
        out.push_back(std::move(rack));
    }
    return out;
}

// Hardly any set forms: the okeys are tried against a rack of leftovers.
std::vector<Face> ScatteredRack(int n, int okeys) {
    using C = Tile::EColor;
    const std::vector<Face> faces = {
        {C::Black, 1},  {C::Black, 4},   {C::Black, 7},  {C::Black, 10},  {C::Black, 13},  {C::Blue, 2},
        {C::Blue, 5},   {C::Blue, 8},    {C::Blue, 11},  {C::Red, 3},     {C::Red, 9},     {C::Red, 12},
        {C::Yellow, 1}, {C::Yellow, 4},  {C::Yellow, 7}, {C::Yellow, 10}, {C::Yellow, 13}, {C::Black, 2},
        {C::Red, 5},    {C::Yellow, 11}, {C::Red, 7},    {C::Blue, 3}};
    std::vector<Face> rack(okeys, kOkey);
    rack.insert(rack.end(), faces.begin(), faces.begin() + (n - okeys));
    return rack;
}

// A discard that joins nothing in either rack kind (black 6 is absent from both).
constexpr Face kUselessDiscard{Tile::EColor::Black, 6};

template <typename Call>
void TimeDecision(benchmark::State& state, int rackTiles, const Face* discard, Call call) {
    engine::Log::SetLevel("warn");
    const int okeys = static_cast<int>(state.range(0));
    const bool scattered = state.range(1) != 0;
    const auto racks = scattered ? std::vector<std::vector<Face>>{ScatteredRack(rackTiles, okeys)}
                                 : RandomRacks(16, rackTiles, okeys);
    BenchTable table(true);
    std::vector<double> calls;
    size_t i = 0;
    for (auto _ : state) {
        table.SetUp(racks[i++ % racks.size()], discard);
        const auto t0 = Clock::now();
        call(table.AI(1));
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        calls.push_back(s * 1e3);
    }
    std::sort(calls.begin(), calls.end());
    state.counters["p99_ms"] = calls.empty() ? 0 : calls[calls.size() * 99 / 100];
    state.counters["max_ms"] = calls.empty() ? 0 : calls.back();
}

void BM_DrawTile(benchmark::State& state) {
    // 21 on the rack and the discard on trial make 22.
    TimeDecision(state, 21, &kUselessDiscard, [](AIController& ai) { ai.DrawTile(); });
}
BENCHMARK(BM_DrawTile)
    ->ArgNames({"okeys", "scattered"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_TryToOpen(benchmark::State& state) {
    TimeDecision(state, 22, nullptr, [](AIController& ai) { benchmark::DoNotOptimize(ai.TryToOpen()); });
}
BENCHMARK(BM_TryToOpen)
    ->ArgNames({"okeys", "scattered"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// CPU time of this thread, which leaves out the time the machine gave to other processes.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// The arrangement alone, to see which half of a decision costs what.
void BM_SortBoard(benchmark::State& state) {
    const auto kind =
        state.range(2) == 0 ? okey::SetManager::SortType::Serial : okey::SetManager::SortType::Double;
    TimeDecision(state, 22, nullptr, [kind](AIController& ai) {
        okey::SetManager::SortBoard(ai.PlayerSeat()->Board()->SetManagerKey(), kind);
    });
}
BENCHMARK(BM_SortBoard)
    ->ArgNames({"okeys", "scattered", "double"})
    ->ArgsProduct({{0, 1, 2}, {0}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_WholeGame(benchmark::State& state) {
    engine::Log::SetLevel("warn");
    std::vector<double> frames, cpuFrames;
    int rounds = 0;
    for (auto _ : state) {
        engine::Random::Seed(static_cast<uint64_t>(state.range(0)));
        BenchTable table(false);
        frames.clear();
        cpuFrames.clear();
        table.gm->onRoundSettled = [&rounds](const GameManager::RoundReport&) { ++rounds; };
        // Three rounds; the score table's Continue is pressed as soon as a round is settled.
        // The deal that Continue starts is counted in the frame after it, as if the button had
        // been pressed during that frame.
        double dealMs = 0, dealCpuMs = 0;
        int64_t games = 0;
        for (int frame = 0; frame < 200000; ++frame) {
            const auto t0 = Clock::now();
            const double c0 = ThreadCpuMs();
            engine::Engine::Get().Tick();
            frames.push_back(dealMs + std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            cpuFrames.push_back(dealCpuMs + ThreadCpuMs() - c0);
            dealMs = dealCpuMs = 0;
            if (!table.gm->IsRoundInProgress()) {
                const bool gameOver =
                    table.gm->Context().RoundCount() >= table.gm->Context().TotalRoundCount();
                if (gameOver && ++games >= state.range(1)) break;
                const auto d0 = Clock::now();
                const double dc0 = ThreadCpuMs();
                if (gameOver)
                    table.gm->Context().StartGame();  // Play again
                else
                    table.gm->Context().ContinueNextRound();
                dealMs = std::chrono::duration<double, std::milli>(Clock::now() - d0).count();
                dealCpuMs = ThreadCpuMs() - dc0;
            }
        }
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double f : frames) sum += f;
    state.counters["rounds"] = rounds;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["max_ms"] = sorted.empty() ? 0 : sorted.back();
    state.counters["p99_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
    std::sort(cpuFrames.begin(), cpuFrames.end());
    state.counters["cpu_max_ms"] = cpuFrames.empty() ? 0 : cpuFrames.back();
    state.counters["cpu_p99_ms"] = cpuFrames.empty() ? 0 : cpuFrames[cpuFrames.size() * 99 / 100];
    state.counters["mean_ms"] = frames.empty() ? 0 : sum / static_cast<double>(frames.size());
}
BENCHMARK(BM_WholeGame)
    ->ArgNames({"seed", "games"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({4, 10})  // a long session: ten games played again in the same scene
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
