// okey101-tool time [URL]: asks the internet time the way the gift does (NetworkHelper, the
// 2-second timeout on a frame loop running in real time) and prints what the callback received:
//   {"status":1,"utc":"2026-12-23T09:32:40Z"}
// A failure prints its status with the 1970 date it is passed. The exit code is 0 whatever the
// status; 2 for bad arguments.
//
// Under node (the web build of the tool) the request is the JavaScript fetch, whose answer comes
// from node's event loop: the frame loop then runs as node's timer callbacks, handing the event
// loop back between frames, and the program ends from the callback that prints the answer.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/tool/ToolCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/HttpClient.h"
#include "game/services/NetworkHelper.h"

namespace {

using Brova::Scripts::Common::NetworkHelper;

int RunTime(const std::vector<std::string>& args) {
    if (args.size() > 1) return tool::BadInput("time takes at most one address");
    if (!args.empty() && args[0].rfind("http://", 0) != 0 && args[0].rfind("https://", 0) != 0)
        return tool::BadInput("the address must start with http:// or https://");

    engine::Engine& engine = engine::Engine::Get();
    engine.RegisterScene(0, "time", [](engine::Scene&) {});
    engine.LoadScene(0);
    engine::Time::SetVirtual(false);
    NetworkHelper& helper = engine.ActiveScene()->Create("NetworkHelper").AddComponent<NetworkHelper>();
    if (!args.empty()) helper.SetAddress(args[0]);

    struct Run {
        engine::Engine* engine = nullptr;
        bool answered = false;
        nlohmann::json out;
        std::chrono::steady_clock::time_point last;
        // A frame on the real clock: the timeout is a delayed call of the helper, so every request
        // ends within a little more than two seconds.
        void Tick() {
            const auto now = std::chrono::steady_clock::now();
            engine->Tick(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        void Print() {
            engine->Shutdown();
            engine::HttpClient::AbortAndJoinAll();
            std::cout << out.dump() << "\n" << std::flush;
        }
    };
    static Run run;
    run.engine = &engine;
    run.last = std::chrono::steady_clock::now();
    helper.InternetTimeWith([](int status, okey::DateTime date) {
        run.answered = true;
        run.out["status"] = status;
        run.out["utc"] = NetworkHelper::FormatUtc(date);
    });
#ifdef __EMSCRIPTEN__
    // 200 frames a second at most, each a timer callback of node's; main does not return.
    emscripten_set_main_loop(
        [] {
            run.Tick();
            if (!run.answered) return;
            emscripten_cancel_main_loop();
            run.Print();
            emscripten_force_exit(0);
        },
        200, 1);
    return 0;  // not reached
#else
    while (!run.answered) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        run.Tick();
    }
    run.Print();
    return 0;
#endif
}

tool::Register reg{"time", "[URL]   the internet time as the hourly gift reads it", RunTime};

}  // namespace
