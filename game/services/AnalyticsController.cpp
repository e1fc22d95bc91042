/*
 * Turns the game's events into JSON objects and appends them to a log that is opened on the first
 * event. Each event has a "kind" and then its own fields, in the order they are set here.
 * SummarizeAnalytics reads these keys and words back, so a change to either needs the same change
 * there. Awake settles which instance is live, and Start then keeps or destroys the object.
 */
#include "game/services/AnalyticsController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "game/services/AnalyticsLog.h"

namespace okey {
namespace {

const char* ProgressionName(int status) {
    // "Start", "Complete" and "Fail" are the words the summary counts as games started, finished
    // and quit.
    switch (status) {
        case 1:
            return "Start";
        case 2:
            return "Complete";
        case 3:
            return "Fail";
        default:
            return "Undefined";
    }
}

const char* FlowName(int flow) {
    switch (flow) {
        case 1:
            return "Source";
        case 2:
            return "Sink";
        default:
            return "Undefined";
    }
}

// Whole amounts are written as integers, so summaries add them exactly.
nlohmann::ordered_json Number(float v) {
    // 250.0f becomes 250, while 0.5f stays a fraction. The bound keeps the cast within long long
    // and turns away infinities, which pass the first test; NaN fails that test and is returned as
    // it is.
    if (std::nearbyint(v) == v && std::fabs(v) < 9.0e15f) return static_cast<long long>(v);
    return v;
}

}  // namespace

AnalyticsController::AnalyticsController() = default;
AnalyticsController::~AnalyticsController() {
    FlowAnalytics::Unregister(this);
}

AnalyticsLog& AnalyticsController::Log() {
    if (!log_) log_ = std::make_unique<AnalyticsLog>(engine::Platform::PersistentDataPath());
    return *log_;
}

void AnalyticsController::SendDesignEvent(const std::string& name, float value) {
    nlohmann::ordered_json e;
    e["kind"] = "design";
    e["name"] = name;
    // The marker is compared exactly, so a real value of -1 is left out as well.
    if (value != -1.0f) e["value"] = Number(value);
    Log().Append(std::move(e));
}

void AnalyticsController::SendResourcesEvent(FlowType flow, const std::string& currency, float amount,
                                             const std::string& itemType, const std::string& id) {
    nlohmann::ordered_json e;
    e["kind"] = "resource";
    e["flow"] = FlowName(static_cast<int>(flow));
    e["currency"] = currency;
    e["amount"] = Number(amount);
    e["itemType"] = itemType;
    e["itemId"] = id;
    Log().Append(std::move(e));
}

void AnalyticsController::SendProgressionEvent(int progression, const std::string& prog1,
                                               const std::string& prog2, const std::string& prog3,
                                               int score) {
    nlohmann::ordered_json e;
    e["kind"] = "progression";
    e["status"] = ProgressionName(progression);
    e["prog1"] = prog1;
    // Three levels when the third is given (with the score unless -1), else two, else one.
    if (!prog3.empty()) {
        // Written even when empty, so that the third level never appears without the second.
        e["prog2"] = prog2;
        e["prog3"] = prog3;
        if (score != -1) e["score"] = score;
    } else if (!prog2.empty()) {
        e["prog2"] = prog2;
    }
    Log().Append(std::move(e));
}

void AnalyticsController::SendGameResult(int room, const std::string& gameType, bool won,
                                         const std::string& lastFinish, int rounds, long long bet,
                                         long long goldAfter) {
    // The summary counts this kind only in its event total; its wins and losses come from
    // progression events.
    nlohmann::ordered_json e;
    e["kind"] = "game";
    e["room"] = room;
    e["type"] = gameType;
    e["won"] = won;
    e["finish"] = lastFinish;
    e["rounds"] = rounds;
    e["bet"] = bet;
    if (goldAfter != -1) e["gold"] = goldAfter;
    Log().Append(std::move(e));
}

void AnalyticsController::Awake() {
    if (!instance) instance = this;
    // Only the live instance registers, so a duplicate doesn't take over the game flow's events
    // before Start destroys it.
    if (instance == this) FlowAnalytics::Register(this);  // the game flow's events
}

void AnalyticsController::Start() {
    if (instance == this)
        gameObject()->DontDestroyOnLoad();
    else
        gameObject()->Destroy();
    // A duplicate sends through the live instance, so its event goes to the live instance's log.
    if (AnalyticsController* live = instance ? instance : this) live->SendDesignEvent("Session_Start", -1.0f);
}

void AnalyticsController::OnDestroy() {
    if (instance == this) instance = nullptr;
    FlowAnalytics::Unregister(this);
}

}  // namespace okey
