#pragma once
// What the advert service needs from an advert source and a consent source. AdController speaks
// only to these; HouseAds.h has the sources that really run here (our own cards and clips, our
// own consent dialog), and tests use recording ones.
#include <functional>
#include <string>

namespace okey {

// The start-up configuration of an advert source.
struct AdStartConfig {
    std::string appId, interstitialZoneId, rewardedZoneId;
    std::string userConsent;    // "1": adverts may be personalised, else "0"
    std::string canRequestAds;  // "1": adverts may be requested, else "0"
};

// Events of an advert source; every one arrives on the main thread.
class AdListener {
  public:
    virtual ~AdListener() = default;
    virtual void OnInterstitialReady() = 0;
    virtual void OnInterstitialFail(const std::string& error) = 0;
    virtual void OnInterstitialShow() = 0;
    virtual void OnInterstitialClick() = 0;
    virtual void OnInterstitialDismiss() = 0;
    virtual void OnVideoReady() = 0;
    virtual void OnVideoFail(const std::string& error) = 0;
    virtual void OnVideoShow() = 0;
    virtual void OnVideoClick() = 0;
    virtual void OnVideoDismiss() = 0;
    virtual void OnVideoComplete() = 0;
};

class AdProvider {
  public:
    virtual ~AdProvider() = default;
    // Starts the source; done(success, error text) is called once.
    virtual void Start(const AdStartConfig& config, std::function<void(bool, const std::string&)> done) = 0;
    virtual void SetListener(AdListener* listener) = 0;
    virtual void SetCanRequestAds(bool allowed) = 0;
    virtual bool IsStarted() const = 0;
    // Each load ends with exactly one ready or fail event.
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadRewarded() = 0;
    virtual bool IsRewardedReady() const = 0;
    virtual void ShowRewarded() = 0;
    // The app's lifecycle.
    virtual void OnPause() {}
    virtual void OnStop() {}
    virtual void OnStart() {}
    virtual void OnResume() {}
    virtual void OnDestroy() {}
};

class ConsentProvider {
  public:
    virtual ~ConsentProvider() = default;
    // done(error): empty when the information was updated.
    virtual void RequestInfoUpdate(std::function<void(const std::string&)> done) = 0;
    // Shows the consent form when the user must answer it; done(error) once it is dismissed (at
    // once when no form is needed).
    virtual void LoadAndShowFormIfRequired(std::function<void(const std::string&)> done) = 0;
    virtual bool CanRequestAds() const = 0;
};

}  // namespace okey
