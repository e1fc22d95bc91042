// The tile model's hot paths: re-detecting a full rack's sets, recomputing the puttable faces of
// a busy table (with every tile's flag refresh), and one motion step of a tile.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTableBuilder.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/model/Board.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/Table.h"
#include "game/model/Tile.h"
#include "game/model/TilePile.h"

namespace {
// Counts calls to the replaced operator new below, from whichever thread makes them, hence the
// atomic. BM_TileAnimateStep reads it before and after a step and keeps the difference.
std::atomic<long> g_allocations{0};
}  // namespace

// Not inlined, so the compiler does not pair a caller's new with this free() and warn.
__attribute__((noinline)) void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would look like exhausted memory here, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form has to release with free() too, because the memory came from malloc in the
// operator new above.
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace okey;

class User : public PlayerControllerBase {
  public:
    User() { isPlayerControlled = true; }
};

// A built table with a game manager carrying the references, the indicator drawn.
struct Bench {
    TableModel model;
    GameManager* gm = nullptr;

    Bench() {
        engine::Log::SetLevel("warn");
        engine::Engine& e = engine::Engine::Get();
        // The engine is a single shared instance, so a Bench starts by shutting it down and ends
        // the same way. Two of them must not be alive at once.
        e.Shutdown();
        engine::Time::SetVirtual(true);
        e.RegisterScene(0, "bench", [](engine::Scene&) {});
        e.LoadScene(0);
        engine::Scene& s = *e.ActiveScene();
        TableModelOptions options;
        options.paintArt = false;
        model = BuildTableModel(s, options);
        gm = &s.Create("GameManager").AddComponent<GameManager>();
        gm->SetEnabled(false);
        model.Wire(*gm);
        model.seats[0]->SetOwningPlayer(&s.Create("User").AddComponent<User>());
        // Seeding comes before the reset and the draw, so random choices made there repeat from
        // one run to the next.
        engine::Random::Seed(1);
        model.pile->PileReset();
        gm->indicator = model.pile->DrawTile();
    }
    ~Bench() { engine::Engine::Get().Shutdown(); }

    // The first unused tile of a face.
    Tile* Take(Tile::EColor c, int n, std::vector<Tile*>& used) {
        for (Tile* t : model.pile->Tiles()) {
            // `used` belongs to the caller and grows with each tile handed out, so asking twice
            // for one face gives two different tiles. The indicator is never handed out, and null
            // means that no tile of the face is left.
            if (t == gm->indicator || std::find(used.begin(), used.end(), t) != used.end()) continue;
            if (t->Type() == Tile::EType::Number && t->StoredColor() == c && t->StoredNumber() == n) {
                used.push_back(t);
                t->gameObject()->SetActive(true);
                return t;
            }
        }
        return nullptr;
    }
};

void BM_UpdateSetsFullRack(benchmark::State& state) {
    Bench b;
    Board& rack = *b.model.seats[0]->Board();
    // 22 tiles in six stretches: runs, a group, pairs and leftovers, over both rows.
    engine::Random::Seed(3);
    for (int i = 0; i < 22; ++i) rack.RegisterTile(b.model.pile->DrawTile(), false);
    rack.Sort(SetManager::SortType::Serial);
    int n = 0;
    for (auto _ : state) {
        SetManager::UpdateSets(rack.SetManagerKey());
        // Replaced sets pile up between ticks, so they are freed every 256th pass. Ticking more
        // often would pause and resume the timer more often, which has a cost of its own.
        if (++n % 256 == 0) {
            state.PauseTiming();
            engine::Engine::Get().Tick();  // frees the replaced set objects
            state.ResumeTiming();
        }
    }
    state.counters["sets"] = static_cast<double>(rack.GetSets().size());
}
BENCHMARK(BM_UpdateSetsFullRack);

void BM_UpdatePuttableTilesBusyTable(benchmark::State& state) {
    Bench b;
    std::vector<Tile*> used;
    Board& rack = *b.model.seats[0]->Board();
    // Lays one hand on the emptied rack and opens it. `used` lives outside the lambda, so later
    // hands cannot pick a tile that is already on the table.
    auto open = [&](std::vector<std::pair<Tile::EColor, int>> faces) {
        rack.BoardReset();
        int slot = 0;
        for (auto [c, n] : faces)
            if (Tile* t = b.Take(c, n, used))
                rack.RegisterTile(t, rack.GetSlotWorldPosition2DFromIndex(1, slot++), false);
        rack.Refresh();
        // The same lambda serves runs, groups and pairs, so both ways of opening are tried on
        // every hand.
        SetManager::OpenSerial(rack.SetManagerKey());
        SetManager::OpenDouble(rack.SetManagerKey());
    };
    using C = Tile::EColor;
    // Sixteen sets: runs of each colour, groups and pairs.
    for (C c : {C::Black, C::Blue, C::Red, C::Yellow}) {
        // Two runs in each of four colours make 8 sets; the three groups, three yellow pairs and
        // two further pairs below bring them to 16. No face appears in two hands.
        open({{c, 1}, {c, 2}, {c, 3}, {c, 4}});
        open({{c, 6}, {c, 7}, {c, 8}});
    }
    for (int n : {10, 11, 12}) open({{C::Black, n}, {C::Blue, n}, {C::Red, n}});
    for (int n : {5, 9, 13}) open({{C::Yellow, n}, {C::Yellow, n}});
    open({{C::Red, 5}, {C::Red, 5}});
    open({{C::Blue, 5}, {C::Blue, 5}});
    for (auto _ : state) b.model.table->UpdatePuttableTiles();
    state.counters["faces"] = static_cast<double>(b.model.table->PuttableTiles().size());
}
BENCHMARK(BM_UpdatePuttableTilesBusyTable);

void BM_TileAnimateStep(benchmark::State& state) {
    Bench b;
    Tile* t = b.model.pile->DrawTile();
    int arrivals = 0;
    t->NotifyOnAnimEnd += Tile::DNotifyOnAnimEnd([&](Tile*) { ++arrivals; });
    t->OnDragBegin(t->transform()->position().xy() + engine::Vec2{0.1f, 0.2f});
    t->OnDragEnd({0, 0});
    bool left = false;
    long allocations = 0;
    long steps = 0;
    for (auto _ : state) {
        // A tile that has arrived gets a new target on the other side, first x = -4, then 4, so
        // the loop keeps timing a moving tile.
        if (!t->Animating()) {
            left = !left;
            t->PositionCorrection({left ? -4.0f : 4.0f, 1.0f}, 0.0f, 0.6f);
        }
        // The readings enclose Animate alone, which keeps allocations made by PositionCorrection
        // out of the figure. Relaxed order is enough for a plain count.
        const long before = g_allocations.load(std::memory_order_relaxed);
        t->Animate(1.0f / 60.0f);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++steps;
    }
    state.counters["allocs_per_step"] =
        steps ? static_cast<double>(allocations) / static_cast<double>(steps) : 0;
    // A total over the whole run, so it grows with the number of iterations, unlike the average
    // above.
    state.counters["arrivals"] = arrivals;
}
BENCHMARK(BM_TileAnimateStep);

}  // namespace
