// The decks' tile looks: the game table takes the active deck's look when it loads, the five
// looks differ from each other, none is harder to read than the classic one, and a number stays
// inside its frame (or clear of the face's sides), with fonts and with the stroked digits.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/ImageRenderDevice.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManager.h"
#include "game/model/TileDeckTheme.h"
#include "game/model/TileThemeArt.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/ProfileStore.h"
#include "game/scenes/GameScene.h"
#include "unit/common/ShotSupport.h"
#include "unit/profile/TestSupport.h"

namespace {

using okey::TileDeckTheme;

// Share of pixels that differ between two images of the same size.
double DifferentShare(const engine::Image& a, const engine::Image& b) {
    // The loops and the total go by a's size, so both images must have the same one. The result
    // runs from 0 for identical images to 1 when no pixel matches.
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    size_t differ = 0;
    const size_t n = static_cast<size_t>(a.width()) * static_cast<size_t>(a.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.at(x, y) == b.at(x, y))) ++differ;
    return static_cast<double>(differ) / static_cast<double>(n);
}

class DeckTableTest : public ::testing::Test {
  protected:
    // Also runs when a test ends early inside DrawTable, so no scene or changed configuration
    // reaches the next test.
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        okey::ConfigManager::ResetToDefaults();
    }
    // The game scene entered with a stored profile whose active deck is deckIndex, drawn after
    // the deal (same seed every time).
    engine::Image DrawTable(int deckIndex, const std::string& shot) {
        // Clock, random seed, screen size and language are set again before each drawing, so two
        // calls with the same deck repeat the same game and the deck is the one thing that
        // changes.
        engine::Engine::Get().Shutdown();
        engine::Time::Reset();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
        engine::Random::Seed(11);
        engine::Screen::SetSize(1280, 720);
        engine::Platform::SetSystemLanguage("en-US");
        profiletest::TempDir dir;
        engine::Platform::SetPersistentDataPath(dir.path());
        okey::BuildSettings::Reload();
        okey::PlayerSaveData profile;
        profile.CurrentDeckIndex = deckIndex;
        // The profile owns all five decks, so whichever index is asked for is an owned deck.
        profile.DeckConditions = std::vector<bool>{true, true, true, true, true};
        // Has to be stored before LoadScene, since the scene takes the active deck from the
        // profile when it loads.
        okey::ProfileStore(dir.path(), std::nullopt, "").Save(profile);
        engine::Engine::Get().RegisterScene(
            2, "Game", [](engine::Scene& s) { okey::BuildGameScene(s, okey::GameSceneOptions{}); });
        engine::Engine::Get().LoadScene(2);
        // At the virtual step of 1/60 second, 240 ticks are four seconds of game time.
        for (int i = 0; i < 240; ++i) engine::Engine::Get().Tick();
        engine::ImageRenderDevice dev(1280, 720);
        engine::WorldRenderer::Draw(dev);
        testsupport::Shot(shot);
        engine::Engine::Get().Shutdown();
        return dev.image();
    }
};

TEST_F(DeckTableTest, TheTableDrawnWithDeckTwoDiffersFromDeckZero) {
    testsupport::ShotFonts fonts;
    const engine::Image classic = DrawTable(0, "table-deck0");
    // The repeat is the control: if the same deck and seed gave two different pictures, the
    // difference from deck 2 would prove nothing.
    const engine::Image again = DrawTable(0, "table-deck0-again");
    const engine::Image jade = DrawTable(2, "table-deck2");
    EXPECT_EQ(DifferentShare(classic, again), 0.0) << "the same deck and seed draw the same table";
    // Three percent of 1280 x 720 is about 27,600 pixels.
    EXPECT_GT(DifferentShare(classic, jade), 0.03) << "deck 2's tiles look different";
}

TEST_F(DeckTableTest, TheOkeyNoteDescribesTheOkeyAsTheDeckDrawsIt) {
    // The okey stays face down on the rack: the classic back is plain, the others are patterned.
    const struct {
        int deck;
        const char* noteStart;
    } cases[] = {{0, "The blank tile on your rack"},
                 {2, "The tile on your rack that shows the back of a tile"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        engine::Engine::Get().Shutdown();
        engine::Time::Reset();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
        engine::Platform::SetSystemLanguage("en-US");
        profiletest::TempDir dir;
        engine::Platform::SetPersistentDataPath(dir.path());
        okey::BuildSettings::Reload();
        const int deck = c.deck;
        engine::Engine::Get().RegisterScene(2, "Game", [deck](engine::Scene& s) {
            okey::GameSceneOptions options;
            options.deckIndex = deck;
            okey::BuildGameScene(s, options);
        });
        engine::Engine::Get().LoadScene(2);
        for (int i = 0; i < 5; ++i) engine::Engine::Get().Tick();
        engine::SceneObject* note = engine::Engine::Get().ActiveScene()->Find("OkeyHint");
        ASSERT_NE(note, nullptr);
        const std::string text = note->FindChild("Text")->GetComponent<engine::Text>()->text();
        EXPECT_EQ(text.rfind(c.noteStart, 0), 0u) << text;
        EXPECT_EQ(text.find("blank") == std::string::npos, c.deck != 0) << text;
        engine::Engine::Get().Shutdown();
    }
}

// Relative luminance of a colour (sRGB), and the contrast ratio of two.
double Luminance(engine::Color c) {
    const auto lin = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The weakest contrast between a deck's numbers and what they are drawn on.
double WeakestNumberContrast(const TileDeckTheme& deck) {
    okey::TileConfiguration::TileTheme theme;
    deck.ApplyColors(theme);
    // Starts above 21, the highest possible contrast, so the first ink replaces it.
    double weakest = 100;
    for (engine::Color ink : {theme.Black, theme.Blue, theme.Red, theme.Yellow}) {
        // In the Plate style the number stands on a plate of the ink's colour, so that is its
        // ground. Otherwise the number stands on the tile body.
        const engine::Color ground = deck.Number == TileDeckTheme::NumberStyle::Plate ? ink : theme.BodyColor;
        weakest = std::min(weakest, Contrast(deck.NumberInk(ink), ground));
    }
    return weakest;
}

TEST(DeckThemes, FiveDifferentLooksNoneHarderToReadThanTheClassic) {
    okey::TileConfiguration::TileTheme base;
    std::vector<engine::SpritePtr> faces, backs;
    for (int i = 0; i < TileDeckTheme::kCount; ++i) {
        const TileDeckTheme& deck = TileDeckTheme::ForDeck(i);
        // Each deck starts from a fresh copy of the base theme, so colours set by the previous
        // deck can't carry over.
        okey::TileConfiguration::TileTheme theme = base;
        deck.ApplyColors(theme);
        // The same tile, a yellow 8, is painted for each deck, so the faces differ by the look
        // alone.
        faces.push_back(okey::TileThemeArt::PaintFace(theme, 8, okey::TileEColor::Yellow, deck));
        backs.push_back(okey::TileThemeArt::PaintBack(theme, deck));
        SCOPED_TRACE(i);
        // The small margin absorbs rounding; deck 0 is compared with itself and must pass.
        EXPECT_GE(WeakestNumberContrast(deck), WeakestNumberContrast(TileDeckTheme::ForDeck(0)) - 1e-9);
    }
    // Starting j after i compares each pair once, which makes ten pairs for five decks.
    for (int i = 0; i < TileDeckTheme::kCount; ++i)
        for (int j = i + 1; j < TileDeckTheme::kCount; ++j) {
            SCOPED_TRACE(std::to_string(i) + " vs " + std::to_string(j));
            EXPECT_GT(DifferentShare(*faces[static_cast<size_t>(i)]->image(),
                                     *faces[static_cast<size_t>(j)]->image()),
                      0.3);
            EXPECT_GT(DifferentShare(*backs[static_cast<size_t>(i)]->image(),
                                     *backs[static_cast<size_t>(j)]->image()),
                      0.3);
        }
    // A deck index a damaged profile might hold gives the classic look.
    EXPECT_EQ(&TileDeckTheme::ForDeck(7), &TileDeckTheme::ForDeck(0));
    // Comparing addresses shows that an index outside the range, below or above, gives the very
    // same theme object as deck 0.
    EXPECT_EQ(&TileDeckTheme::ForDeck(-1), &TileDeckTheme::ForDeck(0));
}

// Pixels of a face that are not the body: further than a little from the body's colour in the
// same row (the body is a vertical gradient; x = 4 lies inside its edge on every face).
int InkPixels(const engine::Image& face, int x0, int y0, int x1, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; ++y) {
        const engine::Rgba8 body = face.at(4, y);
        for (int x = x0; x < x1; ++x) {
            const engine::Rgba8 p = face.at(x, y);
            const int d = std::max({std::abs(p.r - body.r), std::abs(p.g - body.g), std::abs(p.b - body.b)});
            if (d > 48) ++ink;
        }
    }
    return ink;
}

// Every deck's numbers, the two-digit ones above all: in the Marble deck inside the frame with a
// clear line of the body between them and it; in the decks without frame or plate within the
// middle three quarters of the face, so that two-digit tiles side by side keep their numbers
// apart. Checked with the real font and with the stroked digits drawn when no font is installed.
TEST(DeckThemes, NumbersStayInsideTheFrameAndClearOfTheFacesSides) {
    for (const bool withFonts : {true, false}) {
        SCOPED_TRACE(withFonts ? "DejaVu Sans" : "stroked digits");
        std::unique_ptr<engine::SdlTextRasterizer> fonts;
        if (withFonts) {
            ASSERT_EQ(TTF_Init(), 0);
            fonts = std::make_unique<engine::SdlTextRasterizer>();
            ASSERT_TRUE(fonts->ok()) << "DejaVu Sans is needed";
            engine::Fonts::Install(fonts.get());
        }
        okey::TileConfiguration::TileTheme base;
        for (int i = 0; i < TileDeckTheme::kCount; ++i) {
            const TileDeckTheme& deck = TileDeckTheme::ForDeck(i);
            if (deck.Number == TileDeckTheme::NumberStyle::Plate) continue;  // a light number on its plate
            okey::TileConfiguration::TileTheme theme = base;
            deck.ApplyColors(theme);
            for (int n = 1; n <= 13; ++n) {
                SCOPED_TRACE(std::to_string(i) + ": " + std::to_string(n));
                const engine::SpritePtr sprite =
                    okey::TileThemeArt::PaintFace(theme, n, okey::TileEColor::Blue, deck);
                const engine::Image& face = *sprite->image();
                const engine::Rect box = okey::TileThemeArt::kNumberBox;
                if (deck.Number == TileDeckTheme::NumberStyle::Framed) {
                    // The band inside the frame's stroke, along its straight sides.
                    const engine::Rect f = TileDeckTheme::PlateRect(box, n);
                    const int in0 = static_cast<int>(TileDeckTheme::kFrameWidth * 0.5f) + 1, in1 = in0 + 2;
                    const int left = static_cast<int>(f.x), right = static_cast<int>(f.x + f.width);
                    const int top = static_cast<int>(f.y), bottom = static_cast<int>(f.y + f.height);
                    EXPECT_EQ(InkPixels(face, left + in0, top + 12, left + in1, bottom - 12), 0)
                        << "left side";
                    EXPECT_EQ(InkPixels(face, right - in1, top + 12, right - in0, bottom - 12), 0)
                        << "right side";
                    EXPECT_EQ(InkPixels(face, left + 12, top + in0, right - 12, top + in1), 0) << "top";
                    EXPECT_EQ(InkPixels(face, left + 12, bottom - in1, right - 12, bottom - in0), 0)
                        << "bottom";
                } else {
                    // Nothing of the number in the outer eighth of either side.
                    const int side = okey::TileThemeArt::kFaceWidth / 8;
                    const int y0 = static_cast<int>(box.y), y1 = static_cast<int>(box.y + box.height);
                    EXPECT_EQ(InkPixels(face, 6, y0, side, y1), 0) << "left side";
                    EXPECT_EQ(InkPixels(face, okey::TileThemeArt::kFaceWidth - side, y0,
                                        okey::TileThemeArt::kFaceWidth - 6, y1),
                              0)
                        << "right side";
                }
            }
        }
        if (withFonts) {
            engine::Fonts::Install(nullptr);
            fonts.reset();
            TTF_Quit();
        }
    }
}

}  // namespace
