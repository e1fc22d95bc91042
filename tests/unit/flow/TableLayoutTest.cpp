// The table in windows of every landscape shape: no button, display, card or pile overlaps the
// rack, another control or the window's edge, and the rack keeps its 20 slots a row; every name
// and caption is whole (not cut by its box, its card or the window) and, at 800x600, at least 10
// pixels tall, in both languages; the turn lights follow the seat that plays through a scripted
// round.
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "FlowFixture.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/UISystem.h"
#include "game/economy/GoldFormatter.h"
#include "game/flow/PotBroken.h"
#include "game/flow/RoundDetails.h"
#include "game/flow/Scoreboard.h"
#include "game/flow/TurnIndicator.h"
#include "game/localization/LocalizationManager.h"
#include "game/model/Layout.h"
#include "game/model/PlayerCard.h"
#include "game/model/Table.h"
#include "game/model/TileSet.h"
#include "game/scenes/TableHints.h"
#include "unit/common/RealFonts.h"
#include "unit/common/ShotSupport.h"

namespace okey::flowtest {
namespace {

using engine::ScreenLayout;

using testsupport::RealFonts;

// The smallest text a player must be able to read, in pixels, in the smallest window.
constexpr int kReadablePixels = 10;

class TableLayout : public FlowTest {
  protected:
    static engine::SceneObject* Find(const std::string& name) {
        return engine::Engine::Get().ActiveScene()->Find(name);
    }
    TurnIndicator& Turn() { return *Find("TurnIndicator")->GetComponent<TurnIndicator>(); }
    bool CardLit(int seat) { return Turn().cardGlows[static_cast<size_t>(seat)]->activeSelf(); }

    // Where a world text is drawn in the window (pixels, y down), and at what pixel size, as the
    // world renderer draws it: lines centred on the anchor's height, aligned on its x.
    struct Drawn {
        engine::Rect rect;
        int pixels = 0;
    };
    static Drawn Draw(const engine::WorldText& text, const engine::Camera& camera) {
        const engine::Transform& t = text.gameObject()->transform();
        const int px =
            static_cast<int>(std::lround(text.size() * std::fabs(t.lossyScale()) / camera.UnitsPerPixel()));
        engine::TextRasterizer& fonts = engine::Fonts::Get();
        std::vector<std::string> lines;
        for (size_t start = 0;;) {
            const size_t nl = text.text().find('\n', start);
            lines.push_back(text.text().substr(start, nl == std::string::npos ? nl : nl - start));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        float width = 0;
        for (const std::string& line : lines) width = std::max(width, fonts.Measure(line, px, text.bold()).x);
        const float height =
            static_cast<float>(fonts.LineHeight(px, text.bold()) * static_cast<int>(lines.size()));
        const engine::Vec2 at = camera.WorldToScreenPoint(t.position());
        float left = at.x - width * 0.5f;
        if (text.alignment() == engine::TextAlign::Left) left = at.x;
        if (text.alignment() == engine::TextAlign::Right) left = at.x - width;
        return {{left, at.y - height * 0.5f, width, height}, px};
    }
    static bool Inside(const engine::Rect& r, const engine::Rect& box) {
        constexpr float kSlack = 0.5f;
        return r.x >= box.x - kSlack && r.y >= box.y - kSlack &&
               r.x + r.width <= box.x + box.width + kSlack && r.y + r.height <= box.y + box.height + kSlack;
    }

    // Every name and caption of the table that is cut (by its own box, its card or the window) or,
    // when small is set, drawn under kReadablePixels; one line each.
    std::vector<std::string> TextProblems(int w, int h, bool small) {
        std::vector<std::string> problems;
        const engine::Camera& camera = *engine::Camera::Main();
        const engine::Rect window{0, 0, static_cast<float>(w), static_cast<float>(h)};
        const auto world = [&](const std::string& what, const engine::WorldText* text,
                               const engine::Rect& within) {
            if (!text || text->text().empty()) {
                problems.push_back(what + " shows nothing");
                return;
            }
            const Drawn d = Draw(*text, camera);
            if (!Inside(d.rect, within)) problems.push_back(what + " \"" + text->text() + "\" is cut");
            if (small && d.pixels < kReadablePixels)
                problems.push_back(what + " is " + std::to_string(d.pixels) + " px");
        };
        for (int s = 0; s < 4; ++s) {
            PlayerCard& card = *SeatAt(s).PlayerCard();
            const engine::Rect box =
                ScreenLayout::WorldBox("card", layout::kPlayerCardPositions[static_cast<size_t>(s)],
                                       layout::kPlayerCardSize, camera)
                    .rect;
            const std::string seat = "seat " + std::to_string(s);
            world(seat + "'s name", card.NameText(), box);
            world(seat + "'s gold", card.GoldText(), box);
            world(seat + "'s status", card.StatusText(), box);
        }
        const auto child = [&](const char* parent, const char* name) -> const engine::WorldText* {
            engine::SceneObject* o = Find(parent);
            engine::SceneObject* c = o ? o->FindChild(name, true, true) : nullptr;
            return c ? c->GetComponent<engine::WorldText>() : nullptr;
        };
        world("the okey's caption", child("OkeyFace", "Caption"), window);
        // The counter and its caption stand left of the rack, not over it.
        const engine::Rect rack =
            ScreenLayout::WorldBox("rack", layout::kRackPosition, layout::kRackBodySize, camera).rect;
        const engine::Rect leftOfRack{0, 0, rack.x, static_cast<float>(h)};
        world("the rack's counter", Rack(0).CounterText(), leftOfRack);
        world("the rack counter's caption", Rack(0).CounterCaption(), leftOfRack);
        world("the put pile's caption", child("PutPile", "Caption"), window);
        world("the right arrow's caption", child("PlayDirectionRight", "Caption"), window);
        world("the left arrow's caption", child("PlayDirectionLeft", "Caption"), window);

        // Texts of the screen: laid out in their boxes as drawn (best fit included).
        const auto ui = [&](const std::string& path) {
            const size_t slash = path.find('/');
            engine::SceneObject* o = Find(path.substr(0, slash));
            if (o && slash != std::string::npos) o = o->FindChild(path.substr(slash + 1), true, true);
            const engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
            if (!text || text->text().empty()) {
                problems.push_back(path + " shows nothing");
                return;
            }
            const engine::Rect box = ScreenLayout::UiBox(*o).rect;
            const float scale = engine::Canvas::Of(o)->ScaleFactor(w, h);
            const engine::RichText::Layout& laid = text->LayoutFor({box.width, box.height}, scale);
            if (laid.overflows || !Inside(box, window))
                problems.push_back(path + " \"" + text->text() + "\" is cut");
            int smallest = 1 << 20;
            for (const engine::RichText::Piece& piece : laid.pieces)
                if (piece.kind == engine::RichText::Piece::Kind::Glyphs)
                    smallest = std::min(smallest, piece.pixelSize);
            if (small && smallest < kReadablePixels)
                problems.push_back(path + " is " + std::to_string(smallest) + " px");
        };
        for (const char* path :
             {"SerialThreshold/Caption", "SerialThreshold/Value", "DoubleThreshold/Caption",
              "DoubleThreshold/Value", "TableGold/Caption", "TableGold/Value", "Pot/Caption", "Pot/Value",
              "DealSeal", "SortSerialButton/Text", "SortDoubleButton/Text", "OpenSerialButton/Text",
              "OpenDoubleButton/Text", "UndoButton/Text"})
            ui(path);
        return problems;
    }

    // The table with long names at every seat, in a language, checked at every size.
    void CheckNamesAndCaptions(const char* language) {
        LocalizationManager::LoadLocalizedText(language);
        RealFonts fonts;
        ASSERT_TRUE(fonts.ok()) << "DejaVu Sans is needed to measure the texts";
        LoadAndStart();
        Tick();
        ASSERT_EQ(LocalizationManager::CurrentLanguage(), language);
        EXPECT_EQ(Find("SerialThreshold")->FindChild("Caption")->GetComponent<engine::Text>()->text(),
                  LocalizationManager::GetLocalizedText("Caption_Open_Serial",
                                                        LocalizationManager::TextType::NORMAL))
            << "the table is in the language checked";
        Find("OkeyFace")->SetActive(true);
        const char* names[4] = {"Gülşen Ağaoğlu", "Muhammed Abdülkadir Karaosmanoğlu", "Ayşe",
                                "Şükriye Çağlayangil"};
        for (int s = 0; s < 4; ++s) SeatAt(s).PlayerCard()->SetNameString(names[s]);
        SeatAt(1).PlayerCard()->SetGoldString(GoldFormatter::FormatGold(1234567));
        SeatAt(2).PlayerCard()->SetStatusString(
            "117 " + LocalizationManager::GetLocalizedText("Serial", LocalizationManager::TextType::NORMAL));
        // Both texts of the rack counter's caption: before opening and after.
        const std::string captions[2] = {
            LocalizationManager::GetLocalizedText("Rack_Counter_Sets", LocalizationManager::TextType::NORMAL),
            LocalizationManager::GetLocalizedText("Rack_Counter_Penalty",
                                                  LocalizationManager::TextType::NORMAL)};
        const struct {
            int w, h;
        } sizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1080}};
        for (const auto& size : sizes) {
            SCOPED_TRACE(::testing::Message() << language << " " << size.w << "x" << size.h);
            engine::Screen::SetSize(size.w, size.h);
            for (const std::string& caption : captions) {
                Rack(0).CounterCaption()->SetText(caption);
                const std::vector<std::string> problems =
                    TextProblems(size.w, size.h, size.w == 800 && size.h == 600);
                EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
            }
        }
        // A name that had to be cut short keeps its beginning and says so; the card keeps it whole.
        for (int s = 0; s < 4; ++s) {
            PlayerCard& card = *SeatAt(s).PlayerCard();
            EXPECT_EQ(card.NameString(), names[s]);
            const std::string& shown = card.NameText()->text();
            if (shown == names[s]) continue;
            const std::string ellipsis = "\xe2\x80\xa6";
            ASSERT_GT(shown.size(), ellipsis.size());
            EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << shown;
            EXPECT_EQ(std::string(names[s]).rfind(shown.substr(0, shown.size() - ellipsis.size()), 0), 0u)
                << shown;
        }
        EXPECT_EQ(SeatAt(2).PlayerCard()->NameText()->text(), "Ayşe") << "a short name is shown whole";
        LocalizationManager::Reset();
    }
};

TEST_F(TableLayout, NothingOverlapsTheRackOrEachOtherInAnyWindow) {
    LoadAndStart();
    // The put-back button shows only after a discard is taken; its place must be free all the same.
    Find("DropBackButton")->SetActive(true);
    const struct {
        int w, h;
    } sizes[] = {{800, 600}, {960, 600}, {1024, 768}, {1280, 560}, {1280, 720}, {1920, 1080}, {2560, 1080}};
    const char* controls[] = {"SortSerialButton", "SortDoubleButton", "OpenSerialButton", "OpenDoubleButton",
                              "UndoButton",       "DropBackButton",   "ScoreButton",      "ExitButton",
                              "SerialThreshold",  "DoubleThreshold",  "TableGold",        "Pot",
                              "DealSeal",         "HowToPlayButton",  "SoundSwitch"};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.w << "x" << size.h);
        engine::Screen::SetSize(size.w, size.h);
        const engine::Camera& camera = *engine::Camera::Main();
        std::vector<ScreenLayout::Box> boxes;
        for (const char* name : controls) {
            engine::SceneObject* o = Find(name);
            ASSERT_NE(o, nullptr) << name;
            boxes.push_back(ScreenLayout::UiBox(*o));
        }
        const auto world = [&](const std::string& name, engine::Vec2 centre, engine::Vec2 box) {
            boxes.push_back(ScreenLayout::WorldBox(name, centre, box, camera));
        };
        world("rack", layout::kRackPosition, layout::kRackBodySize);
        world("table", layout::kTablePosition, layout::kTableSize);
        world("put pile", layout::kPutPilePosition, layout::kPutPileSize);
        // The stock, the indicator beside it and the stock's counter below.
        const engine::Vec2 tile = ConfigManager::TileConfig->Scale;
        world("stock and indicator",
              {layout::kStockPosition.x - (tile.x + layout::kIndicatorGap) * 0.5f, layout::kStockPosition.y},
              {2 * tile.x + layout::kIndicatorGap, tile.y});
        world("stock counter", layout::kStockPosition + layout::kStockCounterOffset, {0.6f, 0.35f});
        world("okey face", layout::kOkeyFacePosition, tile * layout::kOkeyFaceScale);
        world("okey caption", layout::kOkeyFacePosition + layout::kOkeyCaptionOffset, {0.6f, 0.28f});
        // The captions of the rack's counter, the put pile and the turn-order arrows.
        world("rack counter", layout::kRackPosition + layout::kRackCounterOffset + engine::Vec2{0, -0.18f},
              {0.9f, 0.75f});
        world("put pile caption", layout::kPutPilePosition + layout::kPutPileCaptionOffset,
              layout::kPutPileCaptionSize);
        for (const engine::Vec2 arrow : {layout::kDirectionArrowRight, layout::kDirectionArrowLeft}) {
            const std::string side = arrow.x > 0 ? "right" : "left";
            world(side + " arrow", arrow, {0.4f, 0.6f});
            world(side + " arrow caption", arrow + layout::kDirectionCaptionOffset,
                  layout::kDirectionCaptionSize);
        }
        for (int s = 0; s < 4; ++s) {
            world("pile " + std::to_string(s), layout::kDropPilePositions[static_cast<size_t>(s)],
                  layout::kDropPileSize);
            world("card " + std::to_string(s), layout::kPlayerCardPositions[static_cast<size_t>(s)],
                  layout::kPlayerCardSize);
        }
        const std::vector<std::string> problems = ScreenLayout::Check(boxes, size.w, size.h);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        // What a seeded game does must not depend on the window.
        EXPECT_EQ(Rack(0).MaxSlotsInRow(), 20);
    }
}

TEST_F(TableLayout, NamesAndCaptionsAreWholeAndReadableInEnglish) {
    CheckNamesAndCaptions("en-US");
}

TEST_F(TableLayout, NamesAndCaptionsAreWholeAndReadableInTurkish) {
    CheckNamesAndCaptions("tr-TR");
}

// A message over the table ("... opened with pairs", "Taken back ...") stands where no laid set
// lies: over the lowest rows empty in every column, over a single free row (lower) when only one is
// left, and under the table when none is.
TEST_F(TableLayout, MessagesStandClearOfTheLaidSets) {
    const testsupport::ShotFonts fonts;  // real texts in the pictures, when they are asked for
    LoadAndStart();
    ::okey::Table& table = *GameManager::LiveContext().GetTable();
    engine::Screen::SetSize(1280, 720);
    const engine::Camera& camera = *engine::Camera::Main();
    engine::SceneObject* box = Find("PopUpMessage");
    ASSERT_NE(box, nullptr);
    // Tiles of the computer players' racks, laid one per row: what they show does not matter here.
    std::vector<Tile*> spare;
    for (int s = 1; s < 4; ++s)
        for (const auto& row : Rack(s).Tiles())
            for (Tile* t : row)
                if (t) spare.push_back(t);
    std::vector<std::pair<int, int>> laid;  // row, column
    const auto lay = [&](int row, int column) {
        ASSERT_FALSE(spare.empty());
        engine::SceneObject& o = engine::Engine::Get().ActiveScene()->Create("LaidSet");
        TileSet& set = o.AddComponent<TileSet>(column >= 2 ? TileSet::EType::Double
                                                           : TileSet::EType::SequentialAscending);
        set.RegisterTile(spare.back(), 0);
        spare.pop_back();
        ASSERT_TRUE(table.RestoreSet(&set, row, column)) << row << ", " << column;
        laid.push_back({row, column});
    };
    const engine::Vec2 tile = ConfigManager::TileConfig->Scale * table.LyingTileScale();
    const engine::Rect tableBox =
        ScreenLayout::WorldBox("table", layout::kTablePosition, layout::kTableSize, camera).rect;
    const auto check = [&](const char* when, bool overTable) {
        SCOPED_TRACE(when);
        GameManager::LiveContext().DisplayMessage("Marta opened with pairs.");
        const ScreenLayout::Box message = ScreenLayout::UiBox(*box);
        std::vector<ScreenLayout::Box> boxes = {message};
        for (const auto& [row, column] : laid) {
            const layout::ColumnX& x = layout::kColumnPositionsX[static_cast<size_t>(column)];
            boxes.push_back(ScreenLayout::WorldBox(
                "set in row " + std::to_string(row) + ", column " + std::to_string(column),
                {(x.start + x.end) * 0.5f, table.RowY(row)}, {x.end - x.start + tile.x, tile.y}, camera));
        }
        EXPECT_TRUE(ScreenLayout::Check(boxes, 1280, 720).empty())
            << ::testing::PrintToString(ScreenLayout::Check(boxes, 1280, 720));
        const float bottom = tableBox.y + tableBox.height;
        if (overTable)
            EXPECT_LE(message.rect.y + message.rect.height, bottom + 0.5f);
        else
            EXPECT_GE(message.rect.y, bottom - 0.5f) << "under the table";
        EXPECT_GE(message.rect.height, 35.5f) << "room for a line of text";
        if (testsupport::ShotDir()) {
            Tick(20);  // faded in
            testsupport::Shot(std::string("message with ") + when);
        }
    };
    check("an empty table", true);
    lay(10, 4);
    check("a pair in the last row", true);
    for (int row = 0; row < 8; ++row) lay(row, 0);
    check("eight rows of runs and the pair", true);
    lay(8, 0);
    check("one row left free", true);
    lay(9, 0);
    check("no row free in every column", false);
}

// The number left of the rack says what it is: the value of the rack's sets until the user opens,
// then the penalty the tiles left would cost; the put pile and the turn-order arrows say theirs.
TEST_F(TableLayout, TheTablesNumbersAndPilesAreCaptioned) {
    LoadAndStart();
    engine::WorldText* caption = Rack(0).CounterCaption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "in sets");
    C(0).SetRoundState(ERoundState::OpenBySerials);
    Rack(0).SetScore(0);
    EXPECT_EQ(caption->text(), "penalty");
    EXPECT_EQ(Rack(0).CounterText()->text(), fmt::format("{:03d}", Rack(0).GetTotalTileValuesOnBoard()));
    C(0).SetRoundState(ERoundState::NotOpen);
    Rack(0).SetScore(0);
    EXPECT_EQ(caption->text(), "in sets");
    const auto captionOf = [&](const char* piece) {
        return Find(piece)->FindChild("Caption", true, true)->GetComponent<engine::WorldText>()->text();
    };
    EXPECT_EQ(captionOf("PutPile"), "add to table");
    EXPECT_EQ(captionOf("PlayDirectionRight"), "turn\norder");
    EXPECT_EQ(captionOf("PlayDirectionLeft"), "turn\norder");
}

TEST_F(TableLayout, CheckNamesOverlapsAndRectanglesOffTheWindow) {
    const std::vector<ScreenLayout::Box> boxes = {
        {"a", {0, 0, 100, 50}},
        {"b", {100, 0, 50, 50}},    // b touches a: fine
        {"c", {90, 40, 30, 30}},    // c overlaps a and b
        {"d", {790, 590, 20, 20}},  // d leaves an 800x600 window
    };
    const std::vector<std::string> expected = {"a overlaps c", "b overlaps c", "d leaves the window"};
    EXPECT_EQ(ScreenLayout::Check(boxes, 800, 600), expected);
}

// The gold on a player card ends inside the card: the amounts of the highest rooms (an opponent
// there holds up to 149 times a minimum bet of 500.000.000) are drawn smaller, the usual ones at
// the card's own size.
TEST_F(TableLayout, GoldOfTheHighestRoomsStaysInsideThePlayerCard) {
    LoadAndStart();
    PlayerCard& card = *SeatAt(1).PlayerCard();
    engine::WorldText& gold = *card.GoldText();
    const float ownSize = gold.size();
    // Where the text starts to the card's right edge.
    const float room = layout::kPlayerCardSize.x * 0.5f - gold.gameObject()->transform().localPosition().x;
    auto width = [&] {
        return engine::Fonts::Get().Measure(gold.text(), 64, gold.bold()).x / 64.0f * gold.size();
    };
    for (const std::int64_t amount : {std::int64_t{1490}, std::int64_t{74500000000},
                                      std::int64_t{149} * 500000000, std::int64_t{4000000000000000000}}) {
        SCOPED_TRACE(amount);
        card.SetGoldString(GoldFormatter::FormatGold(amount));
        EXPECT_EQ(gold.text(), GoldFormatter::FormatGold(amount));
        EXPECT_LE(width(), room);
        EXPECT_LE(gold.size(), ownSize);
    }
    card.SetGoldString(GoldFormatter::FormatGold(950));
    EXPECT_EQ(gold.size(), ownSize) << "a short amount is back at the card's own size";
    card.SetGoldString(GoldFormatter::FormatGold(std::int64_t{149} * 500000000));
    EXPECT_LT(gold.size(), ownSize);
}

// The pot breaks at a round's end, as the score table comes up: the celebration is drawn over the
// table (not hidden behind it) and lets the presses through to the table's buttons.
TEST_F(TableLayout, ThePotCelebrationShowsOverTheScoreTable) {
    LoadAndStart();
    FinishRound(2, RFT::FinishedWithOpenedDoubles);
    Tick();
    engine::SceneObject* pot = gm->potBroken->gameObject();
    engine::SceneObject* table = Find("Scoreboard");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(pot->activeInHierarchy());
    ASSERT_TRUE(gm->scoreboard->IsShown());
    ASSERT_EQ(pot->parent(), table->parent());
    EXPECT_GT(pot->transform().GetSiblingIndex(), table->transform().GetSiblingIndex())
        << "drawn after the score table, so over it";
    engine::SceneObject* next = gm->scoreboard->continueButton;
    EXPECT_EQ(engine::UISystem::Get().Raycast(ScreenLayout::UiBox(*next).rect.Center()).selectable,
              next->GetComponent<engine::Button>());
}

TEST_F(TableLayout, TheTurnLightsFollowTheSeatThatPlays) {
    LoadAndStart();
    TurnIndicator& turn = Turn();
    for (int lap = 0; lap < 2; ++lap) {
        for (int step = 0; step < 4; ++step) {
            const int seat = gm->CurrentPlayerIndex();
            SCOPED_TRACE(::testing::Message() << "lap " << lap << ", seat " << seat);
            for (int s = 0; s < 4; ++s) EXPECT_EQ(CardLit(s), s == seat) << "card " << s;
            // The stock and the pile the user draws from are lit while the user may draw: never on
            // the starter's first turn (22 tiles, a discard is due), on every later turn of the user.
            const bool userDraws = seat == 0 && C(0).TurnState() == ETurnState::Began;
            EXPECT_EQ(userDraws, seat == 0 && !(lap == 0 && gm->StartingPlayerIndex() == 0));
            EXPECT_EQ(turn.stockLight->activeSelf(), userDraws);
            const bool previousHasTile = SeatAt(3).DropPile()->Peek() != nullptr;
            EXPECT_EQ(turn.pileLights[3]->activeSelf(), userDraws && previousHasTile);
            for (int s = 0; s < 3; ++s) EXPECT_FALSE(turn.pileLights[static_cast<size_t>(s)]->activeSelf());
            C(seat).PlayPlainTurn();
            Tick();
            EXPECT_NE(gm->CurrentPlayerIndex(), seat);
        }
    }
    // After the round nobody's card is lit.
    FinishRound(gm->CurrentPlayerIndex(), RFT::Finished);
    Tick();
    for (int s = 0; s < 4; ++s) EXPECT_FALSE(CardLit(s)) << "card " << s;
    EXPECT_FALSE(turn.stockLight->activeSelf());
}

// The score table after a round, with the opened seal and the notes under it, and a seat's round
// details over it, in both languages:
// every text whole in its box at every size and at least 10 pixels tall in the smallest window.
TEST_F(TableLayout, TheScoreTablesTextsAreWholeAndReadableAfterARound) {
    RealFonts fonts;
    ASSERT_TRUE(fonts.ok()) << "DejaVu Sans is needed to measure the texts";
    for (const char* language : {"en-US", "tr-TR"}) {
        LocalizationManager::LoadLocalizedText(language);
        LoadAndStart();
        FinishRound(1, RFT::Finished);
        ASSERT_TRUE(Board().dealReveal->gameObject()->activeInHierarchy());
        const struct { int w, h; } sizes[] = {{800, 600}, {1280, 720}, {2560, 1080}};
        // The score table, then a seat's round details over it (the command to check the seal).
        for (int view = 0; view < 2; ++view)
            for (const auto& size : sizes) {
                if (view == 1 && !Board().details->IsShown()) {
                    Board().ShowDetails(1);
                    ASSERT_TRUE(Board().details->IsShown());
                }
                engine::Screen::SetSize(size.w, size.h);
                Tick();
                for (engine::Text* text : Board().gameObject()->GetComponentsInChildren<engine::Text>()) {
                    if (text->text().empty()) continue;
                    SCOPED_TRACE(::testing::Message() << language << " " << size.w << "x" << size.h << " \""
                                                      << text->text() << "\"");
                    engine::SceneObject* o = text->gameObject();
                    const engine::Rect box = ScreenLayout::UiBox(*o).rect;
                    const float scale = engine::Canvas::Of(o)->ScaleFactor(size.w, size.h);
                    const engine::RichText::Layout& laid = text->LayoutFor({box.width, box.height}, scale);
                    EXPECT_FALSE(laid.overflows) << "is cut";
                    if (size.w != 800) continue;
                    for (const engine::RichText::Piece& piece : laid.pieces)
                        if (piece.kind == engine::RichText::Piece::Kind::Glyphs) {
                            EXPECT_GE(piece.pixelSize, kReadablePixels);
                        }
                }
            }
        TearDown();
        SetUp();
    }
    engine::Screen::SetSize(1280, 720);
    LocalizationManager::Reset();
}

TEST_F(TableLayout, TheEndOfRoundTableSaysHowTheRoundEnded) {
    LoadAndStart();
    const struct {
        int finisher;
        RFT type;
        const char* ending;
    } rounds[] = {
        {1, RFT::Okey, " finished the round by discarding the okey."},
        {2, RFT::FinishedWithOpenedDoubles, " finished the round with pairs."},
    };
    for (const auto& r : rounds) {
        FinishRound(r.finisher, r.type);
        EXPECT_EQ(Board().roundEnding->text(), CardName(r.finisher) + r.ending);
        EXPECT_TRUE(Board().roundEnding->gameObject()->activeInHierarchy());
        Press(Board().continueButton);
        Tick();
    }
    // Looking at the table during the next round does not repeat the old ending.
    Board().PopUp(Scoreboard::Type::Regular);
    EXPECT_FALSE(Board().roundEnding->gameObject()->activeSelf());
    Board().PopDown();
    // The last round ends with the stock run out: nobody finished.
    DrainStock();
    C(gm->CurrentPlayerIndex()).PlayPlainTurn();
    EXPECT_EQ(Board().roundEnding->text(), "The stock ran out: nobody finished the round.");
    EXPECT_TRUE(Board().roundEnding->gameObject()->activeInHierarchy());
}

TEST_F(TableLayout, TheOkeyNoteShowsInTheFirstRoundOfANewProfileUntilClosed) {
    TableHints::ResetDismissed();
    LoadAndStart();
    Tick();
    engine::SceneObject* note = Find("OkeyHint");
    engine::SceneObject* face = Find("OkeyFace");
    ASSERT_NE(note, nullptr);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(note->activeSelf()) << "first round of a profile with no game played";
    EXPECT_TRUE(face->activeSelf()) << "the okey's face beside the indicator";
    // The note speaks of the okey on the user's rack: with the okeys elsewhere (laid on the table
    // before a resume, say) it does not show.
    {
        okey::Board& rack = *GameManager::LiveContext().UserSeat()->Board();
        std::vector<std::pair<Tile*, engine::Vec2>> okeys;
        for (const auto& row : rack.Tiles())
            for (Tile* t : row)
                if (t && t->IsOkey()) okeys.push_back({t, t->transform()->position().xy()});
        ASSERT_FALSE(okeys.empty()) << "the new user's first round holds the help okey";
        for (const auto& [t, at] : okeys) rack.UnregisterTile(t, true);
        Tick();
        EXPECT_FALSE(note->activeSelf()) << "no okey on the rack";
        for (const auto& [t, at] : okeys) rack.RegisterTile(t, at, true);
        Tick();
        EXPECT_TRUE(note->activeSelf());
    }
    // The exit question, asked while the note shows, lies over it: its text and its buttons take
    // the pointer, not the note.
    Find("ExitButton")->GetComponent<engine::Button>()->Click();
    Tick();
    for (const char* part : {"Question", "YesButton", "NoButton"}) {
        engine::SceneObject* o = Find(part);
        ASSERT_NE(o, nullptr) << part;
        const engine::UISystem::Hit hit =
            engine::UISystem::Get().Raycast(ScreenLayout::UiBox(*o).rect.Center());
        ASSERT_NE(hit.object, nullptr) << part;
        for (engine::SceneObject* up = hit.object; up; up = up->parent())
            EXPECT_NE(up, note) << part << " is under the okey note";
    }
    EXPECT_EQ(
        engine::UISystem::Get().Raycast(ScreenLayout::UiBox(*Find("YesButton")).rect.Center()).selectable,
        Find("YesButton")->GetComponent<engine::Button>());
    Find("NoButton")->GetComponent<engine::Button>()->Click();
    Tick();
    note->GetComponent<engine::Button>()->Click();
    Tick();
    EXPECT_FALSE(note->activeSelf());
    EXPECT_TRUE(face->activeSelf());
    // A profile that has played before never sees it.
    TableHints::ResetDismissed();
    Profile().GamePlayed = 1;
    Tick();
    EXPECT_FALSE(note->activeSelf());
    // Between rounds the face goes too.
    FinishRound(0, RFT::Finished);
    Tick();
    EXPECT_FALSE(face->activeSelf());
    TableHints::ResetDismissed();
}

}  // namespace
}  // namespace okey::flowtest
