// The hourly gift against a loopback time server: the first visit, the hour of server time, the
// remaining time, the waiting gift across a restart, and every failure of the time request.
#include <algorithm>
#include <string_view>

#include "GiftFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/economy/Constants.h"
#include "game/model/SpriteRegistry.h"
#include "unit/common/ShotSupport.h"

namespace gifttest {
namespace {

// Dates far ahead of this machine's clock: a decision taken by the device clock would differ.
constexpr const char* k1000 = "Sat, 01 Mar 2031 10:00:00 GMT";
// The three later times lie 2430, 3599 and 3600 seconds after k1000: well inside the hour, its
// last second, and the exact moment it is over.
constexpr const char* k1040 = "Sat, 01 Mar 2031 10:40:30 GMT";
constexpr const char* k1059 = "Sat, 01 Mar 2031 10:59:59 GMT";
constexpr const char* k1100 = "Sat, 01 Mar 2031 11:00:00 GMT";

// Wrapping the name in a string_view makes the search compare characters, so it works for lists of
// literals as well as of strings.
bool InList(const auto& list, const std::string& name) {
    return std::find(list.begin(), list.end(), std::string_view(name)) != list.end();
}

// OpenMenu returns once the check made on loading has been answered, so everything below happens
// without a click.
TEST_F(GiftTest, ANewProfileGetsAGiftOnTheFirstVisit) {
    OpenMenu(k1000);
    const okey::PlayerSaveData& p = Profile();
    ASSERT_TRUE(p.HasGift);
    // An assertion, because the optional is dereferenced from here on.
    ASSERT_TRUE(p.GiftSenderName.has_value());
    // The sender comes from the non-Turkish list of its sex; the picture from that sex's list.
    EXPECT_TRUE(p.isGiftSenderMale ? InList(okey::Constants::BOT_NAMES_MALE, *p.GiftSenderName)
                                   : InList(okey::Constants::BOT_NAMES_FEMALE, *p.GiftSenderName))
        << *p.GiftSenderName;
    // MenuState registers three pictures per sex, so valid indices are 0 to 2; the same index
    // picks the expected sprite further down.
    EXPECT_GE(p.GiftSenderAvatarIndex, 0);
    EXPECT_LT(p.GiftSenderAvatarIndex, 3);
    // Both bounds are inclusive and grow with the level: at level 1 the gift lies between 150 and
    // 290.
    EXPECT_GE(p.GiftAmount, 10 * (p.Level + 14));
    EXPECT_LE(p.GiftAmount, 10 * (2 * p.Level + 27));
    EXPECT_EQ(p.GiftTime, DateTime::MinValue()) << "showing a gift is not collecting it";
    EXPECT_EQ(p.CurrentGold, 950);

    EXPECT_TRUE(gift->GiftPanel->activeSelf());
    EXPECT_FALSE(gift->NoGiftPanel->activeSelf());
    EXPECT_EQ(gift->GiftSenderMessage->text(), *p.GiftSenderName + " " + Text("Gift_Sent"));
    auto* state = engine::Engine::Get().FindObjectOfType<MenuState>();
    const auto& pictures =
        p.isGiftSenderMale ? state->avatars.BotMaleAvatars : state->avatars.BotFemaleAvatars;
    EXPECT_EQ(gift->GiftSenderAvatar->sprite(),
              okey::SpriteRegistry::Get(pictures[static_cast<size_t>(p.GiftSenderAvatarIndex)]));
    // The waiting gift is on the device at once.
    EXPECT_TRUE(Stored().HasGift);
    // Stored() loads the profile afresh from the data folder, so it sees what was written and not
    // what is in memory.
    EXPECT_EQ(Stored().GiftSenderName, p.GiftSenderName);
}

TEST_F(GiftTest, CollectedAtTenItIsOfferedAgainFromElevenAndThePressBetweenShowsTheWait) {
    testsupport::ShotFonts fonts;
    OpenMenu(k1000);
    testsupport::Shot("gift-waiting");
    const int amount = Profile().GiftAmount;
    ASSERT_TRUE(Profile().HasGift);

    Press(k1000);  // collect
    EXPECT_FALSE(Profile().HasGift);
    EXPECT_EQ(Profile().CurrentGold, 950 + amount);
    EXPECT_EQ(Profile().TotalGoldEarned, amount);
    EXPECT_EQ(Brova::Scripts::Common::NetworkHelper::FormatUtc(Profile().GiftTime), "2031-03-01T10:00:00Z");
    ASSERT_EQ(paid, std::vector<int>{amount});
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].flow, static_cast<int>(okey::AnalyticsController::ResourceFlow::Source));
    EXPECT_EQ(analytics->events[0].currency, "Gold");
    EXPECT_EQ(analytics->events[0].amount, static_cast<float>(amount));
    EXPECT_EQ(analytics->events[0].itemType, "Gift");
    EXPECT_EQ(analytics->events[0].id, "Hourly_Gift");
    EXPECT_FALSE(gift->GiftPanel->activeSelf());
    EXPECT_TRUE(gift->NoGiftPanel->activeSelf());
    testsupport::Shot("gift-collected");
    EXPECT_EQ(Stored().CurrentGold, 950 + amount) << "the payment is saved at once";
    EXPECT_FALSE(Stored().HasGift);

    // 40 min 30 s later: 19 min 30 s to go, nothing paid or offered.
    Press(k1040);
    EXPECT_TRUE(gift->GiftInfoPanel->activeSelf());
    EXPECT_EQ(gift->GiftInfoMessage->text(), Text("Gift_Time") + "\n\n0h:19m:30s");
    testsupport::Shot("gift-remaining");
    EXPECT_FALSE(Profile().HasGift);
    EXPECT_EQ(Profile().CurrentGold, 950 + amount);
    // The wait counts down while it shows.
    const auto later = [](float seconds) {
        engine::Time::SetNextFrameDelta(seconds, seconds);
        engine::Engine::Get().Tick();
    };
    later(1.0f);
    later(1.0f);
    EXPECT_EQ(gift->GiftInfoMessage->text(), Text("Gift_Time") + "\n\n0h:19m:28s");
    gift->GiftInfoPanel->SetActive(false);

    Press(k1059);
    EXPECT_EQ(gift->GiftInfoMessage->text(), Text("Gift_Time") + "\n\n0h:0m:1s");
    EXPECT_FALSE(Profile().HasGift);
    // It stops at nought rather than going below.
    later(3.0f);
    EXPECT_EQ(gift->GiftInfoMessage->text(), Text("Gift_Time") + "\n\n0h:0m:0s");
    gift->GiftInfoPanel->SetActive(false);

    // At 11:00:00, with the menu open since before the hour, the first press pays the next gift
    // (the gold-gift pop-up opens) rather than only showing its sender.
    Press(k1100);
    ASSERT_EQ(paid.size(), 2u);
    const int second = paid[1];
    EXPECT_GT(second, 0);
    EXPECT_FALSE(Profile().HasGift);
    EXPECT_EQ(Profile().CurrentGold, 950 + amount + second);
    EXPECT_EQ(Brova::Scripts::Common::NetworkHelper::FormatUtc(Profile().GiftTime), "2031-03-01T11:00:00Z");
    EXPECT_TRUE(gift->NoGiftPanel->activeSelf());
    EXPECT_FALSE(gift->GiftInfoPanel->activeSelf());
    EXPECT_EQ(analytics->events.size(), 2u);
}

TEST_F(GiftTest, AShownGiftKeepsItsSenderAvatarAndAmountAcrossARestart) {
    OpenMenu(k1000);
    // A full copy, because the shutdown below destroys the scene that holds the live profile.
    const okey::PlayerSaveData before = Profile();
    ASSERT_TRUE(before.HasGift);
    const std::string message = gift->GiftSenderMessage->text();

    // Restart: everything goes, the profile is read back from the device; other random draws.
    engine::Engine::Get().Shutdown();
    // The controller died with the scene. OpenMenu sets the server time before building the new
    // one, and SetServerTime would write through the old pointer if it were not null.
    gift = nullptr;
    // SetUp seeds with 7; with another seed, an equal gift has to come from the stored profile and
    // not from repeated draws.
    engine::Random::Seed(12345);
    // An hour has passed on the server too, yet an uncollected gift must not be replaced by a new
    // one.
    OpenMenu(k1100);
    const okey::PlayerSaveData& after = Profile();
    EXPECT_TRUE(after.HasGift);
    EXPECT_EQ(after.GiftSenderName, before.GiftSenderName);
    EXPECT_EQ(after.isGiftSenderMale, before.isGiftSenderMale);
    EXPECT_EQ(after.GiftSenderAvatarIndex, before.GiftSenderAvatarIndex);
    EXPECT_EQ(after.GiftAmount, before.GiftAmount);
    EXPECT_EQ(gift->GiftSenderMessage->text(), message);
    EXPECT_TRUE(gift->GiftPanel->activeSelf());
}

// A profile that kept a far-future gift time (one server answer of the year 9999, stored by an
// earlier build) gets its gift again from the true time instead of never.
TEST_F(GiftTest, AGiftTimeFarAheadOfTheServersDoesNotSwitchTheGiftOff) {
    OpenMenu(k1000);
    Press(k1000);  // collect
    ASSERT_FALSE(Profile().HasGift);
    Profile().GiftTime =
        *Brova::Scripts::Common::NetworkHelper::ParseHeaderDate("Fri, 31 Dec 9999 23:59:59 GMT");
    ASSERT_TRUE(okey::ProfileOwner::Inst()->Save());
    engine::Engine::Get().Shutdown();
    gift = nullptr;
    OpenMenu(k1040);
    EXPECT_TRUE(Profile().HasGift);
    EXPECT_TRUE(gift->GiftPanel->activeSelf());
}

TEST_F(GiftTest, FailedTimeRequestsLeaveTheGiftAloneAndExplainExceptATimeout) {
    // Without a readable time the first visit grants nothing.
    OpenMenu("/nodate");
    EXPECT_FALSE(Profile().HasGift);
    EXPECT_FALSE(gift->GiftInfoPanel->activeSelf()) << "the first visit shows no message";

    // The time is read at last (as on the next visit): a gift is offered.
    gift->CheckBonusInitial(1, *Brova::Scripts::Common::NetworkHelper::ParseHeaderDate(k1000));
    ASSERT_TRUE(Profile().HasGift);
    const okey::PlayerSaveData waiting = Profile();

    struct Case {
        const char* name;
        std::string path;
        bool explains;
    };
    const Case cases[] = {
        {"no Date header", "/nodate", true},     {"a Date without a comma", "/nocomma", true},
        {"a garbage Date", "/garbage", true},    {"nothing listening", "", true},
        {"an answer after 3 s", "/slow", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gift->GiftInfoPanel->SetActive(false);
        gift->GiftPanel->SetActive(true);
        if (c.path.empty()) {
            gift->NetworkHelp->SetAddress("http://127.0.0.1:1/");
            gift->GiftButton->Click();
            RunUntilSettled();
        } else {
            Press(c.path);
        }
        EXPECT_EQ(Profile(), waiting) << "the gift state is unchanged";
        EXPECT_EQ(gift->GiftInfoPanel->activeSelf(), c.explains);
        if (c.explains) {
            EXPECT_EQ(gift->GiftInfoMessage->text(), Text("Gift_Internet"));
            EXPECT_FALSE(gift->GiftPanel->activeSelf());
            EXPECT_TRUE(gift->NoGiftPanel->activeSelf());
        } else {
            EXPECT_TRUE(gift->GiftPanel->activeSelf()) << "a timeout shows nothing";
        }
    }
    EXPECT_TRUE(paid.empty());
    EXPECT_TRUE(analytics->events.empty());
}

TEST(GiftRemainingTime, PlainNumbersWithoutLeadingZeros) {
    // FormatRemaining takes ticks, so the cases are written in seconds and scaled.
    const std::int64_t s = DateTime::TicksPerSecond;
    EXPECT_EQ(okey::GiftController::FormatRemaining(1170 * s), "0h:19m:30s");
    // The half second is dropped: rounding 3599.5 up would give a full hour.
    EXPECT_EQ(okey::GiftController::FormatRemaining(3599 * s + s / 2), "0h:59m:59s");
    EXPECT_EQ(okey::GiftController::FormatRemaining(5 * s), "0h:0m:5s");
    EXPECT_EQ(okey::GiftController::FormatRemaining(0), "0h:0m:0s");
}

}  // namespace
}  // namespace gifttest
