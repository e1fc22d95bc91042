#pragma once
// The advert service. The table asks it for an interstitial at round and game ends. Until the
// advert SDK layer exists no instance is created, so Instance() is none and the callers skip the
// request; an instance placed in a scene registers itself and takes the requests.
#include <functional>

#include "engine/core/Component.h"

namespace okey {

class AdController : public engine::Component {
  public:
    // The live advert service, or none (adverts unavailable).
    static AdController* Instance() { return instance; }

    // Maybe shows an interstitial; callback (may be empty) runs when the game may go on. This
    // service shows nothing yet and calls nothing.
    virtual void ShowInterstitial(int possibility, std::function<void()> callback);

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline AdController* instance = nullptr;
};

}  // namespace okey
