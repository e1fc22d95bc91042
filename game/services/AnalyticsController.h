#pragma once
// The analytics service: design, resource and progression events of the game, written to the
// local event log (AnalyticsLog, analytics.jsonl in the data folder). The first instance becomes
// Instance() and is kept across scene loads; a later one destroys its own object. On its first
// frame every instance, the duplicates too, sends "Session_Start".
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/flow/FlowServices.h"

namespace okey {

class AnalyticsLog;

class AnalyticsController : public engine::Component, public FlowAnalytics {
  public:
    // Progression statuses (the game flow's, FlowServices.h).
    using ProgressionStatus = FlowAnalytics::ProgressionStatus;
    // Resource flow types: gold coming in, gold going out.
    enum class FlowType : int { Undefined = 0, Source = 1, Sink = 2 };

    AnalyticsController();
    ~AnalyticsController() override;

    // The same flow types under the name the menu's callers use.
    using ResourceFlow = FlowType;
    // The live analytics service, or none (analytics unavailable).
    static AnalyticsController* Instance() { return instance; }

    // A design event; value -1 means an event without a value.
    void SendDesignEvent(const std::string& name, float value) override;
    // A resource event: amount of currency flowing in (a source) or out (a sink) for an item of an
    // item type.
    virtual void SendResourcesEvent(FlowType flow, const std::string& currency, float amount,
                                    const std::string& itemType, const std::string& id);
    // A progression event with up to three levels; score -1 means no score.
    void SendProgressionEvent(int progression, const std::string& prog1, const std::string& prog2,
                              const std::string& prog3, int score) override;

    // The end of a game as one line of its own (kind "game"): room, game type, whether the user won,
    // how the last round ended, the rounds, the bet and the user's gold after the game (left out
    // when unknown, -1). The statistics screen draws its gold line from these.
    virtual void SendGameResult(int room, const std::string& gameType, bool won,
                                const std::string& lastFinish, int rounds, long long bet,
                                long long goldAfter);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    AnalyticsLog& Log();

    static inline AnalyticsController* instance = nullptr;
    std::unique_ptr<AnalyticsLog> log_;
};

}  // namespace okey
