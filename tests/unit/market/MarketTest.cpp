// The deck market built into a test scene: the listing, buying (exact gold, too little gold, gold
// that changed before the confirmation), selecting back and forth, and the asset's fallbacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/MarketController.h"
#include "game/menu/MarketObject.h"
#include "game/menu/MarketScreen.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/ProfileOwner.h"
#include "game/profile/ProfileStore.h"
#include "game/services/AnalyticsController.h"
#include "unit/common/ShotSupport.h"
#include "unit/profile/TestSupport.h"

namespace {

using okey::MarketController;
using okey::MarketObject;
using okey::PlayerSaveData;

// Keeps the events sent to it as plain strings in arrival order, so a test can compare whole lists
// and notice an extra, absent or reordered event.
class RecordingAnalytics : public okey::AnalyticsController {
  public:
    // The session event every analytics service sends on its first frame is not the market's.
    void SendDesignEvent(const std::string& name, float) override {
        // Dropping this event keeps the exact list comparisons, and the check that nothing was
        // sent, about deck purchases and selections.
        if (name != "Session_Start") design.push_back(name);
    }
    void SendResourcesEvent(ResourceFlow flow, const std::string& currency, float amount,
                            const std::string& type, const std::string& id) override {
        // The flow is written as its enum number and the amount is cut to a whole number, so a
        // 5000 gold purchase of deck 2 reads "2 Gold 5000 Deck Deck_2".
        resources.push_back(std::to_string(static_cast<int>(flow)) + " " + currency + " " +
                            std::to_string(static_cast<int>(amount)) + " " + type + " " + id);
    }
    std::vector<std::string> design, resources;
};

// What a deck's widgets show on screen, as read by StateOf; it is not taken from the profile,
// which the tests check separately.
enum class State { ForSale, Owned, Active };

// SetUp prepares the process-wide engine settings but builds no scene. A test first fills a
// profile and passes it to Open; Profile, Deck, Click and the other scene helpers work only after
// that.
class MarketTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Get().Shutdown();
        engine::Time::Reset();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
        engine::Screen::SetSize(1280, 720);
        // The same directory that Open saves to and Stored reads from, so the scene's profile
        // owner and the test look at the same saved profile.
        engine::Platform::SetPersistentDataPath(dir.path());
        engine::Platform::SetSystemLanguage("en-US");
        okey::LocalizationManager::Reset();
        okey::BuildSettings::Reload();
    }
    void TearDown() override {
        // The scene holds callbacks that capture this fixture, so it is shut down here, while the
        // fixture's members still exist.
        engine::Engine::Get().Shutdown();
        okey::LocalizationManager::Reset();
    }
    // Stores `profile` on the device, then opens a scene with the market shown.
    void Open(const PlayerSaveData& profile,
              okey::MarketConfiguration config = okey::MarketConfiguration::Load()) {
        // The save comes before the scene is loaded, because the profile owner created in the
        // scene has to find this profile.
        okey::ProfileStore(dir.path(), std::nullopt, "").Save(profile);
        // The configuration is captured by value, so the builder has its own copy; the fixture is
        // captured by pointer so that the builder can fill in analytics and market.
        engine::Engine::Get().RegisterScene(1, "market", [this, config](engine::Scene& s) {
            s.Create("ProfileOwner").AddComponent<okey::ProfileOwner>();
            analytics = &s.Create("Analytics").AddComponent<RecordingAnalytics>();
            engine::SceneObject& canvas = s.Create("Canvas");
            canvas.AddComponent<engine::Canvas>();
            okey::MarketScreenOptions options;
            options.config = config;
            options.startOpen = true;
            options.updateGoldText = [this] { ++headerRefreshes; };
            market = &okey::BuildMarketScreen(s, canvas, options);
        });
        engine::Engine::Get().LoadScene(1);
        engine::Engine::Get().Tick();
        engine::Engine::Get().Tick();
    }
    // A reference to the live profile: writing through it changes the gold in memory without going
    // through the market or saving.
    PlayerSaveData& Profile() { return okey::ProfileOwner::Inst()->PlayerData(); }
    // Loads through a new store, so the result shows what was really saved and not what the
    // running scene holds in memory.
    PlayerSaveData Stored() const { return okey::ProfileStore(dir.path(), std::nullopt, "").Load(); }
    // The index is the deck's number, not its place in the listing, and must be 0 to 4.
    MarketObject& Deck(int i) { return *market->DiceObjects[static_cast<size_t>(i)]; }
    State StateOf(int i) {
        MarketObject& d = Deck(i);
        // The three flags add up as 0 or 1 each, so a sum of 1 rules out both a deck with no state
        // and a deck with two at once.
        const int shown = d.ActivePanel->activeSelf() + d.SelectButtonObject->activeSelf() +
                          d.PurchaseButtonObject->activeSelf();
        EXPECT_EQ(shown, 1) << "deck " << i << " shows exactly one state";
        if (d.ActivePanel->activeSelf()) {
            EXPECT_EQ(d.BackgroundRenderer->sprite(), d.ActiveSprite);
            return State::Active;
        }
        EXPECT_EQ(d.BackgroundRenderer->sprite(), d.NormalSprite);
        return d.SelectButtonObject->activeSelf() ? State::Owned : State::ForSale;
    }
    std::vector<State> States() {
        std::vector<State> out;
        for (int i = 0; i < 5; ++i) out.push_back(StateOf(i));
        return out;
    }
    // Deck indices by slot, left to right.
    std::vector<int> Listing() {
        // Walks the slots and adds the deck whose position equals the slot's. A deck outside the
        // slots would be left out and shorten the list, so comparing with five indices also proves
        // that all decks are placed.
        std::vector<int> out;
        for (const engine::Vec2& slot : market->ObjectsInitialTransforms)
            for (int i = 0; i < 5; ++i)
                if (Deck(i).GetComponent<engine::RectTransform>()->anchoredPosition() == slot)
                    out.push_back(i);
        return out;
    }
    static void Click(engine::SceneObject* buttonObject) {
        // A button under a hidden parent fails here too, as a player could not press it. The
        // assertion leaves only this function, so the calling test carries on after a failure.
        ASSERT_TRUE(buttonObject->activeInHierarchy());
        buttonObject->GetComponent<engine::Button>()->Click();
    }
    // Needs enough gold for deck i; otherwise the question does not open and the second click
    // fails its assertion.
    void Buy(int i) {
        Click(Deck(i).PurchaseButtonObject);
        Click(market->PurchaseConfirmPopUp->FindChild("Yes"));
    }

    profiletest::TempDir dir;
    // Both pointers are set by the scene builder in Open and point at components the scene owns,
    // so they must not be used after the engine shuts down.
    MarketController* market = nullptr;
    RecordingAnalytics* analytics = nullptr;
    int headerRefreshes = 0;
};

TEST_F(MarketTest, ANewProfileListsTheActiveDeckFirstAndTheOthersForSaleWithTheirPrices) {
    testsupport::ShotFonts fonts;
    Open(PlayerSaveData{});
    using S = State;
    EXPECT_EQ(States(), (std::vector<State>{S::Active, S::ForSale, S::ForSale, S::ForSale, S::ForSale}));
    EXPECT_EQ(Listing(), (std::vector<int>{0, 2, 1, 3, 4})) << "the asset's preferred order";
    EXPECT_EQ(Deck(3).PurchaseAmountText->text(), "<sprite=0>10,000");
    EXPECT_EQ(market->GoldText->text(), "950<sprite=0>");
    testsupport::Shot("market-new-profile");
}

TEST_F(MarketTest, BuyingWithExactlyThePriceLeavesZeroAndMakesTheDeckActiveAmongTheOwned) {
    testsupport::ShotFonts fonts;
    PlayerSaveData p;
    // Exactly deck 2's price, the edge where the purchase must still be accepted: 5000 - 5000 = 0.
    p.CurrentGold = 5000;
    Open(p);
    // This click only asks the question; gold and ownership change with the Yes below.
    Click(Deck(2).PurchaseButtonObject);
    ASSERT_TRUE(market->PurchaseConfirmPopUp->activeSelf());
    EXPECT_EQ(market->PurchaseText->text(), "Do you want to purchase this deck for 5,000<sprite=0> gold?");
    testsupport::Shot("market-confirm");
    Click(market->PurchaseConfirmPopUp->FindChild("Yes"));

    EXPECT_FALSE(market->PurchaseConfirmPopUp->activeSelf());
    EXPECT_EQ(Profile().CurrentGold, 0);
    EXPECT_EQ(Profile().CurrentDeckIndex, 2);
    EXPECT_EQ(*Profile().DeckConditions, (std::vector<bool>{true, false, true, false, false}));
    using S = State;
    EXPECT_EQ(States(), (std::vector<State>{S::Owned, S::ForSale, S::Active, S::ForSale, S::ForSale}));
    EXPECT_EQ(market->GoldText->text(), "0<sprite=0>");
    EXPECT_EQ(headerRefreshes, 1);
    EXPECT_TRUE(market->GetComponent<engine::AudioSource>()->isPlaying()) << "the purchase sound";
    EXPECT_EQ(analytics->design, std::vector<std::string>{"Deck_Purchased:2"});
    EXPECT_EQ(analytics->resources, std::vector<std::string>{"2 Gold 5000 Deck Deck_2"});
    // Saved at once.
    EXPECT_EQ(Stored().CurrentGold, 0);
    EXPECT_EQ(Stored().CurrentDeckIndex, 2);

    // A second purchase reorders: owned decks 0, 2, 1 first (the preferred order), then 3, 4.
    Profile().CurrentGold = 2600;
    // Deck 1 costs 2500, so 2600 leaves 100. The deck already stood third, so the listing stays as
    // it was.
    Buy(1);
    EXPECT_EQ(Profile().CurrentGold, 100);
    EXPECT_EQ(Listing(), (std::vector<int>{0, 2, 1, 3, 4}));
    Profile().CurrentGold = 25000;
    // Now deck 4 is owned and moves ahead of deck 3, the one deck still for sale: 0, 2, 1, 4, then
    // 3.
    Buy(4);
    EXPECT_EQ(Listing(), (std::vector<int>{0, 2, 1, 4, 3}));
    EXPECT_EQ(States(), (std::vector<State>{S::Owned, S::Owned, S::Owned, S::ForSale, S::Active}));
    testsupport::Shot("market-after-purchases");
}

TEST_F(MarketTest, TooLittleGoldShowsTheFailurePopUpAndChangesNothing) {
    PlayerSaveData p;
    // One less than deck 1's price of 2500.
    p.CurrentGold = 2499;
    Open(p);
    // A copy, not a reference; a reference would compare the live profile with itself and always
    // match.
    const PlayerSaveData before = Profile();
    Click(Deck(1).PurchaseButtonObject);
    EXPECT_TRUE(market->PurchaseFailedPopUp->activeSelf());
    EXPECT_FALSE(market->PurchaseConfirmPopUp->activeSelf());
    EXPECT_EQ(Profile(), before);
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(analytics->design.empty());
    Click(market->PurchaseFailedPopUp->FindChild("OK"));
    EXPECT_FALSE(market->PurchaseFailedPopUp->activeSelf());
}

TEST_F(MarketTest, GoldSpentBeforeTheConfirmationIsTestedAgainSoItNeverGoesNegative) {
    PlayerSaveData p;
    p.CurrentGold = 10000;
    Open(p);
    Click(Deck(3).PurchaseButtonObject);  // enough gold now
    ASSERT_TRUE(market->PurchaseConfirmPopUp->activeSelf());
    // One short of deck 3's 10,000, so the purchase that was affordable at the first click no
    // longer is.
    Profile().CurrentGold = 9999;  // spent elsewhere while the question is open
    const PlayerSaveData before = Profile();
    Click(market->PurchaseConfirmPopUp->FindChild("Yes"));
    EXPECT_EQ(Profile(), before);
    EXPECT_TRUE(market->PurchaseFailedPopUp->activeSelf());
    EXPECT_EQ(StateOf(3), State::ForSale);
    // The pending purchase is gone: a later accept does nothing.
    market->OnPurchaseSuccesfull();
    EXPECT_EQ(Profile(), before);
}

TEST_F(MarketTest, SelectingAnotherOwnedDeckAndBackRestoresBothStates) {
    PlayerSaveData p;
    // Decks 0 and 3 are owned and deck 0 is active by default. The listing puts owned decks first,
    // then the rest, both in the preferred order 0, 2, 1, 3, 4, which gives 0, 3 and then 2, 1, 4.
    p.DeckConditions = std::vector<bool>{true, false, false, true, false};
    Open(p);
    const std::vector<State> initial = States();
    EXPECT_EQ(Listing(), (std::vector<int>{0, 3, 2, 1, 4}));

    Click(Deck(3).SelectButtonObject);
    EXPECT_EQ(StateOf(3), State::Active);
    EXPECT_EQ(StateOf(0), State::Owned);
    EXPECT_EQ(Profile().CurrentDeckIndex, 3);
    EXPECT_EQ(Stored().CurrentDeckIndex, 3) << "saved after the selection";

    Click(Deck(0).SelectButtonObject);
    // Compares all five decks, so a deck that took no part in the switch must be unchanged as
    // well.
    EXPECT_EQ(States(), initial);
    EXPECT_EQ(Profile().CurrentDeckIndex, 0);
    EXPECT_EQ(Stored().CurrentDeckIndex, 0);
    EXPECT_EQ(analytics->design, (std::vector<std::string>{"Deck_Selected:3", "Deck_Selected:0"}));
    // Still the starting gold: switching between owned decks costs nothing.
    EXPECT_EQ(Profile().CurrentGold, 950);
}

TEST(MarketConfiguration, BadFieldsKeepTheirDefaults) {
    const okey::MarketConfiguration defaults;
    struct Case {
        const char* json;
        // Whether the field's value is taken from the text; false means the default stays.
        bool pricesRead, orderRead;
    };
    // The accepted row uses values unlike the defaults, or reading them could not be told from
    // falling back. The refused ones cover a list of four, a repeated deck, a negative price, deck
    // 5 outside 0 to 4, a wrong type, absent fields and text that does not parse.
    const Case cases[] = {
        {R"({"DeckPrices":[0,1,2,3,4],"PreferredOrder":[4,3,2,1,0]})", true, true},
        {R"({"DeckPrices":[0,1,2,3],"PreferredOrder":[0,0,1,2,3]})", false, false},  // short; a repeat
        {R"({"DeckPrices":[0,-1,2,3,4],"PreferredOrder":[0,1,2,3,5]})", false, false},
        {R"({"DeckPrices":"cheap"})", false, false},
        {"not json", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto m = okey::MarketConfiguration::FromJson(std::string(c.json));
        EXPECT_EQ(m.DeckPrices == defaults.DeckPrices, !c.pricesRead);
        EXPECT_EQ(m.PreferredOrder == defaults.PreferredOrder, !c.orderRead);
    }
    EXPECT_EQ(okey::MarketConfiguration::FromJson(std::nullopt).DeckPrices, defaults.DeckPrices);
    // The shipped asset reads without falling back.
    const auto shipped = okey::MarketConfiguration::Load();
    EXPECT_EQ(shipped.PreferredOrder, (std::array<int, 5>{0, 2, 1, 3, 4}));
}

}  // namespace
