#pragma once
// What the game flow asks of the process-wide services: an interstitial advert between rounds and
// games, and the analytics events of a game. The services layer, above, provides both: the live
// advert and analytics controllers register themselves here while they are the process's instance,
// so the flow includes nothing of the services. With no provider nothing is shown or logged.
#include <functional>
#include <string>

namespace okey {

class FlowAdverts {
  public:
    // Maybe shows an interstitial (possibility 0-100); callback (may be empty) runs when the game may
    // go on.
    virtual void ShowInterstitial(int possibility, std::function<void()> callback) = 0;

    // The live provider, or none.
    static FlowAdverts* Current() { return current; }
    static void Register(FlowAdverts* provider) { current = provider; }
    static void Unregister(FlowAdverts* provider) {
        if (current == provider) current = nullptr;
    }

  protected:
    ~FlowAdverts() = default;

  private:
    static inline FlowAdverts* current = nullptr;
};

class FlowAnalytics {
  public:
    // Progression statuses (the analytics service's values).
    enum class ProgressionStatus : int { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

    // A design event; value -1 means an event without a value.
    virtual void SendDesignEvent(const std::string& name, float value) = 0;
    // A progression event with up to three levels; score -1 means no score.
    virtual void SendProgressionEvent(int progression, const std::string& prog1, const std::string& prog2,
                                      const std::string& prog3, int score) = 0;

    // The live provider, or none.
    static FlowAnalytics* Current() { return current; }
    static void Register(FlowAnalytics* provider) { current = provider; }
    static void Unregister(FlowAnalytics* provider) {
        if (current == provider) current = nullptr;
    }

  protected:
    ~FlowAnalytics() = default;

  private:
    static inline FlowAnalytics* current = nullptr;
};

}  // namespace okey
