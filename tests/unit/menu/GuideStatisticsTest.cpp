// How to play and the statistics screen on the real menu: they open from the header and the
// profile screen and close with Esc, they lay out in every window of the table's layout test in
// both languages (nothing overlaps, nothing leaves the window or its panel, every text fits), and
// the charts follow a recorded event log; a missing or damaged log gives the empty state.
#include <SDL_ttf.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ImageRenderDevice.h"
#include "engine/render/PngWriter.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIPolyline.h"
#include "engine/ui/UISystem.h"
#include "game/economy/GoldFormatter.h"
#include "game/localization/LocalizationManager.h"
#include "game/menu/HowToPlayScreen.h"
#include "game/menu/StatisticsScreen.h"
#include "game/profile/GameSettings.h"
#include "game/profile/PlayerSaveData.h"
#include "game/rules/Scoring.h"
#include "unit/common/RealFonts.h"
#include "unit/common/ShotSupport.h"
#include "unit/menu/MenuFixture.h"

namespace okey::menutest {
namespace {

using engine::Rect;
using engine::SceneObject;
using engine::ScreenLayout;

using testsupport::RealFonts;

// The shapes run from 4:3 (800x600) to very wide (2560x1080, about 2.37 to 1), so both narrow and
// flat layouts are measured.
constexpr struct {
    int w, h;
} kWindows[] = {{800, 600}, {960, 600}, {1024, 768}, {1280, 560}, {1280, 720}, {1920, 1080}, {2560, 1080}};

// A fixture log: three games in rooms 0 and 2 with their gold, their rounds, a start event (not a
// result), a damaged line and a line of another kind.
const char* kFixtureLog =
    R"({"time":"t","kind":"design","name":"Session_Start"}
{"time":"t","kind":"progression","status":"Start","prog1":"New game","prog2":"Room 0","prog3":"Type Normal"}
{"time":"t","kind":"design","name":"End of round: Room 0: Type Normal: Finish Okey"}
{"time":"t","kind":"progression","status":"Complete","prog1":"User won","prog2":"Room 0","prog3":"Type Normal"}
{"time":"t","kind":"game","room":0,"type":"Normal","won":true,"finish":"Okey","rounds":1,"bet":50,"gold":1400}
{"time":"t","kind":"design","name":"End of round: Room 2: Type Normal: Finish Finished"}
{"time":"t","kind":"design","name":"End of round: Room 2: Type Normal: Finish Regular"}
{"time":"t","kind":"progression","status":"Complete","prog1":"User lost","prog2":"Room 2","prog3":"Type Normal"}
{"time":"t","kind":"game","room":2,"type":"Normal","won":false,"finish":"Regular","rounds":2,"bet":200,"gold":800}
{"kind":"progression","status":"Compl
{"time":"t","kind":"design","name":"End of round: Room 2: Type Folding: Finish FromHand"}
{"time":"t","kind":"progression","status":"Complete","prog1":"User won","prog2":"Room 2","prog3":"Type Folding"}
{"time":"t","kind":"game","room":2,"type":"Folding","won":true,"finish":"FromHand","rounds":1,"bet":200,"gold":2000}
{"time":"t","kind":"resource","flow":"Source","currency":"Gold","amount":10,"itemType":"Gift","itemId":"x"}
)";

// Tests write analytics.jsonl into the fixture's data folder, open the menu over it and then look
// the screens up by object name. ExpectSound does the layout checks; GuideBoxes and
// StatisticsBoxes supply the boxes it compares.
class GuideStatisticsTest : public MenuTest {
  protected:
    // The language and the window size are static state that outlives a test. They are restored
    // here and not at the end of a test body, because a failed ASSERT leaves the body early.
    void TearDown() override {
        LocalizationManager::LoadLocalizedText("en-US");
        engine::Screen::SetSize(1280, 720);
        MenuTest::TearDown();
    }
    // Searches the scene that is active now, so a menu must be open. Hidden objects have to be
    // found too: the guide is looked up before its first opening.
    SceneObject* Find(const std::string& name) { return engine::Engine::Get().ActiveScene()->Find(name); }
    // The controller belongs to the current scene. Open loads the menu again, so a reference taken
    // before it must be fetched anew, as the layout test does for each language.
    HowToPlayController& Guide() { return *Find("HowToPlayScreen")->GetComponent<HowToPlayController>(); }
    StatisticsController& Stats() { return *Find("StatisticsScreen")->GetComponent<StatisticsController>(); }
    // Passes a null object on as a null button, so a lookup by name can be handed in directly.
    static engine::Button* ButtonOf(SceneObject* o) {
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    static Rect ScreenRectOf(const SceneObject& o) { return ScreenLayout::UiBox(o).rect; }
    // Walks from the object up through its parents to the nearest Canvas, and gives 1 when there
    // is none. Text layout needs this factor besides the rectangle's size. The const_cast is there
    // to call GetComponent from a const object; nothing is changed.
    static float CanvasScale(const SceneObject& o) {
        for (const SceneObject* p = &o; p; p = p->parent())
            if (const auto* canvas = const_cast<SceneObject*>(p)->GetComponent<engine::Canvas>())
                return canvas->ScaleFactor();
        return 1;
    }

    // Every shown text under root fits its rectangle; every shown picture or text lies inside the
    // panel; the boxes named do not overlap one another or leave the window.
    void ExpectSound(SceneObject& root, SceneObject& panel, const std::vector<ScreenLayout::Box>& boxes,
                     int w, int h) {
        // The panel's rectangle and scale are read once, so the window size must be set before the
        // call and stay the same during it.
        const Rect p = ScreenRectOf(panel);
        const float scale = CanvasScale(panel);
        // Half a unit of slack on each side absorbs float rounding: with a panel from x 100 to
        // 700, a right edge at 700.4 passes and one at 700.6 fails.
        const auto inside = [&](const Rect& r) {
            constexpr float kSlack = 0.5f;
            return r.x >= p.x - kSlack && r.y >= p.y - kSlack && r.x + r.width <= p.x + p.width + kSlack &&
                   r.y + r.height <= p.y + p.height + kSlack;
        };
        for (engine::Text* t : root.GetComponentsInChildren<engine::Text>()) {
            // activeInHierarchy also takes hidden parents into account, so the texts of guide
            // pages that are not on show are skipped. They get their turn when the test shows
            // their page.
            if (!t->gameObject()->activeInHierarchy() || t->text().empty()) continue;
            const Rect r = ScreenRectOf(*t->gameObject());
            // The text is laid out at its rectangle's size with the canvas scale of the panel, so
            // the panel and the texts must sit under the same canvas.
            EXPECT_FALSE(t->LayoutFor({r.width, r.height}, scale).overflows)
                << "text '" << t->text() << "' (" << t->gameObject()->name() << ") does not fit";
            EXPECT_TRUE(inside(r)) << t->gameObject()->name() << " leaves the panel";
        }
        for (engine::UIImage* i : root.GetComponentsInChildren<engine::UIImage>()) {
            // The root's own picture is exempt, because for the two screens the root is the layer
            // around the panel and may be larger than it.
            if (!i->gameObject()->activeInHierarchy() || i->gameObject() == &root) continue;
            if (i->gameObject()->name() == "Rim") continue;  // the frame around the panel
            EXPECT_TRUE(inside(ScreenRectOf(*i->gameObject())))
                << i->gameObject()->name() << " leaves the panel";
        }
        // Check answers with a list of problems, which is printed whole on failure. With an empty
        // box list the text and picture checks above are the part that counts.
        const std::vector<std::string> problems = ScreenLayout::Check(boxes, w, h);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }

    // The guide's own boxes on the page shown: the controls, the page's title and text, and for each
    // example the tiles (with their signs) and the caption; on the scoring page each table row.
    std::vector<ScreenLayout::Box> GuideBoxes() {
        // Call it after ShowPage, as it reads the page now on show. The controls come first, then
        // the parts that depend on the page.
        HowToPlayController& g = Guide();
        std::vector<ScreenLayout::Box> boxes = {
            ScreenLayout::UiBox(*Find("HowToPlayScreen")->FindChild("CloseButton")),
            ScreenLayout::UiBox(*g.previous->gameObject()), ScreenLayout::UiBox(*g.pageNumber->gameObject()),
            ScreenLayout::UiBox(*g.next->gameObject())};
        for (engine::Button* b : g.sectionButtons) boxes.push_back(ScreenLayout::UiBox(*b->gameObject()));
        SceneObject* page = g.pages[static_cast<size_t>(g.page())];
        boxes.push_back(ScreenLayout::UiBox(*page->FindChild("Title", false)));
        boxes.push_back(ScreenLayout::UiBox(*page->FindChild("Text", false)));
        // The examples are numbered from 0 without gaps, and the first missing number ends the
        // loop. A page without examples adds nothing here.
        for (int e = 0;; ++e) {
            SceneObject* row = page->FindChild("Example" + std::to_string(e), false);
            if (!row) break;
            Rect tiles{};
            bool any = false;
            for (engine::UIImage* i : row->GetComponentsInChildren<engine::UIImage>()) {
                const Rect r = ScreenRectOf(*i->gameObject());
                // The first picture sets the rectangle. Starting the union from the zero rectangle
                // would stretch it to the window's corner and report false overlaps.
                if (!any) {
                    tiles = r;
                    any = true;
                }
                // Grows the rectangle to the union of itself and the next picture: tiles at x 100
                // and 150, each 40 wide, give x0 100 and x1 190, so a width of 90. As one box, the
                // pictures of a row are not compared with one another.
                const float x0 = std::min(tiles.x, r.x), y0 = std::min(tiles.y, r.y);
                const float x1 = std::max(tiles.x + tiles.width, r.x + r.width);
                const float y1 = std::max(tiles.y + tiles.height, r.y + r.height);
                tiles = {x0, y0, x1 - x0, y1 - y0};
            }
            boxes.push_back({row->name() + " tiles", tiles});
            boxes.push_back({row->name() + " caption", ScreenRectOf(*row->FindChild("Caption", false))});
        }
        // Looks for a row for each of the six finish types; a page without such rows adds no
        // boxes.
        for (int f = 0; f < 6; ++f)
            if (SceneObject* r = page->FindChild("Finish" + std::to_string(f), false))
                boxes.push_back(ScreenLayout::UiBox(*r));
        return boxes;
    }
    // Each chart counts as one box here. The texts inside a chart are compared with one another in
    // the layout test, since they would overlap their own chart's box.
    std::vector<ScreenLayout::Box> StatisticsBoxes() {
        SceneObject* layer = Find("StatisticsScreen");
        std::vector<ScreenLayout::Box> boxes;
        for (const char* name : {"Title", "Summary", "CloseButton", "RoomsChart", "FinishChart", "GoldChart"})
            boxes.push_back(ScreenLayout::UiBox(*layer->FindChild(name)));
        return boxes;
    }

    // A picture of the screen for people to look at, when OKEY_SHOT_DIR is set.
    static void ShotAt(const std::string& name, int w, int h) {
        // Without a shot folder nothing is rendered, so an ordinary run does not pay for the
        // pictures.
        if (!testsupport::ShotDir()) return;
        engine::ImageRenderDevice dev(w, h);
        // The world is drawn first and the UI over it; the other way round the world could cover
        // the screens.
        engine::WorldRenderer::Draw(dev);
        engine::UISystem::Get().Draw(dev);
        engine::PngWriter::Write(dev.image(), std::string(testsupport::ShotDir()) + "/" + name + ".png");
    }
};

TEST_F(GuideStatisticsTest, TheHeaderOpensTheGuideTheProfileOpensTheStatisticsAndEscClosesTopmostFirst) {
    Open(500);
    SceneObject* guide = Find("HowToPlayScreen");
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->activeSelf());
    ButtonOf(Find("HowToPlayButton"))->Click();
    Tick();
    EXPECT_TRUE(guide->activeSelf());
    EXPECT_EQ(Guide().page(), 0);
    // Each Key call runs a frame of its own, so two presses turn two pages, from 0 to 2.
    Key(engine::Key::Right);
    Key(engine::Key::Right);
    EXPECT_EQ(Guide().page(), 2);
    EXPECT_FALSE(Guide().pages[0]->activeSelf());
    EXPECT_TRUE(Guide().pages[2]->activeSelf());
    Key(engine::Key::Escape);
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_FALSE(parts.exitQuestion->activeSelf()) << "one Esc closes one screen";

    parts.avatarButton->Click();
    Tick();
    ASSERT_TRUE(parts.profile->activeSelf());
    // The statistics open over the profile, which stays active below. That gives the two Esc
    // presses that follow two screens to close, one each.
    ButtonOf(parts.profile->FindChild("StatisticsButton"))->Click();
    Tick();
    SceneObject* stats = Find("StatisticsScreen");
    EXPECT_TRUE(stats->activeSelf());
    Key(engine::Key::Escape);
    EXPECT_FALSE(stats->activeSelf());
    EXPECT_TRUE(parts.profile->activeSelf()) << "the profile screen under it stays";
    Key(engine::Key::Escape);
    EXPECT_FALSE(parts.profile->activeSelf());
}

TEST_F(GuideStatisticsTest, BothScreensLayOutInEveryWindowInBothLanguages) {
    RealFonts fonts;
    for (const char* lang : {"en-US", "tr-TR"}) {
        SCOPED_TRACE(lang);
        ASSERT_TRUE(LocalizationManager::LoadLocalizedText(lang));
        WriteFile("analytics.jsonl", kFixtureLog);
        Open(500);
        HowToPlayController& guide = Guide();
        guide.Open();
        Tick();
        for (const auto& size : kWindows) {
            SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h);
            engine::Screen::SetSize(size.w, size.h);
            for (int p = 0; p < guide.pageCount(); ++p) {
                SCOPED_TRACE(::testing::Message() << "page " << p);
                guide.ShowPage(p);
                Tick();
                SceneObject* layer = Find("HowToPlayScreen");
                ExpectSound(*layer, *layer->FindChild("Box", false), GuideBoxes(), size.w, size.h);
                if (p == 1 || p == 5)
                    ShotAt(std::string("guide-") + lang + "-" + std::to_string(p) + "-" +
                               std::to_string(size.w) + "x" + std::to_string(size.h),
                           size.w, size.h);
            }
        }
        guide.Close();
        // The profile screen with its new statistics button.
        parts.profile->SetActive(true);
        Tick();
        // Each statistic's name fits its row at its own size: shrunk to fit, the longest one
        // ("Kazanılan Toplam Altın") was a few pixels tall in a small window.
        for (int i = 0; i < 4; ++i) {
            SceneObject* label = parts.profile->FindChild("StatLabel" + std::to_string(i));
            ASSERT_NE(label, nullptr);
            const engine::Text& text = *label->GetComponent<engine::Text>();
            EXPECT_LE(text.PreferredSize().x, label->GetComponent<engine::RectTransform>()->size().x)
                << "'" << text.text() << "' is shrunk to fit its row";
        }
        for (const auto& size : kWindows) {
            SCOPED_TRACE(::testing::Message() << "profile " << size.w << "x" << size.h);
            engine::Screen::SetSize(size.w, size.h);
            std::vector<ScreenLayout::Box> boxes;
            for (const char* name :
                 {"StatisticsButton", "StatRow0", "StatRow1", "StatRow2", "StatRow3", "AvatarFrame",
                  "PreviousAvatar", "NextAvatar", "NameField", "NameHint", "CloseButton"})
                boxes.push_back(ScreenLayout::UiBox(*parts.profile->FindChild(name)));
            ExpectSound(*parts.profile->FindChild("StatisticsButton"), *parts.profile->FindChild("Panel"),
                        boxes, size.w, size.h);
        }
        ShotAt(std::string("profile-") + lang, 1280, 720);
        parts.profile->SetActive(false);
        Find("StatisticsScreen")->SetActive(true);
        Tick();
        ASSERT_FALSE(Stats().history().empty());
        for (const auto& size : kWindows) {
            SCOPED_TRACE(::testing::Message() << "statistics " << size.w << "x" << size.h);
            engine::Screen::SetSize(size.w, size.h);
            Tick();
            SceneObject* layer = Find("StatisticsScreen");
            ExpectSound(*layer, *layer->FindChild("Box", false), StatisticsBoxes(), size.w, size.h);
            // Inside each chart no two texts share a place.
            for (const char* chart : {"RoomsChart", "FinishChart", "GoldChart"}) {
                std::vector<ScreenLayout::Box> texts;
                for (engine::Text* t : layer->FindChild(chart)->GetComponentsInChildren<engine::Text>())
                    if (!t->text().empty())
                        texts.push_back({t->gameObject()->name() + " '" + t->text() + "'",
                                         ScreenRectOf(*t->gameObject())});
                const std::vector<std::string> problems = ScreenLayout::Check(texts, size.w, size.h);
                EXPECT_TRUE(problems.empty()) << chart << ": " << ::testing::PrintToString(problems);
            }
            ShotAt(std::string("stats-") + lang + "-" + std::to_string(size.w) + "x" + std::to_string(size.h),
                   size.w, size.h);
        }
        // The empty state lays out too.
        std::filesystem::remove(std::filesystem::path(dataDir) / "analytics.jsonl");
        Stats().Refresh();
        for (const auto& size : kWindows) {
            engine::Screen::SetSize(size.w, size.h);
            Tick();
            SceneObject* layer = Find("StatisticsScreen");
            ExpectSound(*layer, *layer->FindChild("Box", false), {}, size.w, size.h);
        }
        ShotAt(std::string("stats-empty-") + lang, 1280, 720);
        engine::Screen::SetSize(1280, 720);
    }
}

TEST_F(GuideStatisticsTest, TheChartsFollowTheRecordedGames) {
    WriteFile("analytics.jsonl", kFixtureLog);
    Open(500);
    Profile().GamePlayed = 2;  // fewer than the log holds: the log's count is shown
    Find("StatisticsScreen")->SetActive(true);
    Tick();
    StatisticsController& s = Stats();
    EXPECT_FALSE(s.emptyText->gameObject()->activeSelf());
    EXPECT_TRUE(s.charts->activeSelf());
    EXPECT_EQ(s.history().damagedLines, 1);
    EXPECT_EQ(s.summary->text(), "3 games played, 2 won");

    // The gold line: one point per game, evenly along x, at its height between the axis' ends.
    const std::vector<std::int64_t> gold = {1400, 800, 2000};
    const std::vector<engine::Vec2>& points = s.goldLine->points();
    ASSERT_EQ(points.size(), gold.size());
    for (size_t i = 0; i < gold.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].x, static_cast<float>(i) / 2.0f);
        EXPECT_NEAR(points[i].y, static_cast<float>(gold[i] - 800) / 1200.0f, 1e-6f);
    }
    EXPECT_TRUE(s.goldDots[2]->gameObject()->activeSelf());
    EXPECT_FALSE(s.goldDots[3]->gameObject()->activeSelf());
    EXPECT_EQ(s.goldTicks[0]->text(), "800");
    EXPECT_EQ(s.goldTicks[1]->text(), "1,400");
    EXPECT_EQ(s.goldTicks[2]->text(), "2,000");
    EXPECT_EQ(s.gameTicks[1]->text(), "3");
    EXPECT_FALSE(s.noGoldText->gameObject()->activeSelf());
    // Drawn, the line passes through the points in window pixels, lowest gold at the bottom.
    const Rect plot = ScreenRectOf(*s.goldLine->gameObject());
    const std::vector<engine::Vec2> px = s.goldLine->PixelPoints(plot);
    EXPECT_NEAR(px[1].y, plot.y + plot.height, 0.01f);
    EXPECT_NEAR(px[2].y, plot.y, 0.01f);

    // Rooms 1 and 3 (indices 0 and 2): games and wins as shares of the most games in a room.
    EXPECT_TRUE(s.rooms[0].root->activeSelf());
    EXPECT_TRUE(s.rooms[1].root->activeSelf());
    EXPECT_FALSE(s.rooms[2].root->activeSelf());
    EXPECT_EQ(s.rooms[0].label->text(), "R1");
    EXPECT_FLOAT_EQ(s.rooms[0].games->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(s.rooms[0].wins->fillAmount(), 0.5f);
    EXPECT_EQ(s.rooms[1].label->text(), "R3");
    EXPECT_FLOAT_EQ(s.rooms[1].games->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(s.rooms[1].wins->fillAmount(), 0.5f);
    EXPECT_EQ(s.roomsMax->text(), "2");
    // Finish types: one round each of Regular, Finished, Okey and FromHand.
    const int finishes[6] = {1, 1, 0, 1, 1, 0};
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(s.finishes[static_cast<size_t>(f)].value->text(), std::to_string(finishes[f])) << f;
        EXPECT_FLOAT_EQ(s.finishes[static_cast<size_t>(f)].bar->fillAmount(), static_cast<float>(finishes[f]))
            << f;
    }

    // Only the last games are drawn.
    GameHistory many;
    many.games = 30;
    for (int g = 0; g < 30; ++g) many.goldAfterGames.push_back(100 * g);
    s.Show(many);
    ASSERT_EQ(s.goldLine->points().size(), static_cast<size_t>(StatisticsController::kGoldGames));
    EXPECT_EQ(s.goldTicks[0]->text(), "1,000") << "the first of the last 20 games";
    EXPECT_FLOAT_EQ(s.goldLine->points().back().y, 1.0f);

    // The largest gold a profile holds keeps the axis in range.
    GameHistory rich;
    rich.games = 2;
    rich.goldAfterGames = {0, PlayerSaveData::MaxGold};
    s.Show(rich);
    EXPECT_EQ(s.goldTicks[0]->text(), "0");
    EXPECT_EQ(s.goldTicks[1]->text(), GoldFormatter::FormatGold(PlayerSaveData::MaxGold / 2));
    EXPECT_EQ(s.goldTicks[2]->text(), GoldFormatter::FormatGold(PlayerSaveData::MaxGold));
    EXPECT_FLOAT_EQ(s.goldLine->points()[1].y, 1.0f);
}

TEST_F(GuideStatisticsTest, AMissingOrDamagedLogGivesTheEmptyState) {
    // None of these logs holds a usable result. "wrong types" is well-formed JSON with fields of
    // the wrong kind, a negative amount, the largest 64-bit number and an unknown room and finish;
    // it must leave the history empty like the others.
    const struct {
        const char* name;
        const char* log;  // null: no file
    } cases[] = {
        {"no log", nullptr},
        {"garbage", "\x01\x02 not json\n{\"kind\":\n[1,2,3]\n"},
        {"wrong types", R"({"kind":"progression","status":"Complete","prog1":7,"prog2":["Room 1"]}
{"kind":"game","gold":"lots"}
{"kind":"game","gold":-5}
{"kind":"game","gold":9223372036854775807}
{"kind":"design","name":"End of round: Room x: Type Normal: Finish Nonsense"}
)"},
        {"only sessions", R"({"kind":"design","name":"Session_Start"})"},
    };
    Open(500);  // the menu's own session event starts a log: each case replaces it
    SceneObject* layer = Find("StatisticsScreen");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old file is removed first, so that the case with a null log really runs without one.
        std::filesystem::remove(std::filesystem::path(dataDir) / "analytics.jsonl");
        if (c.log) WriteFile("analytics.jsonl", c.log);
        layer->SetActive(true);
        Tick();
        StatisticsController& s = Stats();
        EXPECT_TRUE(s.history().empty());
        EXPECT_TRUE(s.emptyText->gameObject()->activeSelf());
        EXPECT_FALSE(s.charts->activeSelf());
        // An empty history alone does not tell a missing file from a file without results;
        // logFound keeps the two apart.
        EXPECT_EQ(s.history().logFound, c.log != nullptr);
        // Hiding the screen lets the next case activate it again, which is what makes it read the
        // new log.
        layer->SetActive(false);
    }
    // Games recorded before gold was: the charts show, the gold chart says why it is empty.
    WriteFile(
        "analytics.jsonl",
        R"({"kind":"progression","status":"Complete","prog1":"User lost","prog2":"Room 4","prog3":"Type Normal"})");
    // The screen is still hidden from the last case, so Refresh is called directly. The checks
    // below use activeSelf, an object's own flag, and so do not need the screen to be shown.
    Stats().Refresh();
    EXPECT_TRUE(Stats().charts->activeSelf());
    EXPECT_TRUE(Stats().noGoldText->gameObject()->activeSelf());
    EXPECT_FALSE(Stats().goldLine->gameObject()->activeSelf());
}

// The Penalties page shows the penalty mark on its example tile and carries the switch of the
// question before a costly discard: it shows the game settings' state and writes every change.
TEST_F(GuideStatisticsTest, ThePenaltiesPageSwitchesTheQuestionBeforeACostlyDiscard) {
    Open(500);
    HowToPlayController& guide = Guide();
    guide.Open();
    guide.ShowPage(4);
    Tick();
    SceneObject* page = guide.pages[4];
    ASSERT_NE(page->FindChild("Mark"), nullptr) << "the marked tile";
    SceneObject* toggle = page->FindChild("AskSwitch");
    ASSERT_NE(toggle, nullptr);
    engine::Text* state = toggle->FindChild("Text")->GetComponent<engine::Text>();
    EXPECT_EQ(state->text(), "On");
    ButtonOf(toggle)->Click();
    EXPECT_EQ(state->text(), "Off");
    EXPECT_FALSE(GameSettings::LoadCurrent().confirmPenaltyDiscard);
    guide.Close();
    guide.Open();
    Tick();
    EXPECT_EQ(state->text(), "Off") << "read again when the screen opens";
    ButtonOf(toggle)->Click();
    EXPECT_TRUE(GameSettings::LoadCurrent().confirmPenaltyDiscard);
    EXPECT_EQ(state->text(), "On");
}

TEST_F(GuideStatisticsTest, TheGuideQuotesTheRulesNumbersAndItsExamplesAddUp) {
    // The guide's content is available before a menu is opened, so its examples are checked
    // against the rules first, without a scene.
    const std::vector<GuidePage>& pages = GuidePages();
    ASSERT_EQ(pages.size(), 7u);
    // The opening examples reach the thresholds they illustrate.
    const GuideExample& serial = pages[1].examples[0];
    // An example may exceed the threshold but not fall short of it. The caption's number is
    // compared with the computed value, so changing the tiles without the caption fails here.
    EXPECT_GE(GuideValue(serial.groups), rules::kOpenSerialPoints);
    EXPECT_EQ(serial.captionArgs[0], std::to_string(GuideValue(serial.groups)));
    const GuideExample& pairs = pages[1].examples[1];
    EXPECT_EQ(pairs.groups.size(), static_cast<size_t>(rules::kOpenPairsCount));
    for (const auto& pair : pairs.groups) {
        // An ASSERT, because the next two lines index both tiles of the pair.
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(pair[0].number, pair[1].number);
        EXPECT_EQ(pair[0].color, pair[1].color);
    }

    // Shown, the texts carry the numbers of the rules and none is left as a placeholder.
    Open(500);
    HowToPlayController& guide = Guide();
    guide.Open();
    Tick();
    // Reads pages that are not on show as well: the guide is on another page, yet its texts must
    // already be filled in.
    const auto textOf = [&](int page, const char* name) {
        return guide.pages[static_cast<size_t>(page)]
            ->FindChild(name, false)
            ->GetComponent<engine::Text>()
            ->text();
    };
    EXPECT_EQ(textOf(1, "Title"), "Opening: 101 points or 5 pairs");
    EXPECT_NE(textOf(4, "Text").find("costs 101 points"), std::string::npos) << textOf(4, "Text");
    EXPECT_NE(textOf(5, "Text").find("202 if they never opened"), std::string::npos) << textOf(5, "Text");
    // The search includes inactive objects here, because just one page is shown at a time. An
    // opening brace left in a text means that an argument was not filled in.
    for (engine::Text* t : Find("HowToPlayScreen")->GetComponentsInChildren<engine::Text>(true))
        EXPECT_EQ(t->text().find('{'), std::string::npos) << t->gameObject()->name() << ": " << t->text();
    // The scoring table: each finish's points and factor as the settlement counts them.
    guide.ShowPage(5);
    SceneObject* scoring = guide.pages[5];
    // The cells are looked up on the page and not inside a row; their names join the row's name
    // and the column, as in Finish3Finisher.
    const auto cell = [&](int finish, const char* column) {
        return scoring->FindChild("Finish" + std::to_string(finish) + column, false)
            ->GetComponent<engine::Text>()
            ->text();
    };
    EXPECT_EQ(cell(1, "Finisher"), "-101");
    // The literal is in two parts because a hex escape takes in the hex digits that follow it:
    // joined, \x97 and 1 would be read as \x971.
    EXPECT_EQ(cell(1, "Others"),
              "\xc3\x97"
              "1");
    EXPECT_EQ(cell(3, "Finisher"), "-202");
    // Finish 5 has factor 4, and 4 times the -101 of finish 1 gives the -404 expected here.
    EXPECT_EQ(cell(5, "Finisher"), "-404");
    EXPECT_EQ(cell(5, "Others"),
              "\xc3\x97"
              "4");
    // The tiles are painted from the deck when their page is first shown.
    for (int p = 0; p < guide.pageCount(); ++p) {
        // No frame is run between showing a page and checking it, so the painting has to happen
        // within ShowPage itself.
        guide.ShowPage(p);
        for (const auto& picture : guide.tilePictures[static_cast<size_t>(p)])
            EXPECT_NE(picture.image->sprite(), nullptr) << "page " << p;
    }
}

}  // namespace
}  // namespace okey::menutest
