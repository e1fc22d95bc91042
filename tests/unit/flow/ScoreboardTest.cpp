// The score table's rows, modes and buttons, the message box's fades and the player card.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TransparencyGroup.h"
#include "game/flow/TableCues.h"
#include "unit/common/RecordingAudioDevice.h"

namespace okey::flowtest {
namespace {

bool Shown(const engine::SceneObject* o) {
    return o && o->activeSelf();
}

TEST_F(FlowTest, ThreeRoundsMakeThreeNumberedRowsInAContainerOf350) {
    Load();
    Profile().CurrentRoundCount = 3;
    Start();
    EXPECT_EQ(Board().RowCount(), 1);
    EXPECT_EQ(Board().roundsTable->sizeDelta().y, 250.0f);
    PlayGame({1, 2, 3});
    ASSERT_EQ(Board().RowCount(), 3);
    EXPECT_EQ(Board().roundsTable->sizeDelta().y, 350.0f);
    EXPECT_EQ(Board().roundsTable->sizeDelta().x, 0.0f);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Board().RowTexts(r)[0], std::to_string(r + 1) + ".");
        const auto rect = Board().Rows()[static_cast<size_t>(r)]->GetComponent<engine::RectTransform>();
        EXPECT_EQ(rect->anchoredPosition().y, -50.0f * static_cast<float>(r));
    }
    EXPECT_EQ(Board().subtitle->text(), "3 / 3 Normal");
    EXPECT_EQ(InvariantChecker::CheckScores(*gm), "");
    // Play again starts a fresh table: one row, totals "-", the title back.
    Press(Board().newGameButton);
    Tick();
    EXPECT_FALSE(Board().IsShown());
    EXPECT_EQ(Board().RowCount(), 1);
    EXPECT_EQ(Board().TotalTexts(), (std::vector<std::string>{"-", "-", "-", "-"}));
    EXPECT_EQ(Board().title->text(), "Score Table");
}

TEST_F(FlowTest, ModesShowTheirButtons) {
    Load();
    Profile().CurrentGameType = GameType::Folding;
    Start();
    Scoreboard& b = Board();
    b.PopUp(0);
    EXPECT_TRUE(b.IsShown());
    EXPECT_TRUE(Shown(b.closeButton));
    EXPECT_FALSE(Shown(b.quitButton) || Shown(b.continueButton) || Shown(b.newGameButton) ||
                 Shown(b.winBackground) || Shown(b.notEnoughGold));
    EXPECT_EQ(b.subtitle->text(), "1 / 3 Folding");
    Press(b.closeButton);
    EXPECT_FALSE(b.IsShown());

    FinishRound(2, RFT::Finished);
    EXPECT_TRUE(b.IsShown());
    EXPECT_TRUE(Shown(b.quitButton) && Shown(b.continueButton));
    EXPECT_FALSE(Shown(b.closeButton) || Shown(b.newGameButton) || Shown(b.winBackground) ||
                 Shown(b.notEnoughGold));
    EXPECT_EQ(b.quitButton->GetComponentInChildren<engine::Text>()->text(), "Quit");
    EXPECT_EQ(b.continueButton->GetComponentInChildren<engine::Text>()->text(), "Continue");
    // Continue closes the table, deals the next round and gives the user the controls back.
    EXPECT_FALSE(C(0).controlsEnabled);
    Press(b.continueButton);
    EXPECT_FALSE(b.IsShown());
    EXPECT_TRUE(C(0).controlsEnabled);
    EXPECT_EQ(GameManager::LiveContext().RoundCount(), 2);
    EXPECT_TRUE(gm->IsRoundInProgress());
}

TEST_F(FlowTest, GameEndOffersPlayAgainOnlyWithGoldForTheSameBet) {
    Load();
    Profile().CurrentGold = 10;  // exactly the bet: nothing left after it
    Profile().CurrentRoundCount = 1;
    Start();
    FinishRound(1, RFT::Finished);  // the user loses
    Scoreboard& b = Board();
    EXPECT_TRUE(Shown(b.quitButton));
    EXPECT_FALSE(Shown(b.closeButton) || Shown(b.continueButton) || Shown(b.newGameButton));
    EXPECT_TRUE(Shown(b.notEnoughGold));
    EXPECT_EQ(b.notEnoughGold->GetComponentInChildren<engine::Text>()->text(),
              "You don't have enough gold to play again at this bet.");
    EXPECT_EQ(b.title->text(), CardName(1) + " won the game!");
    EXPECT_FALSE(Shown(b.winBackground));

    // With the gold the winner of the same table gets, Play again is offered.
    TearDown();
    SetUp();
    Load();
    Profile().CurrentGold = 10;
    Profile().CurrentRoundCount = 1;
    Start();
    FinishRound(0, RFT::Finished);
    EXPECT_TRUE(Shown(Board().newGameButton));
    EXPECT_FALSE(Shown(Board().notEnoughGold));
    EXPECT_TRUE(Shown(Board().winBackground));
    EXPECT_EQ(Board().newGameButton->GetComponentInChildren<engine::Text>()->text(), "Play Again");
}

TEST_F(FlowTest, FirstGameAfterThePrivacyNoticeOffersOnlyQuitInTheMiddle) {
    Load();
    Data().DisableNewGameButtonForFirstGame = true;
    Profile().CurrentRoundCount = 1;
    Start();
    auto* quit = Board().quitButton->GetComponent<engine::RectTransform>();
    const engine::Vec2 before = quit->anchoredPosition();
    ASSERT_NE(before.x, 0.0f);
    FinishRound(0, RFT::Finished);
    EXPECT_FALSE(Shown(Board().newGameButton));
    EXPECT_FALSE(Shown(Board().notEnoughGold));
    EXPECT_EQ(quit->anchoredPosition(), (engine::Vec2{0.0f, before.y}));
    EXPECT_FALSE(Data().DisableNewGameButtonForFirstGame);
    // The next game (entered again from the menu) offers Play again; Quit stays where it was put.
    GameManager::LiveContext().StartGame();
    Board().PopDown();
    FinishRound(0, RFT::Finished);
    EXPECT_TRUE(Shown(Board().newGameButton));
    EXPECT_EQ(quit->anchoredPosition().x, 0.0f);
    // Centred Quit and Play again do not overlap.
    const engine::Rect q = quit->CanvasRect();
    const engine::Rect n = Board().newGameButton->GetComponent<engine::RectTransform>()->CanvasRect();
    EXPECT_LT(q.x + q.width, n.x);
}

TEST_F(FlowTest, QuitButtonLoadsTheMenu) {
    Load();
    Profile().CurrentRoundCount = 1;
    Start();
    FinishRound(1, RFT::Finished);
    // A real tap on the button, inside a frame as the pointer delivers it.
    const engine::Rect r = Board().quitButton->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
    engine::Input::BeginFrame();
    engine::Input::OnPointerPress(p);
    Tick();
    engine::Input::BeginFrame();
    engine::Input::OnPointerRelease(p);
    Tick();
    engine::Input::BeginFrame();
    EXPECT_EQ(engine::Engine::Get().ActiveScene()->buildIndex(), 1);
}

TEST_F(FlowTest, NewMessageCutsThePreviousOneAndFadesInFromInvisible) {
    LoadAndStart();
    PopUpMessage& box = *gm->popUpMessage;
    EXPECT_EQ(box.Alpha(), 0.0f);
    GameManager::LiveContext().DisplayMessage("first");
    EXPECT_EQ(box.Message(), "first");
    Seconds(0.1f);
    EXPECT_GT(box.Alpha(), 0.3f);
    EXPECT_LT(box.Alpha(), 0.8f);
    Seconds(0.3f);
    EXPECT_EQ(box.Alpha(), 1.0f);
    GameManager::LiveContext().DisplayMessage("second");
    EXPECT_EQ(box.Message(), "second");
    EXPECT_EQ(box.Alpha(), 0.0f);
    Tick();
    EXPECT_LT(box.Alpha(), 0.2f);
    // Fade in 0.2 s, shown 0.8 s, fade out 0.3 s: gone after about 1.3 s, not before 1.0 s.
    Seconds(0.9f);
    EXPECT_EQ(box.Alpha(), 1.0f);
    Seconds(0.2f);
    EXPECT_GT(box.Alpha(), 0.0f);
    EXPECT_LT(box.Alpha(), 1.0f);
    Seconds(0.4f);
    EXPECT_EQ(box.Alpha(), 0.0f);
    EXPECT_FALSE(box.Animating());
    // The box never blocks a touch on the table.
    EXPECT_FALSE(box.GetComponent<engine::TransparencyGroup>()->blocksRaycasts());
}

TEST_F(FlowTest, PlayerCardShowsValuesSetBeforeItWasCreatedAndResetsItsStatus) {
    Load();
    engine::Scene& scene = *gm->gameObject()->scene();
    engine::SceneObject& cardObject = scene.Create("Card");
    cardObject.SetActive(false);
    auto& name = scene.Create("Name", &cardObject).AddComponent<engine::WorldText>();
    auto& status = scene.Create("RoundStateText", &cardObject).AddComponent<engine::WorldText>();
    auto& avatar = scene.Create("Avatar", &cardObject).AddComponent<engine::SpriteRenderer>();
    PlayerCard& card = cardObject.AddComponent<PlayerCard>();
    card.SetNameString("Ayşe");
    card.SetStatusString("105 Series");
    auto sprite = engine::MakeSprite(std::make_shared<engine::Image>(2, 2));
    card.SetAvatarSprite(sprite);
    EXPECT_EQ(name.text(), "");
    cardObject.SetActive(true);  // created now
    EXPECT_EQ(name.text(), "Ayşe");
    EXPECT_EQ(status.text(), "105 Series");
    EXPECT_EQ(avatar.sprite(), sprite);
    card.SetNameString("Ali");
    EXPECT_EQ(name.text(), "Ali");
    card.PlayerCardReset();
    EXPECT_EQ(status.text(), "-");
    // Each round resets the seats' cards.
    Start();
    GameManager::LiveContext().OpenedSerial(&C(2), 111);
    FinishRound(2, RFT::Finished);
    Press(Board().continueButton);
    EXPECT_EQ(SeatAt(2).PlayerCard()->StatusString(), "-");
}

}  // namespace
}  // namespace okey::flowtest

namespace okey::flowtest {
namespace {

// In a long game the newest round's row is scrolled into the table's view.
TEST_F(FlowTest, TheNewestRoundRowIsInViewInALongGame) {
    Load();
    Profile().CurrentRoundCount = 7;
    Start();
    PlayGame({1, 2, 3, 1, 2, 3, 1});
    ASSERT_EQ(Board().RowCount(), 7);
    engine::SceneObject* view = Board().roundsTable->gameObject()->parent();
    ASSERT_NE(view, nullptr);
    const engine::Rect viewRect = view->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect last = Board().Rows().back()->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GE(last.y, viewRect.y - 0.5f);
    EXPECT_LE(last.y + last.height, viewRect.y + viewRect.height + 0.5f);
    const engine::Rect first = Board().Rows().front()->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_LT(first.y, viewRect.y);  // the first rounds have scrolled out above
}

}  // namespace
}  // namespace okey::flowtest

namespace okey::flowtest {
namespace {

// What a text widget shows, read back through the rich-text parser: the plain characters, and
// whether any run got a colour or a size other than the widget's own.
struct Display {
    std::string text;
    bool styled = false;
};
Display Displayed(const engine::Text& t) {
    Display out;
    for (const auto& span : engine::RichText::Parse(t.text(), t.fontSize(), t.bold(), t.richText())) {
        out.text += span.text;
        out.styled = out.styled || span.hasColor || span.size != t.fontSize() ||
                     span.kind != engine::RichText::Span::Kind::Text;
    }
    return out;
}

// A profile name full of rich-text tags shows as typed in every widget that shows a name: the
// player card, the score table's names row, the "won the game" title and the message box.
TEST_F(FlowTest, PlayerTypedNameShowsLiterallyEverywhereANameIsShown) {
    const std::string name = "<color=#ff0000><size=60>BIG</size><sprite=0><br><b>x";
    Load();
    Profile().PlayerName = name;
    Profile().CurrentRoundCount = 1;
    Start();
    EXPECT_EQ(SeatAt(0).PlayerCard()->NameString(), name);  // world text: drawn as plain text

    std::vector<const engine::Text*> widgets;
    for (const engine::Text* t : Board().nameRow->GetComponentsInChildren<engine::Text>(true))
        if (t->gameObject() != Board().nameRow) widgets.push_back(t);
    ASSERT_EQ(widgets.size(), 4u);
    const Display row = Displayed(*widgets[0]);
    EXPECT_EQ(row.text, name);
    EXPECT_FALSE(row.styled);

    const engine::Text* message = gm->popUpMessage->gameObject()->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(message, nullptr);
    const struct {
        const char* what;
        std::function<void()> act;
        std::string expected;
    } announcements[] = {
        {"penalty", [&] { GameManager::LiveContext().AddPenalty(&C(0)); },
         name + " got a penalty! +101 points."},
        {"series", [&] { GameManager::LiveContext().OpenedSerial(&C(0), 105); },
         name + " opened with series: 105 points!"},
        {"pairs", [&] { GameManager::LiveContext().OpenedDouble(&C(0), 5); },
         name + " opened with pairs: 5 pairs!"},
    };
    for (const auto& a : announcements) {
        a.act();
        const Display m = Displayed(*message);
        EXPECT_EQ(m.text, a.expected) << a.what;
        EXPECT_FALSE(m.styled) << a.what;
    }

    FinishRound(0, RFT::Finished);  // the user wins the one-round game
    ASSERT_NE(Board().title, nullptr);
    const Display title = Displayed(*Board().title);
    EXPECT_EQ(title.text, name + " won the game!");
    EXPECT_FALSE(title.styled);
}

}  // namespace
}  // namespace okey::flowtest

namespace okey::flowtest {
namespace {

TEST_F(FlowTest, TheScoreTablesButtonsClickOnlyWithSoundsOn) {
    Load();
    Profile().CurrentRoundCount = 3;
    Start();
    ::testsupport::RecordingAudioDevice device;
    engine::AudioDevice::Install(&device);
    const std::string click = TableCues::ClipOf(TableCue::Button)->name();
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "sounds on" : "sounds off");
        Profile().Sounds = on;
        FinishRound(on ? 1 : 2, RFT::Finished);
        device.played.clear();
        Press(Board().continueButton);
        Tick();
        EXPECT_EQ(std::count(device.played.begin(), device.played.end(), click), on ? 1 : 0);
    }
    engine::AudioDevice::Install(nullptr);
}

}  // namespace
}  // namespace okey::flowtest
