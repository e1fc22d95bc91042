// okey101-tool time [URL]: asks the internet time the way the gift does (NetworkHelper, the
// 2-second timeout on a frame loop running in real time) and prints what the callback received:
//   {"status":1,"utc":"2026-12-23T09:32:40Z"}
// A failure prints its status with the 1970 date it is passed. The exit code is 0 whatever the
// status; 2 for bad arguments.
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

    bool answered = false;
    nlohmann::json out;
    helper.InternetTimeWith([&](int status, okey::DateTime date) {
        answered = true;
        out["status"] = status;
        out["utc"] = NetworkHelper::FormatUtc(date);
    });
    // A frame loop on the real clock: the timeout is a delayed call of the helper, so every
    // request ends within a little more than two seconds.
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!answered) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = Clock::now();
        engine.Tick(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    engine.Shutdown();
    engine::HttpClient::AbortAndJoinAll();
    std::cout << out.dump() << "\n";
    return 0;
}

tool::Register reg{"time", "[URL]   the internet time as the hourly gift reads it", RunTime};

}  // namespace
