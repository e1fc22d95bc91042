// The gift, the market, the services and the cloud backup as they are placed into the real menu:
// the buttons a player presses open what they should, the services' hooks reach this menu, and
// nothing overlaps in any window.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/Text.h"
#include "game/economy/GoldFormatter.h"
#include "game/flow/GameManager.h"
#include "game/flow/ProfileNoticeBanner.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/GiftController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MarketController.h"
#include "game/menu/Room.h"
#include "game/menu/RoomController.h"
#include "game/menu/SettingsController.h"
#include "game/profile/DataConverter.h"
#include "game/services/AdButton.h"
#include "game/services/AdRewardController.h"
#include "game/services/BackupReminder.h"
#include "game/services/CloudController.h"
#include "game/services/CloudWorker.h"
#include "game/services/PrivacyController.h"
#include "game/services/ProgressScreen.h"
#include "game/services/RateUs.h"
#include "unit/common/RealFonts.h"
#include "unit/menu/MenuFixture.h"

namespace okey::menutest {
namespace {

using engine::SceneObject;
using engine::ScreenLayout;

// Drives the real menu scene through its service screens, mostly with simulated clicks and keys,
// and checks the result in the scene objects, the live profile, the profile file and the analytics
// log. Each load of scene 1 refills the fixture's parts, so S() leads to the newest menu while a
// pointer kept from before the load belongs to a menu that is gone. Files and profile fields that
// steer the first frame have to be set before that frame runs: files before Load() or Open(),
// fields between Load() and Tick(). Actions that change scene or start cloud work need further
// frames before their result can be read.
class MenuServicesTest : public MenuTest {
  protected:
    // Returns a reference into parts, not a copy: after a reload the same call gives the new
    // menu's objects.
    const MenuServiceParts& S() const { return parts.services; }
    // Looks in whichever scene is active now, for objects that parts does not hold, such as a
    // notice's backdrop. The tests read null as "not there".
    static SceneObject* Find(const std::string& name) {
        return engine::Engine::Get().ActiveScene()->Find(name);
    }
    // A null root gives null instead of a crash, so a missing parent shows up as a failed check on
    // the result.
    static SceneObject* FindUnder(SceneObject* root, const std::string& name) {
        return root ? root->FindChild(name, true, true) : nullptr;
    }
    // A press and release in the middle of the object, as a player's click.
    static void Tap(SceneObject* o) {
        // A fatal check leaves only Tap(), not the test that called it. It also keeps a null
        // object from being dereferenced below.
        ASSERT_TRUE(o && o->activeInHierarchy());
        const engine::Rect r = engine::RectTransform::Of(*o).ScreenRect();
        // The centre of the object on the screen: x 100 and width 40 press at 120. Whatever lies
        // on top at that point gets the press, so a covered button makes the test fail.
        const engine::Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
        // Press and release each get their own frame, so the UI sees the pointer go down before it
        // comes up. The last BeginFrame() keeps the release from being seen again by the caller's
        // next frame.
        engine::Input::BeginFrame();
        engine::Input::OnPointerPress(p);
        Tick();
        engine::Input::BeginFrame();
        engine::Input::OnPointerRelease(p);
        Tick();
        engine::Input::BeginFrame();
    }
    // Counts lines, not occurrences, by a plain search for the needle anywhere in the line. A log
    // that does not exist yet gives an empty list, because the first getline fails.
    std::vector<std::string> AnalyticsLines(const std::string& needle) const {
        // The data folder is new for each test but outlives scene loads, so the counts add up over
        // the menu visits within one test.
        std::ifstream in(dataDir + "/analytics.jsonl");
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);)
            if (line.find(needle) != std::string::npos) found.push_back(line);
        return found;
    }
};

TEST_F(MenuServicesTest, HeaderAndSettingsButtonsOpenTheMarketAndTheCloudPanelAndEscClosesThem) {
    Open(500);
    ASSERT_NE(S().market, nullptr);
    // The menu controller and the service parts must hold the same objects; otherwise the keys
    // would act on one market and the header button on another.
    EXPECT_EQ(parts.menu->MarketCont, S().market);
    EXPECT_EQ(parts.menu->RateCont, S().rateCont);
    SceneObject* market = S().market->gameObject();
    EXPECT_FALSE(market->activeSelf());

    Tap(S().marketButton->gameObject());
    EXPECT_TRUE(market->activeSelf()) << "the header's market button opens the market";
    // With nothing open, Esc asks whether to quit, so the open market has to use up the key. Both
    // the market and the exit question are checked for that reason.
    Key(engine::Key::Escape);
    EXPECT_FALSE(market->activeSelf());
    EXPECT_FALSE(parts.exitQuestion->activeSelf()) << "Esc closed the market, not asked to quit";

    Tap(FindUnder(parts.canvas, "SettingsButton"));
    ASSERT_TRUE(parts.settings->activeSelf());
    ASSERT_NE(S().cloudButton, nullptr);
    EXPECT_TRUE(S().cloudButton->gameObject()->activeInHierarchy())
        << "the cloud section sits in the settings screen";
    Tap(S().cloudButton->gameObject());
    EXPECT_TRUE(S().cloudPopup->activeSelf());
    // The panel's own controls answer presses inside the pop-up.
    EXPECT_TRUE(FindUnder(S().cloudPopup, "SignInButton")->activeInHierarchy());
    Key(engine::Key::Escape);
    EXPECT_FALSE(S().cloudPopup->activeSelf());
    EXPECT_TRUE(parts.settings->activeSelf()) << "one Esc closes only the pop-up on top";
    Key(engine::Key::Escape);
    EXPECT_FALSE(parts.settings->activeSelf());
}

TEST_F(MenuServicesTest, TheBackupReminderOpensTheCloudPanelWhenNoFolderOrServerIsChosenYet) {
    Open(500);
    ASSERT_NE(S().reminder, nullptr);
    // Opened by hand, so the test does not depend on when the reminder decides to appear.
    S().reminder->PopUp->SetActive(true);
    Tap(FindUnder(S().reminder->PopUp, "SaveButton"));
    EXPECT_FALSE(S().reminder->PopUp->activeSelf());
    EXPECT_TRUE(S().cloudPopup->activeSelf()) << "the player chooses where to back up";
    EXPECT_TRUE(FindUnder(S().cloudPopup, "SignInButton")->activeInHierarchy());
    // With no place to back up to, the press must stop at the cloud panel: no sign-in state and no
    // progress message. The press itself is still logged, once.
    EXPECT_FALSE(CloudWorker::Instance()->IsAlreadySignIn());
    EXPECT_FALSE(S().progress->IsShown()) << "no sign-in was tried, so no failure is shown";
    EXPECT_EQ(AnalyticsLines("Cloud_Save_ReminderPopup").size(), 1u);
}

TEST_F(MenuServicesTest, AWatchedClipPaysThroughTheGoldGiftPopUpAndTheHooksLeaveWithTheMenu) {
    Open(500);
    ASSERT_NE(S().adReward, nullptr);
    ASSERT_EQ(S().watchEarn.size(), 1u);
    // Read after the first frame and used in the sums below, because the amount is drawn by the
    // menu and is not a fixed number.
    const std::int64_t reward = Profile().WatchAdReward;
    ASSERT_GT(reward, 0) << "the menu draws the first clip's amount";

    // The gold is credited and saved at once, before the pop-up is accepted; only the header
    // waits. With a reward of 50, the profile and the file hold 550 while the header still reads
    // 500.
    S().adReward->WatchEarnReward();
    EXPECT_EQ(Profile().CurrentGold, 500 + reward);
    EXPECT_EQ(Stored().CurrentGold, 500 + reward);
    ASSERT_TRUE(parts.giftGoldScreen->activeSelf());
    // The plain number equals the shown text as long as the reward has no thousands separator; the
    // pop-up groups larger amounts, as in 1,234.
    EXPECT_EQ(TextOf(parts.menu->GiftGoldText), std::to_string(reward));
    EXPECT_EQ(TextOf(parts.menu->PlayerGold), "500") << "the header changes when the coins arrive";
    parts.menu->OnGiftAccepted();
    // The 0.2 seconds add 12 frames at 60 per second, so the check does not fall on the very frame
    // in which the coins land.
    Seconds(MainMenuController::GiftFlightSeconds + 0.2f);
    EXPECT_EQ(TextOf(parts.menu->PlayerGold), GoldFormatter::FormatGold(500 + reward));

    ASSERT_TRUE(ServiceHooks::OnPlayPressed);
    // Play leaves the menu, so from the next frame on the pointers in parts must not be followed.
    // The hooks are tested for being empty, since one still set would call into the destroyed
    // menu.
    ServiceHooks::OnPlayPressed();
    Tick();
    EXPECT_NE(GameManager::Instance(), nullptr) << "the hook plays like the menu's Play";
    EXPECT_FALSE(ServiceHooks::ShowGoldReceived) << "no hook points into the menu that is gone";
    EXPECT_FALSE(ServiceHooks::UpdateWatchEarnText);
}

TEST_F(MenuServicesTest, TheRemindersSwitchSchedulesAndCancelsThroughTheMenu) {
    // Open() would not do here: it runs the first frame itself, and the reminders are scheduled in
    // that frame, so SendNotification must be set before it.
    Load();
    Profile().HasReceivedOneTimeReward_2_0_6 = true;
    Profile().PrivacyPolicyDecided = true;
    Profile().SendNotification = true;
    Tick();
    EXPECT_EQ(scheduler->scheduled.size(), 2u) << "entering the menu schedules both reminders";
    parts.settings->SetActive(true);
    Tick();
    // Both calls pass false, yet the first turns the reminders off and the second turns them on
    // again: the result depends on the profile's flag, not on the argument. The recorder's list
    // empties because CancelAll() clears it.
    parts.settingsScreen->OnNotificationPressed(false);
    EXPECT_FALSE(Profile().SendNotification);
    EXPECT_TRUE(scheduler->scheduled.empty());
    parts.settingsScreen->OnNotificationPressed(false);
    EXPECT_EQ(scheduler->scheduled.size(), 2u);
}

TEST_F(MenuServicesTest, ANewProfileSeesThePrivacyScreenWhoseAcceptStartsTheGame) {
    // The profile is left as created, with the privacy question undecided, which is what brings
    // the screen up.
    Load();
    Tick();
    ASSERT_NE(S().privacy->shownScreen, nullptr);
    SceneObject* accept = FindUnder(S().privacy->shownScreen, "Accept");
    ASSERT_NE(accept, nullptr);
    // The screen is above the room list: a press on it reaches its button, not a room.
    Tap(accept);
    // One more frame for the game scene, whose first frame starts the game.
    Tick();
    ASSERT_NE(GameManager::Instance(), nullptr);
    // Read back from the file, so the answer is known to be saved by the time the game starts and
    // not merely held in memory.
    EXPECT_TRUE(Stored().PrivacyPolicyDecided);

    engine::Engine::Get().LoadScene(1);
    Tick();
    EXPECT_EQ(parts.services.privacy->shownScreen, nullptr) << "never shown again";
}

TEST_F(MenuServicesTest, TheFirstStartAsksForANameAndSkippingKeepsTheDefault) {
    // An empty name and a single letter both end as the default name. The third case has letters
    // outside ASCII, which take several bytes each, and must come back from the file unchanged.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"", "Player2804"},
                 {"A", "Player2804"},
                 {"G\u00fcl\u015fen A\u011fao\u011flu", "G\u00fcl\u015fen A\u011fao\u011flu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Deleting the profile and shutting the engine down makes every pass a first start.
        // Without this the second pass would find the first pass's answer and no privacy screen.
        std::filesystem::remove(dataDir + "/playerInfo.dat");
        engine::Engine::Get().Shutdown();
        Load();
        Tick();
        ASSERT_NE(S().privacy->shownScreen, nullptr) << "a first start";
        auto* handler = S().privacy->shownScreen->GetComponent<PrivacyScreenHandler>();
        ASSERT_NE(handler->_nameField, nullptr);
        EXPECT_EQ(handler->_nameField->text(), "") << "the default is only shown, not typed";
        handler->_nameField->SetText(c.typed);
        handler->_playButton->Click();
        Tick();
        ASSERT_NE(GameManager::Instance(), nullptr);
        EXPECT_EQ(Stored().PlayerName, c.stored);
    }
    // Back in the menu the welcome gift is paid and announced, under the name chosen.
    engine::Engine::Get().LoadScene(1);
    Tick();
    EXPECT_TRUE(parts.giftGoldScreen->activeSelf());
    // The profile of the last pass is still in place, so the header shows the third case's name.
    EXPECT_EQ(TextOf(parts.menu->PlayerName), "G\u00fcl\u015fen A\u011fao\u011flu");
}

TEST_F(MenuServicesTest, EachMenuStartSendsOneSessionStartAndTheEmptyPurseGiftItsResourceEvent) {
    // One gold below the limit of 10, so the first frame pays 10 and leaves 19. Open() marks the
    // one-time reward as received, which keeps the larger gift out of the sum.
    Open(9);
    EXPECT_EQ(AnalyticsLines("Session_Start").size(), 1u);
    const std::vector<std::string> gift = AnalyticsLines("No_Gold_Left_Gift");
    ASSERT_EQ(gift.size(), 1u);
    EXPECT_NE(gift[0].find("\"kind\":\"resource\""), std::string::npos) << gift[0];
    EXPECT_NE(gift[0].find("Gold"), std::string::npos) << gift[0];
    EXPECT_NE(gift[0].find("10"), std::string::npos) << gift[0];

    engine::Engine::Get().LoadScene(1);
    Tick();
    // The total of both visits: one line from Open() and one from this reload.
    EXPECT_EQ(AnalyticsLines("Session_Start").size(), 2u);
    EXPECT_EQ(AnalyticsLines("No_Gold_Left_Gift").size(), 1u) << "19 gold is no empty purse";
}

TEST_F(MenuServicesTest, ACrashReportOfAnEarlierRunIsMentionedOnceAndItsNoticeGoesWhenAnswered) {
    // An output stream does not create folders, so without this the report would not be written,
    // and no error would show.
    std::filesystem::create_directories(dataDir + "/crashes");
    // Written before Open(), because the menu looks for old reports while it starts.
    WriteFile("crashes/crash-1-1.txt", "Okey 101 crash report\nsignal: 11 (SIGSEGV)\nsymbols: demangled\n");
    Open(500);
    ASSERT_NE(S().crashNotice, nullptr);
    ASSERT_NE(Find("CrashNoticeOverlay"), nullptr);
    // From here the notice is looked up by name and not through S().crashNotice, which may point
    // to a destroyed object once the press is answered.
    Tap(FindUnder(S().crashNotice, "Ok"));
    Tick(2);
    EXPECT_EQ(Find("CrashNoticeOverlay"), nullptr) << "its backdrop goes with the notice";

    engine::Engine::Get().LoadScene(1);
    Tick();
    EXPECT_EQ(parts.services.crashNotice, nullptr);
}

TEST_F(MenuServicesTest, ProfileNoticesShowAboveThePrivacyScreenOfTheFreshProfile) {
    // The explicit length of 16 covers the two control bytes and the fourteen characters after
    // them. The file must exist before Load(), which reads the profile.
    WriteFile("playerInfo.dat", std::string("\x01\x02 not a profile", 16));
    Load();
    Tick(2);
    ASSERT_NE(S().notices, nullptr);
    ASSERT_FALSE(S().notices->Banners().empty()) << "the damaged profile is told";
    // Both must be up at once for the comparison: the damaged file leaves a fresh profile, whose
    // privacy question is still open.
    ASSERT_NE(S().privacy->shownScreen, nullptr);
    // Climbs from the object to the nearest canvas, itself included, and returns that canvas's
    // sort order; without a canvas it gives -1.
    const auto order = [](SceneObject* o) {
        for (SceneObject* p = o; p; p = p->parent())
            if (const auto* c = p->GetComponent<engine::Canvas>()) return c->sortOrder();
        return -1;
    };
    EXPECT_GT(order(S().notices->Banners().front()), order(S().privacy->shownScreen));
}

TEST_F(MenuServicesTest, TheAdvertConsentWaitsForTheMenuWhenTheTableComesFirst) {
    // SetUp() stores an answered consent; removing it before a scene loads leaves the question
    // open.
    std::filesystem::remove(dataDir + "/consent.json");
    engine::Engine::Get().LoadScene(2);  // the game scene entered directly
    Tick(5);
    EXPECT_EQ(Find("ConsentDialog"), nullptr) << "the dealt table is not covered";
    EXPECT_NE(GameManager::Instance(), nullptr);

    engine::Engine::Get().LoadScene(1);
    Tick(2);
    EXPECT_NE(Find("ConsentDialog"), nullptr) << "the next menu asks";
}

TEST_F(MenuServicesTest, ACloudLoadAndASignOutRebuildTheRealMenuFromTheProfile) {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string; the final
    // folder name is known only after the call.
    std::string syncTmpl = (std::filesystem::temp_directory_path() / "okey-menu-sync-XXXXXX").string();
    ASSERT_NE(mkdtemp(syncTmpl.data()), nullptr);
    const std::string sync = syncTmpl;
    // The backup of another machine: level 6 with 4200 gold.
    PlayerSaveData other;
    other.Level = 6;
    other.CurrentGold = 4200;
    // With these two flags set, the loaded profile brings up no privacy screen and gets no welcome
    // gift, which would turn 4,200 gold into 4,700 and break the header check below.
    other.PrivacyPolicyDecided = true;
    other.HasReceivedOneTimeReward_2_0_6 = true;
    {
        // Written in the form the game stores, under the file name the cloud load reads from the
        // chosen folder. The temporary stream closes at the end of its statement, so the file is
        // complete before the sign-in.
        const std::vector<std::uint8_t> bytes = DataConverter::ObjectToByteArray(other);
        std::ofstream(sync + "/user_cloud", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Runs frames until the cloud helper has no work left, for at most 30 seconds, so a stuck job
    // fails the test instead of hanging it. The short sleep keeps the loop from spinning, and the
    // two closing frames let the menu act on the result.
    const auto pump = [] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!CloudWorker::Instance()->Idle() && std::chrono::steady_clock::now() < end) {
            Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(CloudWorker::Instance()->Idle());
        Tick(2);
    };
    Open(500);
    ASSERT_NE(CloudWorker::Instance(), nullptr) << "the menu makes the cloud helper";
    CloudController* cloud = S().cloud;
    // A plain local folder serves as the backup place, so the test needs no network.
    cloud->FolderField->SetText(sync);
    cloud->OnSignIn();
    pump();
    ASSERT_TRUE(CloudWorker::Instance()->IsAlreadySignIn());

    // Kept for comparing addresses only; after the reload it must not be followed.
    const MainMenuController* before = parts.menu;
    cloud->OnCloudLoad();
    pump();
    // The backup is ahead of the new profile: the panel asks before it replaces it.
    ASSERT_TRUE(cloud->ConfirmPopUp->activeSelf());
    // Confirming replaces the profile and reloads the scene, so the local cloud pointer is stale
    // after the pump and later steps go through S().
    cloud->OnConfirm(true);
    pump();
    ASSERT_NE(parts.menu, before) << "the load rebuilt the menu scene";
    EXPECT_EQ(TextOf(parts.menu->PlayerLevel), "6");
    EXPECT_EQ(TextOf(parts.menu->PlayerGold), "4,200");
    EXPECT_TRUE(CloudWorker::Instance()->IsAlreadySignIn()) << "the helper lives across the reload";
    EXPECT_TRUE(S().progress->IsShown()) << "the rebuilt menu says how the load ended";
    EXPECT_EQ(
        TextOf(S().progress->ProgressMessage),
        LocalizationManager::GetLocalizedText("Load_Cloud_Success", LocalizationManager::TextType::NORMAL));
    // 132 frames, after which the message has closed by itself.
    Seconds(2.2f);
    EXPECT_FALSE(S().progress->IsShown());

    const MainMenuController* loaded = parts.menu;
    S().cloud->OnSignOut();
    Tick(3);
    EXPECT_NE(parts.menu, loaded) << "signing out rebuilt the menu too";
    EXPECT_FALSE(CloudWorker::Instance()->IsAlreadySignIn());
    EXPECT_TRUE(S().cloud->SignInButton->activeSelf()) << "the rebuilt panel offers the sign-in again";
    // With an error code the clean-up reports a failure there instead of throwing and failing a
    // test that has already made its checks.
    std::error_code ec;
    std::filesystem::remove_all(sync, ec);
}

TEST_F(MenuServicesTest, NothingInTheHeaderBottomBarOrSettingsScreenOverlapsInAnyWindow) {
    Open(500);
    // Opened so that its controls are active; the check below refuses an object that is hidden.
    parts.settings->SetActive(true);
    Tick();
    const struct { int w, h; } sizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {2560, 1080}};
    // Overlaps are looked for within a group, not between groups, because the open settings screen
    // lies over the rest of the menu.
    const std::vector<std::vector<std::string>> groups = {
        // The header, with the market button in its action row.
        {"AvatarFrame", "PlayerName", "LevelBar", "GoldBox", "MarketButton", "ProfileButton",
         "SettingsButton", "ExitButton"},
        // The bottom bar: the links of the device language, the gift, watch and earn, quick play.
        {"Link0", "Link2", "Link3", "Link4", "LinkCaption0", "LinkCaption2", "LinkCaption3", "LinkCaption4",
         "Gift", "WatchEarnButton", "QuickPlay"},
        // The settings screen, with the cloud section in its slot.
        {"GameTypeNext", "RoundCountNext", "SoundSwitch", "NotificationSwitch", "OpponentAvatarSwitch",
         "MascotBox", "MascotNext", "PrivacyPolicy", "CloudSection"},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h);
        // The frame after the size change lets the layout follow the new window before the boxes
        // are read.
        engine::Screen::SetSize(size.w, size.h);
        Tick();
        for (const auto& names : groups) {
            std::vector<ScreenLayout::Box> boxes;
            for (const std::string& name : names) {
                SceneObject* o = FindUnder(parts.canvas, name);
                ASSERT_NE(o, nullptr) << name;
                ASSERT_TRUE(o->activeInHierarchy()) << name;
                boxes.push_back(ScreenLayout::UiBox(*o));
            }
            const std::vector<std::string> problems = ScreenLayout::Check(boxes, size.w, size.h);
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        }
    }
    // Each link says where it leads.
    const std::pair<const char*, const char*> captions[] = {{"LinkCaption0", "Community"},
                                                            {"LinkCaption2", "Our games"},
                                                            {"LinkCaption3", "Okey Online"},
                                                            {"LinkCaption4", "Batak"}};
    for (const auto& [name, text] : captions) {
        SceneObject* o = FindUnder(parts.canvas, name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->GetComponent<engine::Text>()->text(), text);
    }
}

// The bottom bar's link captions, in both languages' rows, measured with the game's own font: whole
// inside their boxes at every size and at least 10 px tall in the smallest window.
TEST_F(MenuServicesTest, TheLinkCaptionsAreWholeAndReadableInEveryWindow) {
    // SetUp() installs no font, so the real one has to be in place before any text is laid out,
    // and the object has to live until the last measurement.
    testsupport::RealFonts fonts;
    ASSERT_TRUE(fonts.ok()) << "DejaVu Sans is needed to measure the texts";
    const struct { int w, h; } sizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {2560, 1080}};
    const struct {
        const char* language;
        const char* row;
        std::vector<int> links;
    } rows[] = {{"en-US", "AndroidButtons", {0, 2, 3, 4}}, {"tr-TR", "AndroidButtonsTR", {1, 2, 3, 5}}};
    for (const auto& r : rows) {
        // Loaded before Open(), so the menu is built with its texts in this language.
        LocalizationManager::LoadLocalizedText(r.language);
        Open(500);
        SceneObject* row = FindUnder(parts.canvas, r.row);
        ASSERT_NE(row, nullptr) << r.row;
        for (const auto& size : sizes) {
            engine::Screen::SetSize(size.w, size.h);
            Tick();
            for (int id : r.links) {
                SCOPED_TRACE(::testing::Message()
                             << r.language << " " << size.w << "x" << size.h << " link " << id);
                // Links 2 and 3 exist in both rows, so the search starts at this language's row;
                // from the canvas it could find the caption of the hidden one.
                SceneObject* o = FindUnder(row, "LinkCaption" + std::to_string(id));
                ASSERT_NE(o, nullptr);
                const engine::Text* text = o->GetComponent<engine::Text>();
                ASSERT_NE(text, nullptr);
                ASSERT_FALSE(text->text().empty());
                const engine::Rect box = ScreenLayout::UiBox(*o).rect;
                const float scale = engine::Canvas::Of(o)->ScaleFactor(size.w, size.h);
                // Laid out for the caption's box at this window's canvas scale, so both the
                // cut-off check and the pixel sizes belong to the window under test.
                const engine::RichText::Layout& laid = text->LayoutFor({box.width, box.height}, scale);
                EXPECT_FALSE(laid.overflows) << "\"" << text->text() << "\" is cut";
                // Starts far above any real glyph size, so the first glyph piece replaces it.
                // Pieces that are not glyphs, such as sprites, do not count.
                int smallest = 1 << 20;
                for (const engine::RichText::Piece& piece : laid.pieces)
                    if (piece.kind == engine::RichText::Piece::Kind::Glyphs)
                        smallest = std::min(smallest, piece.pixelSize);
                if (size.w == 800) {
                    EXPECT_GE(smallest, 10) << "\"" << text->text() << "\"";
                }
            }
        }
    }
    // The chosen language is shared state that the fixture's TearDown() does not reset, so it
    // would leak into the next test.
    LocalizationManager::Reset();
}

// Every text a player reads on the profile screen, the settings screen (with its notes shown) and
// the gold pop-up (with the welcome line), in both languages, measured with the game's own font: whole
// at every size and at least 10 px tall in the smallest window.
TEST_F(MenuServicesTest, TheScreensTextsAreWholeAndReadableInEveryWindow) {
    testsupport::RealFonts fonts;
    ASSERT_TRUE(fonts.ok()) << "DejaVu Sans is needed to measure the texts";
    const struct { int w, h; } sizes[] = {{800, 600}, {1280, 720}, {2560, 1080}};
    for (const char* language : {"en-US", "tr-TR"}) {
        LocalizationManager::LoadLocalizedText(language);
        Open(500);
        const std::string welcome =
            LocalizationManager::GetLocalizedText("Welcome_Gift", LocalizationManager::TextType::NORMAL);
        const std::string unavailable = LocalizationManager::GetLocalizedText(
            "Notifications_Unavailable", LocalizationManager::TextType::NORMAL);
        // The bet screen's summary at its longest: eleven rounds of the Folding game.
        Profile().CurrentRoundCount = 11;
        Profile().CurrentGameType = GameType::Folding;
        SceneObject* screens[] = {parts.profile, parts.settings, parts.giftGoldScreen, parts.betScreen};
        for (SceneObject* screen : screens) {
            ASSERT_NE(screen, nullptr);
            screen->SetActive(true);
            if (screen == parts.giftGoldScreen) {
                // Put in by hand, because Open() marks the welcome gift as already received and
                // the line would not appear.
                parts.menu->GiftReasonText->SetText(welcome);
                parts.menu->GiftReasonText->gameObject()->SetActive(true);
            }
            // Pressing the first room fills in the bet screen; 500 gold is well above its minimum
            // of 10, so the not-enough-gold pop-up stays away.
            if (screen == parts.betScreen) parts.rooms->Rooms[0]->OnRoomPressed();
            if (screen == parts.settings) {
                // The recording scheduler accepts every reminder here, so the note about
                // unavailable notifications has to be shown by hand.
                parts.settingsScreen->NotificationNote->SetText(unavailable);
                parts.settingsScreen->NotificationNote->gameObject()->SetActive(true);
            }
            for (const auto& size : sizes) {
                engine::Screen::SetSize(size.w, size.h);
                Tick();
                // Collected anew for each size, so a text added to the screen later is measured
                // without being listed here.
                for (engine::Text* text : screen->GetComponentsInChildren<engine::Text>()) {
                    if (text->text().empty()) continue;
                    SCOPED_TRACE(::testing::Message() << language << " " << size.w << "x" << size.h << " \""
                                                      << text->text() << "\"");
                    SceneObject* o = text->gameObject();
                    const engine::Rect box = ScreenLayout::UiBox(*o).rect;
                    const float scale = engine::Canvas::Of(o)->ScaleFactor(size.w, size.h);
                    const engine::RichText::Layout& laid = text->LayoutFor({box.width, box.height}, scale);
                    EXPECT_FALSE(laid.overflows) << "is cut";
                    // The larger windows need only whole texts; the 10 px limit is for the
                    // smallest one, where the scale is lowest.
                    if (size.w != 800) continue;
                    for (const engine::RichText::Piece& piece : laid.pieces)
                        if (piece.kind == engine::RichText::Piece::Kind::Glyphs) {
                            EXPECT_GE(piece.pixelSize, 10);
                        }
                }
            }
            // Hidden again so that the screens are measured one at a time.
            screen->SetActive(false);
        }
    }
    LocalizationManager::Reset();
}

}  // namespace
}  // namespace okey::menutest
