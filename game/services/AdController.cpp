/*
 * Keeps an advert source supplied with requests and turns its events into callbacks for the game.
 * Init starts the source with the build settings and the profile's consent flags, and a successful
 * start requests the first interstitial and rewarded video. A show call stores its callbacks for
 * the source's later events to run, and a dismissal also requests the replacement. Two waiting
 * flags, raised by the load calls and lowered by ready or fail events, keep Init from asking
 * twice. Unless a caller has set a source, Awake must run before Init, which does nothing without
 * one.
 */
#include "game/services/AdController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/HouseAds.h"

namespace okey {

AdController::AdController() = default;
AdController::~AdController() {
    FlowAdverts::Unregister(this);
}

void AdController::SetProvider(std::unique_ptr<AdProvider> provider) {
    provider_ = std::move(provider);
    if (provider_) provider_->SetListener(this);
}

void AdController::SetConsentProvider(std::unique_ptr<ConsentProvider> consent) {
    consent_ = std::move(consent);
}

void AdController::Awake() {
    if (instance && instance != this) {
        gameObject()->Destroy();
        return;
    }
    instance = this;
    FlowAdverts::Register(this);  // the game flow's interstitials
    gameObject()->DontDestroyOnLoad();
    if (!provider_) SetProvider(std::make_unique<HouseAdProvider>(*this));
    if (!consent_) consent_ = std::make_unique<HouseConsentProvider>();
}

void AdController::OnDestroy() {
    // The check keeps a duplicate's destruction from clearing the live instance.
    if (instance == this) instance = nullptr;
    FlowAdverts::Unregister(this);
    if (provider_) provider_->SetListener(nullptr);
}

void AdController::Init(bool askConsent) {
    if (!provider_) return;
    if (askConsent && !consentChecked_) {
        consentChecked_ = true;
        CheckConsent();
    }
    if (_firstTime) {
        InitializeAds();
        _firstTime = false;
        return;
    }
    InterCallback = nullptr;
    // Reached when the first start failed or is still running: a failed one is tried again, while
    // _starting makes InitializeAds ignore the call during a running one.
    if (!_isInitialized) {
        InitializeAds();
        return;
    }
    if (!_requestWaitingInter && !provider_->IsInterstitialReady()) LoadInter();
    if (!_requestWaitingRewarded && !provider_->IsRewardedReady()) {
        LoadRewarded();
        return;
    }
    // A video loaded earlier sends no new ready event, so buttons that have just subscribed learn
    // of it here.
    if (provider_->IsRewardedReady()) EnableButtons.Invoke();
}

void AdController::CheckConsent() {
    if (!consent_) return;
    // An error at either step leaves the stored answer as it was.
    consent_->RequestInfoUpdate([this](const std::string& error) {
        if (!error.empty()) return;
        consent_->LoadAndShowFormIfRequired(
            [this](const std::string& formError) { OnConsentInfoUpdated(formError); });
    });
}

void AdController::OnConsentInfoUpdated(const std::string& error) {
    if (!error.empty() || !consent_) return;
    // Read by the next start of the advert source, that is, the next run of the app.
    if (ProfileOwner* store = ProfileOwner::Inst())
        store->PlayerData().GoogleAdConsent = consent_->CanRequestAds();
}

void AdController::InitializeAds() {
    if (!provider_ || _isInitialized || _starting) return;
    const PlayerSaveData* profile = ProfileOwner::Inst() ? &ProfileOwner::Inst()->PlayerData() : nullptr;
    const BuildSettings& settings = BuildSettings::Current();
    config.appId = settings.Get("adAppId", "");
    config.interstitialZoneId = settings.Get("adInterstitialZoneId", "");
    config.rewardedZoneId = settings.Get("adRewardedZoneId", "");
    // Without a profile both flags become "0", so the source starts with requests refused.
    config.userConsent = profile && profile->ShowPersonalizedAds ? "1" : "0";
    config.canRequestAds = profile && profile->GoogleAdConsent ? "1" : "0";
    canRequestAds_ = config.canRequestAds == "1";
    // Raised before the call because done may run inside Start; raised afterwards, it would stay
    // true after an immediate failure and block every later attempt.
    _starting = true;
    provider_->Start(config, [this](bool success, const std::string& error) {
        _starting = false;
        if (!success) {
            engine::Log::Warn("adverts: the advert source did not start: {}", error);
            return;
        }
        provider_->SetListener(this);
        provider_->SetCanRequestAds(canRequestAds_);
        _isInitialized = true;
        LoadInter();
        LoadRewarded();
    });
}

void AdController::LoadInter() {
    if (!provider_) return;
    // Set first, since a source may answer within the load call; the other order would leave the
    // flag up and Init would stop requesting.
    _requestWaitingInter = true;
    provider_->LoadInterstitial();
}

void AdController::LoadRewarded() {
    if (!provider_) return;
    _requestWaitingRewarded = true;
    provider_->LoadRewarded();
}

void AdController::ShowInterstitial(int possibility, std::function<void()> callback) {
    const bool ready = provider_ && provider_->IsInterstitialReady();
    // The draw r in [0, 100) decides only when the outcome is open: possibility >= 100 always
    // shows, and without a loaded card nothing shows whatever r is. The draw comes from the chance
    // generator, never the game's, so whether an advert is asked for changes no later deal.
    bool show = ready && possibility >= 99;
    // Equality counts as a hit: possibility 30 shows for draws 0 to 30, 31 of 100. From 99 up no
    // draw could miss, so none is made, and a negative value never shows.
    if (ready && possibility >= 0 && possibility < 99)
        show = possibility >= engine::ChanceRandom::Range(0, 100);
    if (show) {
        InterCallback = std::move(callback);
        provider_->ShowInterstitial();
    } else if (callback) {
        // With nothing to show, the callback runs before this method returns, so the game goes on
        // at once.
        callback();
    }
}

void AdController::ShowRewarded(Callback callback, Callback closedCallback) {
    if (!provider_ || !provider_->IsRewardedReady()) return;
    RewardedWatched = std::move(callback);
    RewardedClosed = std::move(closedCallback);
    provider_->ShowRewarded();
}

bool AdController::IsRewardedLoaded() const {
    return provider_ && provider_->IsRewardedReady();
}

void AdController::OnInterstitialReady() {
    _requestWaitingInter = false;
}

void AdController::OnInterstitialFail(const std::string& error) {
    // No retry happens here; lowering the flag lets the next Init request again.
    _requestWaitingInter = false;
    engine::Log::Warn("adverts: no interstitial: {}", error);
}

void AdController::OnInterstitialDismiss() {
    LoadInter();
    // Moved out before it runs, so a callback that shows another interstitial can store its own
    // without this method erasing it. The explicit null is needed because a moved-from
    // std::function has an unspecified value.
    if (Callback cb = std::move(InterCallback)) {
        InterCallback = nullptr;
        cb();
    }
}

void AdController::OnVideoReady() {
    _requestWaitingRewarded = false;
    EnableButtons.Invoke();
}

void AdController::OnVideoFail(const std::string& error) {
    _requestWaitingRewarded = false;
    engine::Log::Warn("adverts: no rewarded video: {}", error);
}

void AdController::OnVideoComplete() {
    // Completion has to arrive before dismissal, which clears this callback.
    if (RewardedWatched) RewardedWatched();
}

void AdController::OnVideoDismiss() {
    DisableButtons.Invoke();
    if (RewardedClosed) RewardedClosed();
    // A video pays once: a later completion of another video must not reach this one's callback.
    RewardedWatched = nullptr;
    RewardedClosed = nullptr;
    // Comes last: a ready event raised inside the load enables the buttons, and DisableButtons
    // must not follow it.
    LoadRewarded();
}

void AdController::OnApplicationPause(bool paused) {
    if (!provider_ || !_isInitialized) return;
    if (paused) {
        provider_->OnPause();
        provider_->OnStop();
    } else {
        provider_->OnStart();
        provider_->OnResume();
    }
}

void AdController::OnApplicationQuit() {
    if (provider_) provider_->OnDestroy();
}

}  // namespace okey
