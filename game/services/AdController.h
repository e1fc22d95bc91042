#pragma once
// The advert service: starts the advert and consent sources, keeps one interstitial and one
// rewarded video requested at a time, shows them and reports their ends. The first instance is
// Instance() and lives across scene loads; a later one destroys its own object. Without a source
// set by the caller it uses the house adverts (HouseAds.h). Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/flow/FlowServices.h"
#include "game/model/MulticastDelegate.h"
#include "game/services/AdProvider.h"

namespace okey {

class AdController : public engine::Component, public AdListener, public FlowAdverts {
  public:
    using Callback = std::function<void()>;

    AdController();
    ~AdController() override;

    // The live advert service, or none (adverts unavailable).
    static AdController* Instance() { return instance; }

    // Replaces the sources (before the first Init).
    void SetProvider(std::unique_ptr<AdProvider> provider);
    void SetConsentProvider(std::unique_ptr<ConsentProvider> consent);
    AdProvider* Provider() const { return provider_.get(); }

    // First call: the consent check, then the start of the advert source. Later calls top up what
    // is loaded. askConsent false (the table entered without the menu) starts the source on the
    // stored answer and leaves the question to the next call that may ask, so a dealt table is
    // never covered by the dialog.
    void Init(bool askConsent = true);
    // Maybe shows an interstitial; callback (may be empty) runs when the game may go on.
    void ShowInterstitial(int possibility, std::function<void()> callback) override;
    // Shows a rewarded video if one is loaded; otherwise neither callback runs.
    void ShowRewarded(Callback callback, Callback closedCallback);
    bool IsRewardedLoaded() const;
    void LoadInter();
    void LoadRewarded();

    // Advert source events.
    void OnInterstitialReady() override;
    void OnInterstitialFail(const std::string& error) override;
    void OnInterstitialShow() override {}
    void OnInterstitialClick() override {}
    void OnInterstitialDismiss() override;
    void OnVideoReady() override;
    void OnVideoFail(const std::string& error) override;
    void OnVideoShow() override {}
    void OnVideoClick() override {}
    void OnVideoDismiss() override;
    void OnVideoComplete() override;
    // The consent form was answered (or failed): error is empty on success.
    void OnConsentInfoUpdated(const std::string& error);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The configuration the advert source was last started with.
    AdStartConfig config;
    Callback RewardedWatched, RewardedClosed, InterCallback;
    // Rewarded-video buttons should become usable / unusable.
    MulticastDelegate<> EnableButtons, DisableButtons;

    bool IsInitialized() const { return _isInitialized; }
    // The advert source started with requests not allowed (the player declined adverts): no video
    // will load in this run.
    bool AdvertsRefused() const { return _isInitialized && !canRequestAds_; }
    bool RequestWaitingInter() const { return _requestWaitingInter; }
    bool RequestWaitingRewarded() const { return _requestWaitingRewarded; }

  private:
    void CheckConsent();
    void InitializeAds();

    static inline AdController* instance = nullptr;
    std::unique_ptr<AdProvider> provider_;
    std::unique_ptr<ConsentProvider> consent_;
    bool _firstTime = true;
    bool consentChecked_ = false;
    bool _isInitialized = false;
    bool _requestWaitingInter = false;
    bool _requestWaitingRewarded = false;
    bool _starting = false;
    bool canRequestAds_ = false;
};

}  // namespace okey
