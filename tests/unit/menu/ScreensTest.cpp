// The profile and settings screens and the game table's sound switch, on the real menu scene.
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/UIImage.h"
#include "game/menu/AvatarScreenController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/SettingsController.h"
#include "game/menu/TableSoundSwitch.h"
#include "unit/menu/MenuFixture.h"

namespace okey::menutest {
namespace {

// A sound device that plays nothing.
class SilentDevice : public engine::AudioDevice {
  public:
    // Each clip gets the same voice number, and IsPlaying reports every voice as silent, so a
    // caller that polls sees its clip as finished at once.
    Voice Play(const engine::AudioClipPtr&, float) override { return 1; }
    void Stop(Voice) override {}
    bool IsPlaying(Voice) const override { return false; }
    void SetMasterVolume(float) override {}
};

// Both helpers switch a screen's object on and run one tick before handing out its controller, so
// a test reads the screen after a frame in which it was active. The tests bring the menu up first,
// either with Open or with Load, profile edits and a Tick.
class ScreensTest : public MenuTest {
  protected:
    AvatarScreenController& OpenProfile() {
        parts.profile->SetActive(true);
        Tick();
        return *parts.profileScreen;
    }
    SettingsController& OpenSettings() {
        parts.settings->SetActive(true);
        Tick();
        return *parts.settingsScreen;
    }
};

TEST_F(ScreensTest, NamesNeedTwoCharactersAndKeepTurkishLetters) {
    Open(500);
    AvatarScreenController& screen = OpenProfile();
    engine::InputField& field = *screen.InputFieldTmp;
    EXPECT_EQ(field.text(), "Player2804");

    // Setting the text only fills the field. The test then calls OnNameChanged itself, and that
    // call either accepts the name or puts the old one back.
    field.SetText("A");
    screen.OnNameChanged();
    EXPECT_EQ(field.text(), "Player2804") << "a one-letter name is refused";
    EXPECT_EQ(Profile().PlayerName, "Player2804");

    // Ş and ı take two bytes each in UTF-8. Comparing the whole string in the profile, the header
    // and the save shows that no letter is cut or replaced on the way.
    field.SetText("Şı");  // two letters, four bytes
    screen.OnNameChanged();
    EXPECT_EQ(Profile().PlayerName, "Şı");
    EXPECT_EQ(TextOf(parts.menu->PlayerName), "Şı");
    EXPECT_EQ(Stored().PlayerName, "Şı");

    field.SetText("Gülşen Ağaoğlu");
    screen.OnNameChanged();
    EXPECT_EQ(Stored().PlayerName, "Gülşen Ağaoğlu");
}

TEST_F(ScreensTest, ProfileShowsTheStatisticsAndAvatarArrowsWrapBothWays) {
    // Load comes before the profile edits and Tick after them, so the menu's first frame already
    // sees the edited values.
    Load();
    Profile().HasReceivedOneTimeReward_2_0_6 = true;
    Profile().GamePlayed = 12;
    Profile().GameWin = 5;
    Profile().PotsBroken = 2;
    Profile().TotalGoldEarned = 1234567;
    Tick();
    AvatarScreenController& screen = OpenProfile();
    EXPECT_EQ(TextOf(screen.PlayerStatTexts[0]), "12");
    EXPECT_EQ(TextOf(screen.PlayerStatTexts[1]), "5");
    EXPECT_EQ(TextOf(screen.PlayerStatTexts[2]), "2");
    // The gold total is grouped in threes with commas, which the small counts above cannot show.
    EXPECT_EQ(TextOf(screen.PlayerStatTexts[3]), "1,234,567");
    // What two of the counts leave out is said under them.
    for (const auto& [note, text] : {std::pair{"StatNote0", "Games Played: games you quit are not counted."},
                                     std::pair{"StatNote1",
                                               "Total Gold Earned: gold from gifts, clips and top-ups; "
                                               "winnings at the table are not counted."}}) {
        engine::SceneObject* o = engine::Engine::Get().ActiveScene()->Find(note);
        // A missing object has to end the test here, because the pointer is used on the next line.
        ASSERT_NE(o, nullptr) << note;
        EXPECT_TRUE(o->activeInHierarchy()) << note;
        EXPECT_EQ(TextOf(o->GetComponent<engine::Text>()), text);
    }
    // ... clear of the screen's other parts.
    std::vector<engine::ScreenLayout::Box> boxes;
    for (const char* name : {"StatNote0", "StatNote1", "AvatarFrame", "PreviousAvatar", "NextAvatar",
                             "StatRow3", "StatisticsButton"}) {
        engine::SceneObject* o = engine::Engine::Get().ActiveScene()->Find(name);
        ASSERT_NE(o, nullptr) << name;
        boxes.push_back(engine::ScreenLayout::UiBox(*o));
    }
    // Check returns its findings about the boxes within the screen's size, and an empty result
    // means there are none. The second call runs only when the expectation fails, to print those
    // findings.
    EXPECT_TRUE(engine::ScreenLayout::Check(boxes, engine::Screen::width(), engine::Screen::height()).empty())
        << ::testing::PrintToString(
               engine::ScreenLayout::Check(boxes, engine::Screen::width(), engine::Screen::height()));

    const int last = Data().AvatarsSO->GetUserAvatarCount() - 1;
    // With a single avatar the last index would be 0, and a wrap could not be told from standing
    // still. From index 0, one step back must give the last index, and one step forward from there
    // must give 0 again.
    ASSERT_GT(last, 0);
    screen.OnPreviousAvatarPressed();
    EXPECT_EQ(Profile().AvatarIndex, last);
    EXPECT_EQ(Stored().AvatarIndex, last);
    EXPECT_EQ(parts.menu->PlayerAvatar->sprite(), screen.AvatarImage->sprite()) << "the header follows";
    screen.OnNextAvatarPressed();
    EXPECT_EQ(Profile().AvatarIndex, 0);
    screen.OnNextAvatarPressed();
    EXPECT_EQ(Profile().AvatarIndex, 1);
}

TEST_F(ScreensTest, RoundCountAndGameTypeCycleWithWrapAround) {
    Load();
    Profile().CurrentRoundCount = 1;
    Tick();
    SettingsController& s = OpenSettings();
    // The string starts with the number on screen and then collects the profile's value after each
    // press. The list has five entries, so the fifth press comes back to 1.
    std::string seen = TextOf(s.RoundCountText);
    for (int i = 0; i < 5; ++i) {
        s.OnRoundCountPressed(true);
        seen += " " + std::to_string(Profile().CurrentRoundCount);
    }
    EXPECT_EQ(seen, "1 3 5 7 11 1");
    // False steps backwards, so from the first entry, 1, the count wraps to the last, 11.
    s.OnRoundCountPressed(false);
    EXPECT_EQ(Profile().CurrentRoundCount, 11);
    EXPECT_EQ(TextOf(s.RoundCountText), "11");
    EXPECT_EQ(Stored().CurrentRoundCount, 11);

    EXPECT_EQ(TextOf(s.GameTypeText), "Normal");
    s.OnGameTypePressed(true);
    EXPECT_EQ(Profile().CurrentGameType, GameType::Folding);
    EXPECT_EQ(TextOf(s.GameTypeText), "Folding");
    s.OnGameTypePressed(true);
    EXPECT_EQ(Profile().CurrentGameType, GameType::Normal);
    // There are two game types, so one step back from Normal wraps to Folding, the same place a
    // step forward leads to.
    s.OnGameTypePressed(false);
    EXPECT_EQ(Stored().CurrentGameType, GameType::Folding);
}

TEST_F(ScreensTest, OpeningTheSettingsChangesNothingEvenWithValuesOutsideTheLists) {
    int notificationCalls = 0;
    Load();
    Profile().HasReceivedOneTimeReward_2_0_6 = true;
    // The round counts go 1, 3, 5, 7, 11, so 4 matches none of them, and neither does 7 name a
    // listed game type. The screen falls back to showing the first entry of each list while the
    // profile keeps its own values.
    Profile().CurrentRoundCount = 4;
    Profile().CurrentGameType = static_cast<GameType>(7);
    Profile().Sounds = false;
    Profile().SendNotification = true;
    Profile().ShowOpponentAvatars = false;
    Tick();
    // The counter is put in after the first Tick, so only calls made from here on are counted.
    // Returning true reports that the request succeeded.
    parts.menu->NotifCont = [&](bool) {
        ++notificationCalls;
        return true;
    };
    // This is a copy taken after the menu's first frame, so whatever that frame changed is not
    // blamed on opening the settings.
    const PlayerSaveData before = Profile();
    SettingsController& s = OpenSettings();
    EXPECT_EQ(Profile(), before);
    EXPECT_EQ(notificationCalls, 0);
    EXPECT_EQ(TextOf(s.RoundCountText), "1");
    EXPECT_EQ(TextOf(s.GameTypeText), "Normal");
    // The switch pictures are ordered sound, opponent avatars, notifications. Sound has its own
    // pair of sprites, and the other two share the toggle pair.
    EXPECT_EQ(s.ToggleImages[0]->sprite(), s.DisabledSoundImage);
    EXPECT_EQ(s.ToggleImages[1]->sprite(), s.DisabledToggleImage);
    EXPECT_EQ(s.ToggleImages[2]->sprite(), s.EnabledToggleImage);

    // The first press moves on from the shown entry.
    s.OnRoundCountPressed(true);
    // The step starts from the 1 on screen and gives 3. Counting on from the stored 4 would have
    // given 5.
    EXPECT_EQ(Profile().CurrentRoundCount, 3);

    // Switches flip, save, and tell the reminder service about notifications.
    s.OnNotificationPressed(false);
    EXPECT_FALSE(Profile().SendNotification);
    EXPECT_EQ(notificationCalls, 1);
    EXPECT_EQ(s.ToggleImages[2]->sprite(), s.DisabledToggleImage);
    // The argument is not the new value: sounds were off, and a press with false turns them on.
    s.OnSoundPressed(false);
    EXPECT_TRUE(Stored().Sounds);
    s.OnOpponenetAvatarPressed(false);
    EXPECT_TRUE(Stored().ShowOpponentAvatars);
}

TEST_F(ScreensTest, SwitchesShowWhatThisSystemCanDoAndSayWhy) {
    // Reminders: this system schedules nothing (the menu's own attempt at its first frame fails).
    scheduler->fail = true;
    Load();
    Profile().HasReceivedOneTimeReward_2_0_6 = true;
    Profile().SendNotification = true;
    Tick();
    SettingsController& s = OpenSettings();
    EXPECT_TRUE(Profile().SendNotification) << "opening the screen changes no setting";
    // The profile still says on, but the picture shows what actually works, so the two differ
    // until the first press.
    EXPECT_EQ(s.ToggleImages[2]->sprite(), s.DisabledToggleImage);
    ASSERT_TRUE(s.NotificationNote->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(s.NotificationNote), "Not available on this system");
    // A press tries again; the failure leaves the switch, and the stored setting, off.
    s.OnNotificationPressed(false);
    EXPECT_FALSE(Profile().SendNotification);
    EXPECT_FALSE(Stored().SendNotification);
    EXPECT_EQ(s.ToggleImages[2]->sprite(), s.DisabledToggleImage);
    EXPECT_TRUE(s.NotificationNote->gameObject()->activeSelf());
    EXPECT_TRUE(scheduler->scheduled.empty());
    // Once scheduling works the press turns them on and the note goes.
    scheduler->fail = false;
    s.OnNotificationPressed(false);
    EXPECT_TRUE(Profile().SendNotification);
    EXPECT_EQ(s.ToggleImages[2]->sprite(), s.EnabledToggleImage);
    EXPECT_FALSE(s.NotificationNote->gameObject()->activeSelf());
    // The successful press leaves two reminders with the scheduler, where the failed one left
    // none.
    EXPECT_EQ(scheduler->scheduled.size(), 2u);

    // Sounds: on in the profile, but there is no sound device here.
    ASSERT_EQ(engine::AudioDevice::Get(), nullptr);
    EXPECT_TRUE(Profile().Sounds);
    EXPECT_EQ(s.ToggleImages[0]->sprite(), s.DisabledSoundImage);
    EXPECT_EQ(TextOf(s.SoundNote), "No sound device found");
    SilentDevice device;
    engine::AudioDevice::Install(&device);
    // The profile already has sounds on while the switch shows off. The press must end with the
    // enabled picture and not flip the setting to off.
    s.OnSoundPressed(true);
    // The device is a local object, so it is taken out again before the test ends. The picture
    // checked next is the one the press left behind.
    engine::AudioDevice::Install(nullptr);
    EXPECT_EQ(s.ToggleImages[0]->sprite(), s.EnabledSoundImage);
    EXPECT_FALSE(s.SoundNote->gameObject()->activeSelf());

    // The privacy policy shows its address: also where no browser opens it.
    std::vector<std::string> opened;
    // The opener records each address and returns false to report that nothing was opened, so the
    // note has to appear without a browser's help.
    engine::Platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return false;
    });
    EXPECT_FALSE(s.PolicyAddressText->gameObject()->activeSelf());
    s.OnPolicyWebsite();
    // The expected address is read from the build settings, so the test holds for whatever address
    // is configured there.
    const std::string url = BuildSettings::Current().Get("privacyPolicyUrl", "?");
    EXPECT_EQ(opened, std::vector<std::string>{url});
    ASSERT_TRUE(s.PolicyAddressText->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(s.PolicyAddressText), "The policy is at " + url);
}

TEST_F(ScreensTest, MascotChooserShowsTheOffStateForNoMascot) {
    Load();
    Profile().MascotID = "no-such-mascot";
    Tick();
    SettingsController& s = OpenSettings();
    // An unknown mascot falls back to index 0, the "empty" entry, for which the off object is
    // shown in place of the previewer.
    EXPECT_EQ(s.mascotIndex(), 0);
    EXPECT_TRUE(s._mascotPreviewer_Off->activeSelf());
    EXPECT_FALSE(s._mascotPreviewer->gameObject()->activeSelf());
    EXPECT_EQ(Profile().MascotID, "no-such-mascot") << "opening does not rewrite it";

    // The argument is a step and not an index. From 0, a step of 1 gives bunny at 1, then -2 gives
    // -1, which wraps to clover at the end, and 1 more wraps round to "empty" at 0.
    s.UpdateMascotIndex(1);
    EXPECT_EQ(Profile().MascotID, "bunny");
    EXPECT_TRUE(s._mascotPreviewer->gameObject()->activeSelf());
    EXPECT_FALSE(s._mascotPreviewer_Off->activeSelf());
    s.UpdateMascotIndex(-2);  // wraps to the last entry
    EXPECT_EQ(Stored().MascotID, "clover");
    s.UpdateMascotIndex(1);
    EXPECT_EQ(Profile().MascotID, "empty");
    EXPECT_TRUE(s._mascotPreviewer_Off->activeSelf());
}

TEST_F(ScreensTest, TableSoundSwitchFlipsAndSavesTheSetting) {
    Open(500);
    engine::SceneObject& o = engine::Engine::Get().ActiveScene()->Create("SoundSwitch");
    auto& image = o.AddComponent<engine::UIImage>();
    auto& sw = o.AddComponent<TableSoundSwitch>();
    // The switch is built by hand here, so its image and both sprites are set before the Tick that
    // gives it its first frame.
    sw.SoundImage = &image;
    sw.EnabledSoundImage = engine::MakeSprite(std::make_shared<engine::Image>(2, 2));
    sw.DisabledSoundImage = engine::MakeSprite(std::make_shared<engine::Image>(2, 2));
    SilentDevice device;
    // The device must be in place before the Tick, because without one the switch would show off
    // even though sounds are on.
    engine::AudioDevice::Install(&device);
    Tick();
    EXPECT_EQ(image.sprite(), sw.EnabledSoundImage);
    sw.OnSoundPressed();
    EXPECT_FALSE(Profile().Sounds);
    EXPECT_FALSE(Stored().Sounds);
    EXPECT_EQ(image.sprite(), sw.DisabledSoundImage);
    // Without a sound device it shows off, also with sounds on.
    engine::AudioDevice::Install(nullptr);
    // This press turns the setting from off to on while the picture stays off, so the saved choice
    // does not depend on a device being there.
    sw.OnSoundPressed();
    EXPECT_TRUE(Profile().Sounds);
    EXPECT_EQ(image.sprite(), sw.DisabledSoundImage);
}

}  // namespace
}  // namespace okey::menutest
