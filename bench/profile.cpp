// Cost of storing the profile: encoding, decoding, and a full atomic save (temporary file, fsync,
// rename, folder fsync) into a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/profile/DataConverter.h"
#include "game/profile/PlayerSaveData.h"
#include "game/profile/ProfileStore.h"

namespace {

// Builds the one profile that all three benchmarks store, with names whose non-ASCII letters take
// two bytes each in UTF-8 and a gold amount too large for 32 bits.
okey::PlayerSaveData Sample() {
    okey::PlayerSaveData p;
    p.userId = "g-7f3a9c21";
    p.PlayerName = "Çağrı Şükrü";
    p.MascotID = "bear";
    p.GiftSenderName = "Özge";
    p.Level = 42;
    p.CurrentGold = 123456789012;
    p.GiftTime = {638448219301234567, okey::DateTime::DateTimeKind::Utc};
    p.CompleteDeckConditions();
    return p;
}

void BM_ObjectToByteArray(benchmark::State& state) {
    const okey::PlayerSaveData p = Sample();
    for (auto _ : state) benchmark::DoNotOptimize(okey::DataConverter::ObjectToByteArray(p));
}
BENCHMARK(BM_ObjectToByteArray);

void BM_ByteArrayToObject(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed; the buffer's size also gives the
    // throughput below.
    const auto bytes = okey::DataConverter::ObjectToByteArray(Sample());
    for (auto _ : state)
        benchmark::DoNotOptimize(okey::DataConverter::ByteArrayToObject<okey::PlayerSaveData>(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ByteArrayToObject);

void BM_Save(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "okey-bench-XXXXXX").string();
    // mkdtemp creates the folder and overwrites the six X's in place, so from here on tmpl holds
    // the real path. On failure the benchmark is skipped before a store is opened on a folder that
    // doesn't exist.
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    okey::ProfileStore store(tmpl, std::nullopt, "");
    const okey::PlayerSaveData p = Sample();
    for (auto _ : state) store.Save(p);
    std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

}  // namespace
