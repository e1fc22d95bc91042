// Cost of the automatic arrangement on full racks. The serial arrangement with two okeys is the
// worst case: every okey tries 52 faces, each with a whole runs-and-groups arrangement.
#include "game/sorter/Sorter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using okey::Sorter;
using Color = Sorter::EColor;

struct Face {
    int number;
    Color color;
};

constexpr Face kOkeyFace{6, Color::Red};

// A rack of 22: `okeys` okey tiles plus the given faces (jokers are not needed here: they read as a
// plain tile). The okeys go first so the other tiles are the same for 0, 1 and 2 okeys.
std::vector<Sorter::TileData> MakeRack(const std::vector<Face>& faces, int okeys) {
    std::vector<Sorter::TileData> rack;
    for (int i = 0; i < okeys; ++i) rack.emplace_back(nullptr, kOkeyFace.number, kOkeyFace.color, true, i);
    for (const Face& f : faces) {
        if (rack.size() == 22) break;
        rack.emplace_back(nullptr, f.number, f.color, false, static_cast<int>(rack.size()));
    }
    return rack;
}

// Hardly any set forms, so the okeys are tried against twenty leftovers.
std::vector<Face> ScatteredFaces() {
    return {{1, Color::Black},   {4, Color::Black},  {7, Color::Black},  {10, Color::Black},
            {13, Color::Black},  {2, Color::Blue},   {5, Color::Blue},   {8, Color::Blue},
            {11, Color::Blue},   {3, Color::Red},    {9, Color::Red},    {12, Color::Red},
            {1, Color::Yellow},  {4, Color::Yellow}, {7, Color::Yellow}, {10, Color::Yellow},
            {13, Color::Yellow}, {2, Color::Black},  {5, Color::Red},    {11, Color::Yellow},
            {8, Color::Yellow},  {3, Color::Blue}};
}

// Seeded random racks drawn from the 104 numbered tiles, okey faces excluded.
std::vector<std::vector<Face>> RandomFaces(int count) {
    std::vector<Face> stock;
    for (int c = 0; c < 4; ++c)
        for (int n = 1; n <= 13; ++n)
            for (int copy = 0; copy < 2; ++copy)
                if (!(n == kOkeyFace.number && static_cast<Color>(c) == kOkeyFace.color))
                    stock.push_back({n, static_cast<Color>(c)});
    std::mt19937 engine(101);
    std::vector<std::vector<Face>> racks;
    for (int r = 0; r < count; ++r) {
        std::shuffle(stock.begin(), stock.end(), engine);
        racks.emplace_back(stock.begin(), stock.begin() + 22);
    }
    return racks;
}

template <class Arrange>
void RunRacks(benchmark::State& state, const std::vector<std::vector<Face>>& faces, int okeys,
              Arrange arrange) {
    std::vector<std::vector<Sorter::TileData>> racks;
    for (const auto& f : faces) racks.push_back(MakeRack(f, okeys));
    std::vector<Sorter::TileData> records;
    Sorter::TileList list;
    std::size_t next = 0;
    for (auto _ : state) {
        // Fresh records each call: the arrangement rewrites the okeys' faces.
        records = racks[next];
        next = (next + 1) % racks.size();
        list.clear();
        for (auto& record : records) list.push_back(&record);
        Sorter::SortResult result = arrange(list);
        benchmark::DoNotOptimize(result.sets.data());
    }
}

void BM_SortSerialScattered(benchmark::State& state) {
    RunRacks(state, {ScatteredFaces()}, static_cast<int>(state.range(0)),
             [](const Sorter::TileList& list) { return Sorter::sortSerial(list); });
}
BENCHMARK(BM_SortSerialScattered)->ArgName("okeys")->Arg(0)->Arg(1)->Arg(2);

void BM_SortSerialRandom(benchmark::State& state) {
    RunRacks(state, RandomFaces(64), static_cast<int>(state.range(0)),
             [](const Sorter::TileList& list) { return Sorter::sortSerial(list); });
}
BENCHMARK(BM_SortSerialRandom)->ArgName("okeys")->Arg(0)->Arg(1)->Arg(2);

void BM_SortDoubleRandom(benchmark::State& state) {
    RunRacks(state, RandomFaces(64), static_cast<int>(state.range(0)),
             [](const Sorter::TileList& list) { return Sorter::sortDouble(list); });
}
BENCHMARK(BM_SortDoubleRandom)->ArgName("okeys")->Arg(0)->Arg(2);

}  // namespace
