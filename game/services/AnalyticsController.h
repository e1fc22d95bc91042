#pragma once
// The analytics service: design and progression events of the game. Until the analytics SDK layer
// exists no instance is created, so Instance() is none and callers skip their events; an instance
// placed in a scene registers itself and receives them (it sends nothing yet).
#include <string>

#include "engine/core/Component.h"

namespace okey {

class AnalyticsController : public engine::Component {
  public:
    // Progression statuses.
    enum class ProgressionStatus : int { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

    // Resource flows: gold coming in (a source) or going out (a sink).
    enum class ResourceFlow : int { Undefined = 0, Source = 1, Sink = 2 };
    // The live analytics service, or none (analytics unavailable).
    static AnalyticsController* Instance() { return instance; }

    // A design event; value -1 means an event without a value.
    virtual void SendDesignEvent(const std::string& name, float value);
    // A resource event: amount of currency flowing in or out for an item of an item type.
    virtual void SendResourcesEvent(ResourceFlow flow, const std::string& currency, float amount,
                                    const std::string& itemType, const std::string& id);
    // A progression event with up to three levels; score -1 means no score.
    virtual void SendProgressionEvent(int progression, const std::string& prog1, const std::string& prog2,
                                      const std::string& prog3, int score);

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline AnalyticsController* instance = nullptr;
};

}  // namespace okey
