// The advert service over a recording source and over the house adverts: interstitials, rewarded
// clips and the watch-and-earn buttons, consent, start failures and the app lifecycle.
#include <filesystem>
#include <fstream>

#include "ServicesFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/GameDynamics.h"
#include "game/services/AdButton.h"
#include "game/services/AdController.h"
#include "game/services/AdRewardController.h"
#include "game/services/HouseAds.h"

namespace okey::servicestest {
namespace {

// An advert source whose loads end only when the test says so.
class FakeAds : public AdProvider {
  public:
    // The callback runs before Start returns, so a test can check the outcome straight after Init.
    // A failed attempt still adds to starts, but leaves started false.
    void Start(const AdStartConfig& c, std::function<void(bool, const std::string&)> done) override {
        ++starts;
        config = c;
        if (startSucceeds) started = true;
        done(startSucceeds, startSucceeds ? "" : "no network");
    }
    void SetListener(AdListener* l) override { listener = l; }
    void SetCanRequestAds(bool a) override { allowed = a; }
    bool IsStarted() const override { return started; }
    // Only counts the request. Neither interReady nor the listener is touched, so the load stays
    // pending until a test sets the flag or calls the controller's handler itself.
    void LoadInterstitial() override { ++interLoads; }
    bool IsInterstitialReady() const override { return interReady; }
    // Showing uses up the ready advert, which lets a test tell from interReady whether the
    // controller really showed one. The closing is not reported: the test must call
    // OnInterstitialDismiss.
    void ShowInterstitial() override {
        ++interShows;
        interReady = false;
    }
    void LoadRewarded() override { ++rewardedLoads; }
    bool IsRewardedReady() const override { return rewardedReady; }
    void ShowRewarded() override {
        ++rewardedShows;
        rewardedReady = false;
    }
    // Each call appends its word and a space, so one string comparison checks both which calls
    // arrived and in what order.
    void OnPause() override { lifecycle += "pause "; }
    void OnStop() override { lifecycle += "stop "; }
    void OnStart() override { lifecycle += "start "; }
    void OnResume() override { lifecycle += "resume "; }

    AdListener* listener = nullptr;
    AdStartConfig config;
    bool startSucceeds = true, started = false, allowed = false, interReady = false, rewardedReady = false;
    int starts = 0, interLoads = 0, interShows = 0, rewardedLoads = 0, rewardedShows = 0;
    std::string lifecycle;
};

// A consent source whose form stays open until the test answers it.
class FakeConsent : public ConsentProvider {
  public:
    void RequestInfoUpdate(std::function<void(const std::string&)> done) override { done(""); }
    // Keeps the callback instead of running it. A test sets answer first and then calls form, as
    // the controller reads the decision once the form reports back.
    void LoadAndShowFormIfRequired(std::function<void(const std::string&)> done) override {
        form = std::move(done);
    }
    bool CanRequestAds() const override { return answer; }
    std::function<void(const std::string&)> form;
    bool answer = true;
};

class AdsTest : public ServicesTest {
  protected:
    // A null argument leaves the controller with its own house provider or house consent.
    // Replacements go in here, before the test calls Init, because Init already starts the source
    // and asks for consent.
    AdController& AddAds(std::unique_ptr<AdProvider> provider = nullptr,
                         std::unique_ptr<ConsentProvider> consent = nullptr) {
        auto& ads = Scene().Create("AdController").AddComponent<AdController>();
        if (provider) ads.SetProvider(std::move(provider));
        if (consent) ads.SetConsentProvider(std::move(consent));
        return ads;
    }
    // The cast result is dereferenced unchecked, so call this only where the test passed a FakeAds
    // to AddAds, and House only where it passed no provider.
    FakeAds& Fake(AdController& ads) { return *dynamic_cast<FakeAds*>(ads.Provider()); }
    HouseAdProvider& House(AdController& ads) { return *dynamic_cast<HouseAdProvider*>(ads.Provider()); }
    // Looks the card up anew on each call and gives null once its object has left the scene. After
    // a close that takes a Tick, so keep no pointer across one.
    static InterstitialCard* Card() {
        engine::SceneObject* o = Scene().Find("HouseCard");
        return o ? o->GetComponent<InterstitialCard>() : nullptr;
    }
    static RewardedClip* Clip() {
        engine::SceneObject* o = Scene().Find("HouseClip");
        return o ? o->GetComponent<RewardedClip>() : nullptr;
    }
    // An inventory file in the data folder, named by an absolute path.
    std::string WriteInventory(const std::string& text) {
        const std::string path = dataDir + "/inventory.json";
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the path is returned.
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(AdsTest, InterstitialWithNothingLoadedCallsBackAtOnceAndDrawsNothing) {
    // Not started, a missing inventory, a broken one, one without cards: each leaves nothing to show.
    for (const std::string inventory : {"", "missing", "{not json", R"({"cards": [], "clips": []})"}) {
        SCOPED_TRACE(inventory);
        // The controller of the previous pass has to be gone before the next is added, since a
        // second one would remove itself. The Tick completes the destruction.
        if (AdController* old = AdController::Instance()) {
            old->gameObject()->Destroy();
            Tick();
        }
        AdController& ads = AddAds(nullptr, std::make_unique<FakeConsent>());
        // The empty entry stands for a source that was never started: Init is skipped and the
        // inventory is left as it was.
        if (!inventory.empty()) {
            House(ads).SetInventoryResource(inventory == "missing" ? dataDir + "/none.json"
                                                                   : WriteInventory(inventory));
            ads.Init();
            Tick(2);
            EXPECT_FALSE(ads.RequestWaitingInter());  // the failed load cleared its flag
        }
        // Taken just before the call, to show that an interstitial with nothing to show leaves the
        // game's random stream where it was.
        const uint64_t draws = engine::Random::DrawCount();
        int called = 0;
        ads.ShowInterstitial(100, [&] { ++called; });
        EXPECT_EQ(called, 1);
        EXPECT_EQ(Card(), nullptr);
        EXPECT_EQ(engine::Random::DrawCount(), draws);
    }
}

TEST_F(AdsTest, HouseCardClosesAfterItsButtonAppearsThenTheNextIsRequested) {
    // The fake consent keeps its form unanswered, so no dialog gets in the way, and the house
    // adverts load all the same.
    AdController& ads = AddAds(nullptr, std::make_unique<FakeConsent>());
    ads.Init();
    Tick(2);
    ASSERT_TRUE(House(ads).IsInterstitialReady());
    int called = 0;
    ads.ShowInterstitial(100, [&] { ++called; });
    Tick();
    InterstitialCard* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->CloseShown());
    card->Close();  // no button yet: nothing happens
    // The button is still missing after 2.5 s and there after 3.1 s. The callback count also
    // proves that the early Close above was ignored.
    Seconds(2.5f);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(card->CloseShown());
    Seconds(0.6f);
    ASSERT_TRUE(card->CloseShown());
    card->closeButton->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(called, 1);
    // Closing requests the next card within the same call, so the flag is up before any frame
    // passes. Two frames later the load is done, the flag is down and the old card has left the
    // scene.
    EXPECT_TRUE(ads.RequestWaitingInter());
    Tick(2);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(House(ads).IsInterstitialReady());
    EXPECT_FALSE(ads.RequestWaitingInter());
}

TEST_F(AdsTest, AutoplayClosesTheCardAsSoonAsItsButtonAppears) {
    // Has to be set before Init, which is where the house consent would open its dialog.
    LaunchOptions::SetAutoplay(true);
    AdController& ads = AddAds();  // the house consent does not ask in autoplay
    ads.Init();
    Tick(2);
    int called = 0;
    ads.ShowInterstitial(100, [&] { ++called; });
    // The checks at 2.9 s and 3.1 s bracket the moment the button appears; the card closes then
    // without a click.
    Seconds(2.9f);
    EXPECT_EQ(called, 0);
    Seconds(0.2f);
    EXPECT_EQ(called, 1);
    Tick();
    EXPECT_EQ(Card(), nullptr);
}

TEST_F(AdsTest, PossibilityBelowCertaintyDrawsOnceAndDecides) {
    AdController& ads = AddAds(std::make_unique<FakeAds>(), std::make_unique<FakeConsent>());
    ads.Init();
    FakeAds& fake = Fake(ads);
    int shown = 0, wentOn = 0;
    for (int i = 0; i < 200; ++i) {
        // Set by hand on each pass, because the fake's loads never finish and a show clears the
        // flag.
        fake.interReady = true;
        const uint64_t draws = engine::ChanceRandom::DrawCount();
        const uint64_t gameDraws = engine::Random::DrawCount();
        ads.ShowInterstitial(30, [&] { ++wentOn; });
        // One draw per call, whether or not the card is then shown.
        EXPECT_EQ(engine::ChanceRandom::DrawCount(), draws + 1);
        EXPECT_EQ(engine::Random::DrawCount(), gameDraws);  // the game's stream is untouched
        if (!fake.interReady) {
            ++shown;
            // Stands in for the player closing the card. It runs the waiting callback, so wentOn
            // also grows on the passes that showed one.
            ads.OnInterstitialDismiss();
        }
    }
    // About 31 in 100 show: possibility 30 >= r for r in 0..30.
    EXPECT_GT(shown, 30);
    // 31 in 100 over 200 passes gives about 62 shows, so the limits of 30 and 100 leave wide room
    // for chance.
    EXPECT_LT(shown, 100);
    EXPECT_EQ(wentOn, 200);  // at once, or when the card was closed
    EXPECT_EQ(fake.interShows, shown);
}

// Two buttons share one reward controller over the house clips. The tests follow a clip from
// loading through watching to the gold, the pop-up, the next amount and the analytics events.
class WatchEarnTest : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        AddAnalytics();
        ads = &AddAds(nullptr, std::make_unique<FakeConsent>());
        engine::SceneObject& canvas = Canvas();
        auto& o = Scene().Create("AdRewardController");
        reward = &o.AddComponent<AdRewardController>();
        first = &BuildWatchEarnButton(Scene(), canvas, {0, 0}, {300, 70}, reward);
        second = &BuildWatchEarnButton(Scene(), canvas, {0, -100}, {300, 70}, reward);
        // Collects the amounts the service would show as pop-ups, in order, so a test can compare
        // them with what was paid.
        ServiceHooks::ShowGoldReceived = [this](std::int64_t g) { popUps.push_back(g); };
        // A fixed starting amount, set before the first frame, makes the first label and the first
        // payment predictable.
        Profile().WatchAdReward = 150;
    }
    // Also a check in itself: each call expects both buttons to agree and the first button to show
    // exactly one of its two texts.
    bool Usable() {
        const bool a = reward->AdButtons[0]->interactable(), b = reward->AdButtons[1]->interactable();
        EXPECT_EQ(a, b);
        EXPECT_EQ(first->InteractableText->activeSelf(), a);
        EXPECT_EQ(first->DisabledText->activeSelf(), !a);
        return a;
    }
    std::string Label() { return first->InteractableText->GetComponent<engine::Text>()->text(); }

    AdController* ads = nullptr;
    AdRewardController* reward = nullptr;
    AdButton *first = nullptr, *second = nullptr;
    std::vector<std::int64_t> popUps;
};

TEST_F(WatchEarnTest, ButtonsWaitForAClipAndAnEarlyCloseKeepsTheGold) {
    EXPECT_FALSE(Usable());
    Tick(3);  // Start: Init; one frame later the clip is loaded
    ASSERT_TRUE(Usable());
    EXPECT_EQ(Label(), "Watch and earn 150");
    const std::int64_t gold = Profile().CurrentGold;
    reward->AdButtons[0]->Click();
    Tick();
    ASSERT_NE(Clip(), nullptr);
    // Five seconds is well short of the full clip, which the payment test lets run for 12.1 s.
    // Closing now must therefore pay nothing.
    Seconds(5);
    Clip()->Close();
    EXPECT_EQ(Profile().CurrentGold, gold);
    EXPECT_TRUE(popUps.empty());
    // The buttons go dead in the same call as the close, with no frame between, while the next
    // clip is already requested.
    EXPECT_FALSE(Usable());
    EXPECT_TRUE(ads->RequestWaitingRewarded());
    reward->WatchEarn();  // nothing is ready: a press does nothing
    Tick();
    EXPECT_EQ(Clip(), nullptr);
    Tick();
    EXPECT_TRUE(Usable());
    // Only a paid clip draws a new amount, so the offer stays at 150.
    EXPECT_EQ(Profile().WatchAdReward, 150);
}

TEST_F(WatchEarnTest, WithAdvertsDeclinedTheButtonsSayVideosAreOffNotLoading) {
    const auto disabledLabel = [this] { return first->DisabledText->GetComponent<engine::Text>()->text(); };
    EXPECT_EQ(disabledLabel(), "Video loading...");
    // Must be stored before the first frames, in which Init runs. The fake consent would allow
    // adverts, but its form is never answered, so the stored refusal stands.
    Profile().GoogleAdConsent = false;  // declined in an earlier run
    Tick(3);
    EXPECT_TRUE(ads->AdvertsRefused());
    EXPECT_FALSE(Usable());
    EXPECT_EQ(disabledLabel(), "Videos are off");
}

TEST_F(WatchEarnTest, TwoWatchedClipsPayTheAmountsShownAndDrawTheNextAtTheCurrentLevel) {
    Tick(3);
    const std::int64_t gold = Profile().CurrentGold, earned = Profile().TotalGoldEarned;
    std::vector<std::int64_t> shown;
    // The first clip pays the fixed 150 and draws the next amount at level 1, from 100 to 240. The
    // second pays that amount, although the level is now 20, and draws from 290 to 620.
    for (int level : {1, 20}) {
        Profile().Level = level;
        ASSERT_TRUE(Usable());
        shown.push_back(Profile().WatchAdReward);
        EXPECT_EQ(Label(), "Watch and earn " + std::to_string(shown.back()));
        reward->WatchEarn();
        // Long enough for the clip to run out, pay and leave the scene without a call to Close.
        Seconds(12.1f);
        EXPECT_EQ(Clip(), nullptr);
        // The next amount lies in the level's range: 10 x [level + 9, 2 level + 22].
        EXPECT_GE(Profile().WatchAdReward, 10 * (level + 9));
        EXPECT_LE(Profile().WatchAdReward, 10 * (2 * level + 22));
        // Gives the next clip time to load, as the following pass starts by expecting usable
        // buttons.
        Tick(2);
    }
    EXPECT_EQ(popUps, shown);
    EXPECT_EQ(Profile().CurrentGold, gold + shown[0] + shown[1]);
    EXPECT_EQ(Profile().TotalGoldEarned, earned + shown[0] + shown[1]);
    int rewards = 0;
    std::vector<std::int64_t> amounts;
    // Each clip must log one design event and one resource event. The fields are checked on every
    // resource event, so one from another source would fail the test.
    for (const auto& e : Events()) {
        if (e["kind"] == "design" && e["name"] == "Ads:Watch_Reward") ++rewards;
        if (e["kind"] == "resource") {
            EXPECT_EQ(e["flow"], "Source");
            EXPECT_EQ(e["currency"], "Gold");
            EXPECT_EQ(e["itemType"], "Ads");
            EXPECT_EQ(e["itemId"], "Watch_Earn");
            amounts.push_back(e["amount"].get<std::int64_t>());
        }
    }
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(amounts, shown);
}

TEST_F(AdsTest, DeclinedConsentKeepsThisRunAndTheNextRunCannotRequest) {
    Profile().GoogleAdConsent = true;
    auto consent = std::make_unique<FakeConsent>();
    // Taken before the move, because the controller owns the consent source afterwards. The
    // pointer is valid only until that controller is destroyed below.
    FakeConsent* form = consent.get();
    AdController& ads = AddAds(std::make_unique<FakeAds>(), std::move(consent));
    ads.Init();
    EXPECT_EQ(ads.config.canRequestAds, "1");
    EXPECT_TRUE(Fake(ads).allowed);
    ASSERT_TRUE(form->form);
    // The answer changes before the callback runs, as the callback makes the controller read it
    // and store it in the profile.
    form->answer = false;
    form->form("");
    EXPECT_FALSE(Profile().GoogleAdConsent);
    EXPECT_TRUE(Fake(ads).allowed);  // this run keeps its setting

    // The next run.
    ads.gameObject()->Destroy();
    Tick();
    // This consent source says yes and its form stays open, so the "0" below can only come from
    // the refusal stored in the profile.
    AdController& next = AddAds(std::make_unique<FakeAds>(), std::make_unique<FakeConsent>());
    next.Init();
    EXPECT_EQ(next.config.canRequestAds, "0");
    EXPECT_FALSE(Fake(next).allowed);
}

TEST_F(AdsTest, HouseConsentDialogStoresTheAnswerAndAsksOnlyOnce) {
    Profile().GoogleAdConsent = true;
    AdController& ads = AddAds(std::make_unique<FakeAds>());
    ads.Init();
    // The dialog is already there when Init returns; after the click it needs one Tick to
    // disappear.
    engine::SceneObject* dialog = Scene().Find("ConsentDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->FindChild("Decline")->GetComponent<engine::Button>()->Click();
    Tick();
    EXPECT_EQ(Scene().Find("ConsentDialog"), nullptr);
    EXPECT_FALSE(Profile().GoogleAdConsent);

    // A new object holds no answer of its own, so the refusal it reports was read back from
    // storage. It calls back at once and opens no dialog.
    HouseConsentProvider again;
    bool done = false;
    again.RequestInfoUpdate([](const std::string&) {});
    again.LoadAndShowFormIfRequired([&](const std::string& e) { done = e.empty(); });
    EXPECT_TRUE(done);
    EXPECT_FALSE(again.CanRequestAds());
    EXPECT_EQ(Scene().Find("ConsentDialog"), nullptr);
}

TEST_F(AdsTest, ADamagedConsentFileAsksAgainAndIsReplacedOnlyByTheAnswer) {
    const std::string path = dataDir + "/" + HouseConsentProvider::kFileName;
    // In turn: a wrong type for each field, a number in place of a boolean, an array at the top
    // level, JSON cut off midway and an empty file.
    const std::vector<std::string> damaged = {
        R"({"answered":"yes","canRequestAds":true})",
        R"({"answered":true,"canRequestAds":"no"})",
        R"({"answered":1,"canRequestAds":false})",
        "[true,false]",
        "{\"answered\":tr",
        "",
    };
    for (const std::string& text : damaged) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        // A new provider for each text, so no answer can carry over from the one before.
        HouseConsentProvider consent;
        consent.RequestInfoUpdate([](const std::string&) {});
        EXPECT_FALSE(consent.Answered()) << text;
    }
    std::filesystem::remove(path);
    // A folder under the file's name cannot be read as a file. Reading must count as unanswered
    // and must leave the folder in place.
    std::filesystem::create_directory(path);
    HouseConsentProvider consent;
    consent.RequestInfoUpdate([](const std::string&) {});
    EXPECT_FALSE(consent.Answered()) << "a folder in the file's place";
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // The folder has to go first, or Answer could not write its file under that name. The second
    // provider then proves that the answer reached the disk.
    std::filesystem::remove(path);

    consent.Answer(false);
    HouseConsentProvider next;
    next.RequestInfoUpdate([](const std::string&) {});
    EXPECT_TRUE(next.Answered());
    EXPECT_FALSE(next.CanRequestAds());
}

TEST_F(AdsTest, FailedStartIsRetriedByTheNextInit) {
    auto provider = std::make_unique<FakeAds>();
    provider->startSucceeds = false;
    AdController& ads = AddAds(std::move(provider), std::make_unique<FakeConsent>());
    ads.Init();
    EXPECT_FALSE(ads.IsInitialized());
    // Loads are requested only after a successful start, so the failed one leaves the count at
    // zero.
    EXPECT_EQ(Fake(ads).interLoads, 0);
    Fake(ads).startSucceeds = true;
    ads.Init();
    EXPECT_EQ(Fake(ads).starts, 2);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(Fake(ads).interLoads, 1);
    EXPECT_EQ(Fake(ads).rewardedLoads, 1);
    // Loads pending: a further Init requests nothing more.
    ads.Init();
    EXPECT_EQ(Fake(ads).interLoads, 1);
    EXPECT_EQ(Fake(ads).rewardedLoads, 1);
    // A failed load clears the flag, so the next Init asks again.
    ads.OnVideoFail("no fill");
    ads.Init();
    EXPECT_EQ(Fake(ads).rewardedLoads, 2);
}

TEST_F(AdsTest, LifecycleReachesTheSourceOnlyOnceStarted) {
    AdController& ads = AddAds(std::make_unique<FakeAds>(), std::make_unique<FakeConsent>());
    // Sent before Init, so the source has not started and the call is dropped, not kept for later.
    ads.OnApplicationPause(true);
    EXPECT_EQ(Fake(ads).lifecycle, "");
    ads.Init();
    ads.OnApplicationPause(true);
    ads.OnApplicationPause(false);
    // Pausing sends pause and then stop; returning sends start and then resume.
    EXPECT_EQ(Fake(ads).lifecycle, "pause stop start resume ");
}

TEST_F(AdsTest, ADuplicateServiceRemovesItself) {
    AdController& first = AddAds(std::make_unique<FakeAds>(), std::make_unique<FakeConsent>());
    engine::SceneObject& dup = Scene().Create("Second");
    // The first controller stays the instance. The later one takes its whole scene object with it,
    // and that is complete after one Tick.
    dup.AddComponent<AdController>();
    Tick();
    EXPECT_EQ(AdController::Instance(), &first);
    EXPECT_EQ(Scene().Find("Second"), nullptr);
}

}  // namespace
}  // namespace okey::servicestest
