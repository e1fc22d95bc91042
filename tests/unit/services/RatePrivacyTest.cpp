// The review prompt's conditions and buttons, and the privacy screen of a new profile.
#include <algorithm>

#include "ServicesFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/PrivacyController.h"
#include "game/services/RateUs.h"

namespace okey::servicestest {
namespace {

// Plays the rate prompt and the privacy screen in small scenes, then reads the outcome from the
// shown objects, the profile, the run flags and the event log. The rate pop-up is built once in
// SetUp, while each menu entry makes its own controller. NewRun replaces the DataContainer but
// keeps the profile, which separates flags that last one run from those that last for good. URL
// openers are replaced, so pressing a link starts no browser.
class RateUsTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        AddAnalytics();
        engine::Platform::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        canvas = &Canvas();
        popUp = &BuildRateUsPopUp(Scene(), *canvas);
        auto& g = Scene().Create("GoogleRateUs").AddComponent<GoogleRateUs>();
        g.rateUs = popUp;
    }
    // The menu's first frame.
    void EnterMenu() {
        // The controller goes after two frames, but the pop-up was built apart from it, so tests
        // can still inspect and click it afterwards.
        auto& o = Scene().Create("RateUsController");
        o.AddComponent<RateUsController>();
        Tick(2);
        o.Destroy();
    }
    // A new run of the app: fresh run flags.
    void NewRun() {
        // The explicit reset destroys the old container before the new one is built; assignment
        // alone would build the new one first. Flags set earlier are lost, so callers set
        // HasWonPreviousGame again.
        data.reset();
        data = std::make_unique<DataContainer>();
        data->Register();
    }
    // Counts over the whole log file, across runs and menu entries, unless the test removes the
    // file in between.
    int Shows() {
        int n = 0;
        for (const std::string& name : DesignNames()) n += name == "RateUs:Show";
        return n;
    }
    engine::SceneObject* canvas = nullptr;
    RateUs* popUp = nullptr;
    std::vector<std::string> opened;
};

TEST_F(RateUsTest, AskedOnlyAtLevelFiveAfterAWinAndOncePerRun) {
    const struct {
        int level;
        bool won;
        // Level 12 shows that five is a minimum and not the one level that asks; 4 with a win and
        // 5 with a loss each miss one condition.
        int shows;
    } cases[] = {{5, true, 1}, {4, true, 0}, {5, false, 0}, {12, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.won ? " won" : " lost"));
        NewRun();
        // Starts the count at zero for each case. This relies on the analytics service opening the
        // path anew when it writes.
        std::filesystem::remove(dataDir + "/analytics.jsonl");
        Profile().Level = c.level;
        data->HasWonPreviousGame = c.won;
        EnterMenu();
        EXPECT_EQ(Shows(), c.shows);
        EXPECT_EQ(popUp->Shown(), c.shows == 1);
        EXPECT_EQ(data->HasSeenRateUsRecently, c.shows == 1);
        // All cases share one pop-up, so it is closed before the next. RateLater is then cleared
        // so that the second entry is held back by HasSeenRateUsRecently alone.
        if (popUp->Shown()) popUp->RemindLater();
        data->RateLater = false;
        EnterMenu();  // the same run: not again
        EXPECT_EQ(Shows(), c.shows);
    }
}

TEST_F(RateUsTest, LaterEndsThisRunAndRateEndsForGood) {
    Profile().Level = 5;
    data->HasWonPreviousGame = true;
    EnterMenu();
    ASSERT_TRUE(popUp->Shown());
    popUp->RateUsPopUp->FindChild("Later")->GetComponent<engine::Button>()->Click();
    Tick();
    EXPECT_FALSE(popUp->Shown());
    EXPECT_TRUE(data->RateLater);
    EXPECT_FALSE(Profile().HasRated);

    // A new run forgets Later; Rate opens the store page and stops every later prompt.
    NewRun();
    data->HasWonPreviousGame = true;
    EnterMenu();
    ASSERT_TRUE(popUp->Shown());
    popUp->RateUsPopUp->FindChild("Rate")->GetComponent<engine::Button>()->Click();
    Tick();
    EXPECT_TRUE(Profile().HasRated);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], BuildSettings::Current().Get("storePageUrl", "?"));
    NewRun();
    data->HasWonPreviousGame = true;
    EnterMenu();
    EXPECT_FALSE(popUp->Shown());
    // The log covers all three runs: the first shows the prompt and gets Later, the second shows
    // it and gets Yes, the third shows nothing. That makes two shows and one of each answer.
    const std::vector<std::string> names = DesignNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "RateUs:Show"), 2);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Rate:Later"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Rate:Yes"), 1);
}

class PrivacyTest : public ServicesTest {
  protected:
    PrivacyController& EnterMenu(engine::SceneObject& canvas) {
        auto& c = Scene().Create("PrivacyController").AddComponent<PrivacyController>();
        // The screen builder and its parent are set before Tick, because the controller's first
        // frame uses them. The controller is not destroyed, so the returned reference stays good
        // for the test.
        c._privacyScreen = BuildPrivacyScreen;
        c._privacyParent = &canvas;
        Tick();
        return c;
    }
};

TEST_F(PrivacyTest, ANewProfileSeesTheScreenAcceptingPlaysAndItNeverShowsAgain) {
    AddAnalytics();
    int plays = 0;
    ServiceHooks::OnPlayPressed = [&] { ++plays; };
    engine::SceneObject& canvas = Canvas();
    PrivacyController& first = EnterMenu(canvas);
    ASSERT_NE(first.shownScreen, nullptr);
    auto* handler = first.shownScreen->GetComponent<PrivacyScreenHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->_playButtons->activeSelf());
    // The policy link shows the address too (a desktop without a browser opens nothing).
    engine::Platform::SetUrlOpener([](const std::string&) { return false; });
    ASSERT_NE(handler->_policyAddressText, nullptr);
    // Checked as hidden first, so the later check proves that pressing the link revealed it.
    EXPECT_FALSE(handler->_policyAddressText->gameObject()->activeSelf());
    handler->OnPolicyWebsite();
    engine::Platform::SetUrlOpener(nullptr);
    EXPECT_TRUE(handler->_policyAddressText->gameObject()->activeSelf());
    EXPECT_NE(handler->_policyAddressText->text().find(BuildSettings::Current().Get("privacyPolicyUrl", "?")),
              std::string::npos);
    handler->_playButton->Click();
    handler->_playButton->Click();  // the button is spent
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(Profile().PrivacyPolicyDecided);
    EXPECT_TRUE(data->DisableNewGameButtonForFirstGame);
    // Comparing the whole list also proves that the second click logged no second acceptance.
    EXPECT_EQ(DesignNames(),
              (std::vector<std::string>{"Session_Start", "PrivacyPolicy:Show", "PrivacyPolicy:Accepted"}));

    // The answer is on the device: a fresh store loads it, and the next menu shows nothing.
    ProfileOwner::Inst()->Load();
    EXPECT_TRUE(Profile().PrivacyPolicyDecided);
    EXPECT_EQ(EnterMenu(canvas).shownScreen, nullptr);
}

}  // namespace
}  // namespace okey::servicestest
