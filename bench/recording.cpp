// What a recording costs: writing one frame (its line flushed to the file) with the usual handful
// of pointer moves, and reading back an hour of play (216 000 frames at 60 per second).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/platform/InputEvents.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/InputRecording.h"

namespace {

std::string TempFile(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_RecordFrameWithTwoMoves(benchmark::State& state) {
    const std::string path = TempFile("okey-bench-record.jsonl");
    engine::InputRecorder recorder;
    std::string error;
    if (!recorder.Open(path, {{"format", "bench"}}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int64_t frame = 0;
    engine::InputEvent move;
    for (auto _ : state) {
        ++frame;
        // The moves are delivered between BeginFrame and EndFrame so that they belong to this
        // frame; they go through the static InputEvents, not to the recorder itself.
        recorder.BeginFrame(frame);
        for (int i = 0; i < 2; ++i) {
            // x changes with every frame and wraps at 1280: frame 1281 gives 1.5. The two moves
            // differ in y, 0 and 100.
            move.pos = {static_cast<float>(frame % 1280) + 0.5f, static_cast<float>(i * 100)};
            engine::InputEvents::Deliver(move);
        }
        recorder.EndFrame(frame, 1.0f / 60.0f, 1.0f / 60.0f);
    }
    recorder.Close();
    std::filesystem::remove(path);
}
BENCHMARK(BM_RecordFrameWithTwoMoves);

void BM_ReadAnHourOfPlay(benchmark::State& state) {
    std::ostringstream text;
    text << R"({"format":"bench","version":1,"screen":[1280,720]})"
         << "\n";
    // Every fourth frame gets a move line ahead of its own frame line, so the text holds 54000
    // moves and, with the header, 270001 lines. Frame 724 has its move at y = 4.
    for (int f = 1; f <= 216000; ++f) {
        if (f % 4 == 0) text << R"({"f":)" << f << R"(,"e":"move","x":640.5,"y":)" << f % 720 << "}\n";
        text << R"({"f":)" << f << R"(,"dt":0.01666666753590107,"udt":0.01666666753590107})"
             << "\n";
    }
    const std::string all = text.str();
    for (auto _ : state) {
        // Parsing uses up the stream, so each pass needs a fresh one; filling it is part of the
        // measured time.
        std::istringstream in(all);
        std::string error;
        auto rec = engine::InputRecording::Parse(in, "bench", error);
        benchmark::DoNotOptimize(rec);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(all.size()));
}
BENCHMARK(BM_ReadAnHourOfPlay)->Unit(benchmark::kMillisecond);

}  // namespace
