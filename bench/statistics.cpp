// Cost of what the statistics screen does when it opens: reading the event log back (at its
// largest, two files of 1 MB each, as the log rotates) and turning the gold into the line's points;
// and of drawing a 20-point chart line on the CPU device.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/ImageRenderDevice.h"
#include "game/menu/StatisticsScreen.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/GameHistory.h"

namespace {

// A log of whole games (start, three rounds, the result and its game line) up to about bytes.
void WriteLog(const std::string& path, size_t bytes) {
    std::ofstream out(path);
    size_t written = 0;
    // The size is checked before each game, so the last one is written whole and the file ends at
    // or slightly past the requested size.
    for (int g = 0; written < bytes; ++g) {
        // Rooms cycle through 0 to 6: game 9 is in room 2. The gold starts at 1000 and grows by
        // one a game, so no two games in a file log the same amount.
        const std::string room = std::to_string(g % 7);
        const std::string lines =
            R"({"time":"2026-12-24T18:00:00Z","kind":"progression","status":"Start","prog1":"New game","prog2":"Room )" +
            room +
            R"(","prog3":"Type Normal"})"
            "\n" +
            R"({"time":"2026-12-24T18:00:00Z","kind":"design","name":"End of round: Room )" + room +
            R"(: Type Normal: Finish Finished"})"
            "\n" +
            R"({"time":"2026-12-24T18:00:00Z","kind":"design","name":"End of round: Room )" + room +
            R"(: Type Normal: Finish Okey"})"
            "\n" +
            R"({"time":"2026-12-24T18:00:00Z","kind":"design","name":"End of round: Room )" + room +
            R"(: Type Normal: Finish Regular"})"
            "\n" +
            R"({"time":"2026-12-24T18:00:00Z","kind":"progression","status":"Complete","prog1":"User won","prog2":"Room )" +
            room +
            R"(","prog3":"Type Normal"})"
            "\n" +
            R"({"time":"2026-12-24T18:00:00Z","kind":"game","room":)" + room +
            R"(,"type":"Normal","won":true,"finish":"Regular","rounds":3,"bet":100,"gold":)" +
            std::to_string(1000 + g) + "}\n";
        out << lines;
        written += lines.size();
    }
}

// Owns a temporary folder with both log files filled to the default size limit, and deletes it on
// destruction. The benchmark creates it before its loop, so writing the logs is not timed.
class FullLog {
  public:
    FullLog() {
        char tmpl[] = "/tmp/okey-bench-stats-XXXXXX";
        folder_ = mkdtemp(tmpl) ? tmpl : "";
        WriteLog(folder_ + "/" + okey::AnalyticsLog::kOlderFileName, okey::AnalyticsLog::kDefaultMaxBytes);
        WriteLog(folder_ + "/" + okey::AnalyticsLog::kFileName, okey::AnalyticsLog::kDefaultMaxBytes);
    }
    ~FullLog() {
        // The error code overload keeps a failed delete from throwing out of the destructor, which
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
};

void BM_ReadGameHistoryOfAFullLog(benchmark::State& state) {
    const FullLog log;
    size_t games = 0;
    for (auto _ : state) {
        const okey::GameHistory h = okey::ReadGameHistory(log.folder());
        games = h.goldAfterGames.size();
        benchmark::DoNotOptimize(h);
    }
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_ReadGameHistoryOfAFullLog)->Unit(benchmark::kMillisecond);

void BM_GoldLinePoints(benchmark::State& state) {
    std::vector<std::int64_t> gold;
    // The gold climbs in steps of 37 and drops back every nine games: 1000, 1037, up to 1296, then
    // 1000 again.
    for (int i = 0; i < okey::StatisticsController::kGoldGames; ++i) gold.push_back(1000 + 37 * (i % 9));
    // The axis is worked out again on every pass, so its cost is counted together with that of the
    // points.
    for (auto _ : state) benchmark::DoNotOptimize(okey::GoldLinePoints(gold, okey::GoldAxisFor(gold)));
}
BENCHMARK(BM_GoldLinePoints);

void BM_DrawChartLineOnTheCpuDevice(benchmark::State& state) {
    engine::ImageRenderDevice dev(1280, 720);
    for (auto _ : state) {
        // Nineteen segments join twenty points, each starting where the one before ended: (200,
        // 400) to (250, 430), then (250, 430) to (300, 460). The last ends at x = 1150, inside the
        // 1280-wide picture.
        for (int i = 0; i < 19; ++i)
            dev.DrawLine({200.0f + 50 * i, 400.0f + 30 * (i % 3)},
                         {250.0f + 50 * i, 400.0f + 30 * ((i + 1) % 3)}, 4.5f,
                         engine::Color{1, 0.8f, 0.2f, 1});
    }
}
BENCHMARK(BM_DrawChartLineOnTheCpuDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
