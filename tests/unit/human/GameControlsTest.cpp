// The game scene's controls: the keyboard shortcuts act like their buttons, and the zoom view sits
// beside the pointer, square and magnified, while a tile that fits is dragged over the table.
#include <unistd.h>

#include <string>

#include "HumanFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/flow/Scoreboard.h"
#include "game/profile/GameSettings.h"
#include "game/scenes/GameControls.h"
#include "game/scenes/SceneRegistry.h"

namespace okey::humantest {
namespace {

class Controls : public HumanTable {
  protected:
    static void KeyFrame(engine::Key key, char32_t ch = 0) {
        engine::Input::BeginFrame();
        engine::Input::OnKey(key, ch);
        engine::Engine::Get().Tick();
    }
    static void CharFrame(char32_t ch) { KeyFrame(engine::Key::Char, ch); }
    void OpenedWithRed9() {
        OpenOnTable({R(10), R(11), R(12)}, SetManager::SortType::Serial);
        Place(1, 0, {B(10), B(11), B(12), B(13)});
        Place(1, 5, {K(10), K(11), K(12), K(13)});
        Place(1, 10, {Y(5), Y(6), Y(7)});
        red9 = Place(0, 0, {R(9)})[0];
        Place(0, 2, {K(2), B(3)});
        Settle();
    }
    Tile* red9 = nullptr;
};

TEST_F(Controls, ShortcutsActLikeTheirButtons) {
    OpenedWithRed9();
    Tile* taken = DiscardBefore(K(6));
    BeginTurn();
    // B: put back the taken discard.
    Drag(PreviousPileAt(), Slot(0, 15));
    ASSERT_TRUE(RackHolds(taken));
    CharFrame(U'b');
    Settle();
    EXPECT_EQ(PreviousPile().Peek(), taken);
    EXPECT_EQ(user->TurnState(), TS::Began);
    // O: open by series.
    Drag(StockAt(), Slot(0, 15));
    CharFrame(U'o');
    EXPECT_EQ(user->RoundState(), RS::OpenBySerials);
    // Z and Backspace: undo.
    for (bool backspace : {false, true}) {
        Drag(At(red9), TableSlot(0, 0, 0));
        ASSERT_FALSE(RackHolds(red9));
        backspace ? KeyFrame(engine::Key::Backspace) : CharFrame(U'z');
        Settle();
        EXPECT_TRUE(RackHolds(red9));
    }
    // S and D: sort the rack (the leftovers go to the right end of the bottom row).
    CharFrame(U's');
    Settle();
    EXPECT_EQ(Rack().TileAt(0, 0), nullptr);
    EXPECT_EQ(Rack().TileCount(), 4);
    CharFrame(U'd');
    Settle();
    EXPECT_EQ(Rack().TileCount(), 4);
    // While the exit question is open neither the shortcuts nor the pointer reach the table; Esc
    // closes it.
    Drag(At(red9), TableSlot(0, 0, 0));
    ASSERT_FALSE(RackHolds(red9));
    Click(controls.exit);
    ASSERT_TRUE(controls.exitQuestion->activeSelf());
    CharFrame(U'z');
    Settle();
    EXPECT_FALSE(RackHolds(red9));
    Tile* other = nullptr;
    for (int slot = 0; slot < Rack().MaxSlotsInRow() && !other; ++slot) other = Rack().TileAt(0, slot);
    ASSERT_NE(other, nullptr);
    const Vec2 was = At(other);
    Drag(was, Slot(1, 18));
    EXPECT_EQ(At(other), was);
    EXPECT_EQ(Rack().TileAt(1, 18), nullptr);
    KeyFrame(engine::Key::Escape);
    EXPECT_FALSE(controls.exitQuestion->activeSelf());
    CharFrame(U'z');
    Settle();
    EXPECT_TRUE(RackHolds(red9));
}

TEST_F(Controls, ZoomViewSitsBesideThePointerMagnified) {
    OpenedWithRed9();
    BeginFirstTurn();
    ClickOpenSerial();
    engine::SceneObject* frame = engine::Engine::Get().ActiveScene()->Find("ZoomFrame");
    ASSERT_NE(frame, nullptr);
    for (Vec2 over : {TableSlot(0, 0, 1), model.table->GetWorldPositionOfSlot(10, 3)}) {
        PressAndMove(At(red9), over);
        ASSERT_TRUE(user->ZoomShown());
        const engine::Camera& zoom = *controls.zoomCamera;
        const engine::Rect px = zoom.PixelRect();
        const Vec2 pointer = camera->WorldToScreenPoint({over.x, over.y, 0});
        EXPECT_NEAR(px.width, px.height, 0.5f) << "square";
        EXPECT_GE(px.x, 0.0f);
        EXPECT_GE(px.y, 0.0f);
        EXPECT_LE(px.x + px.width, 1280.5f);
        EXPECT_LE(px.y + px.height, 720.5f);
        EXPECT_FALSE(px.Contains(pointer)) << "the view never hides what is under the pointer";
        // World units across the view against those the main view shows in as many pixels.
        const float shown = 2 * zoom.EffectiveHalfHeight();
        EXPECT_NEAR(px.height * camera->UnitsPerPixel() / shown, PlayerController::kZoomMagnification, 1e-3);
        EXPECT_NEAR(zoom.ScreenToWorldPoint(px.Center()).x, over.x, 1e-3) << "centred on the pointer";
        EXPECT_TRUE(frame->activeSelf());
        Move(FeltAt());
        EXPECT_FALSE(user->ZoomShown());
        EXPECT_FALSE(frame->activeSelf());
        Release(FeltAt());
        Settle();
    }
}

}  // namespace
}  // namespace okey::humantest

namespace okey::humantest {
namespace {

// The game scene as the app builds it: its controls are there once (a second call adds nothing)
// and the shortcuts reach the user's controller and the score table.
class GameSceneControls : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Get().Shutdown();
        engine::Time::Reset();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
        engine::Random::Seed(5);
        engine::Screen::SetSize(1280, 720);
        engine::Platform::SetSystemLanguage("en-US");
        // One folder per test process: ctest runs the tests of this fixture side by side.
        dataDir =
            std::filesystem::temp_directory_path() / ("okey-human-game-scene-" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Platform::SetPersistentDataPath(dataDir.string());
        engine::Engine::Get().RegisterScene(2, "Game", [this](engine::Scene& scene) {
            BuildGameScene(scene);
            parts = BuildGameControls(scene, scene.Find("UI"), false);  // the scene made them already
        });
        engine::Engine::Get().LoadScene(2);
        engine::Engine::Get().Tick();
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        ConfigManager::ResetToDefaults();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    static int Count(const std::string& name) {
        int n = 0;
        for (const auto& o : engine::Engine::Get().ActiveScene()->objects()) n += o->name() == name;
        return n;
    }
    static void KeyFrame(engine::Key key, char32_t ch = 0) {
        engine::Input::BeginFrame();
        engine::Input::OnKey(key, ch);
        engine::Engine::Get().Tick();
    }
    std::filesystem::path dataDir;
    GameControlsParts parts;
};

TEST_F(GameSceneControls, TheTableShowsTheChosenDifficulty) {
    GameSettings hard;
    hard.difficulty = Difficulty::Hard;
    ASSERT_TRUE(hard.SaveCurrent());
    engine::Engine::Get().LoadScene(2);
    engine::Engine::Get().Tick();
    ASSERT_NE(parts.difficulty, nullptr);
    EXPECT_EQ(parts.difficulty->text(), "Difficulty: Hard");
    EXPECT_TRUE(parts.difficulty->gameObject()->activeInHierarchy());
}

TEST_F(GameSceneControls, SceneMadePartsAreUsedNotDoubled) {
    for (const char* name : {"SortSerialButton", "SortDoubleButton", "OpenSerialButton", "OpenDoubleButton",
                             "UndoButton", PlayerController::kDropBackButtonName, "ScoreButton", "ExitButton",
                             "ExitDialog", PlayerController::kZoomCameraName, "Mascot", "DifficultyCaption"})
        EXPECT_EQ(Count(name), 1) << name;
    // The table says which difficulty the computer players have.
    ASSERT_NE(parts.difficulty, nullptr);
    EXPECT_EQ(parts.difficulty->text(), "Difficulty: Normal");
    EXPECT_EQ(Count("Game Controls"), 1);
    ASSERT_NE(parts.sortDouble, nullptr);
    ASSERT_NE(parts.putBack, nullptr);
    EXPECT_EQ(parts.putBack->gameObject(), engine::Engine::Get().ActiveScene()->Find("DropBackButton"));
    const auto* keys =
        engine::Engine::Get().ActiveScene()->Find("Game Controls")->GetComponent<GameControls>();
    ASSERT_NE(keys, nullptr);
    PlayerController* user = keys->User();
    ASSERT_NE(user, nullptr);
    // Controls bound to no table act on no controller, though a game is live.
    EXPECT_EQ(GameControls().User(), nullptr);
    EXPECT_EQ(user->zoomCamera, parts.zoomCamera);

    // D arranges the dealt rack into pairs, S back into series (worth what the deal's arrangement was).
    Board& rack = *GameManager::LiveContext().UserSeat()->Board();
    const auto dealt = rack.Tiles();
    const int dealtScore = rack.Score();
    KeyFrame(engine::Key::Char, U'd');
    EXPECT_NE(rack.Tiles(), dealt);
    EXPECT_EQ(rack.TileCount(), 22);
    KeyFrame(engine::Key::Char, U's');
    EXPECT_EQ(rack.Score(), dealtScore);
    EXPECT_EQ(rack.TileCount(), 22);
    // Esc opens the score table to look and closes it again.
    Scoreboard* board = GameManager::Instance()->scoreboard;
    ASSERT_NE(board, nullptr);
    KeyFrame(engine::Key::Escape);
    EXPECT_TRUE(board->IsShown());
    KeyFrame(engine::Key::Escape);
    EXPECT_FALSE(board->IsShown());
}

}  // namespace
}  // namespace okey::humantest
