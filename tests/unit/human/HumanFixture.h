#pragma once
// The user's table in a test scene, set up by hand: the real table model (GameTableBuilder), the
// real game manager with the user's controller placed in the scene (as the game scene's editor
// data would), the real controls (BuildGameControls: buttons, put-back button, zoom view, mascot),
// a message box and the profile store. The computer seats get controllers that never play, and
// the game manager records every turn end instead of passing the turn on. After the first deal
// the fixture clears the round; a test places chosen tiles and then plays with the scripted
// pointer, which goes through the same path as the mouse (Input, the UI's pointer routing, the
// controller's input loop), one frame at a time on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ScriptedPointer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TransparencyGroup.h"
#include "game/config/ConfigManager.h"
#include "game/flow/ControllerRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTableBuilder.h"
#include "game/flow/PopUpMessage.h"
#include "game/localization/LocalizationManager.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/Layout.h"
#include "game/model/PutPile.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/Table.h"
#include "game/model/TilePile.h"
#include "game/model/TileSet.h"
#include "game/players/PlayerController.h"
#include "game/profile/ProfileOwner.h"
#include "game/scenes/GameControls.h"
#include "unit/common/TableTestSupport.h"

namespace okey::humantest {

using C = Tile::EColor;
using RS = PlayerControllerBase::ERoundState;
using TS = PlayerControllerBase::ETurnState;
using US = PlayerController::EUserState;
using Finish = GameManager::RoundFinishType;
using engine::Vec2;

using tabletest::B;
using tabletest::Face;
using tabletest::K;
using tabletest::Okey;
using tabletest::R;
using tabletest::RecordingGameManager;
using tabletest::TurnEnd;
using tabletest::Y;

// A computer seat that never plays (its turns are not handed to it here anyway).
inline const ControllerRegistry::Registrar kIdleRegistrar{
    "IdleSeat", [](engine::SceneObject& host) -> PlayerControllerBase& {
        return host.AddComponent<PlayerControllerBase>(false);
    }};

class HumanTable : public ::testing::Test {
  protected:
    // Runs before the first frame, with the profile loaded (mascot tests set the profile here).
    virtual void BeforeFirstFrame() {}
    // The controller kind of the computer seats: by default one that never plays.
    virtual const char* ComputerSeatType() const { return "IdleSeat"; }

    void SetUp() override {
        engine::Engine::Get().Shutdown();
        engine::Time::Reset();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
        engine::Random::Seed(77);
        engine::Screen::SetSize(1280, 720);
        engine::Platform::SetSystemLanguage("en-US");
        dataDir = std::filesystem::temp_directory_path() /
                  ("okey-human-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Platform::SetPersistentDataPath(dataDir.string());
        ResetPointer();

        auto game = std::make_shared<GameConfiguration>();
        game->PlayerControllerTypeName = "PlayerController";
        game->AIControllerTypeName = ComputerSeatType();
        engine::Engine::Get().RegisterScene(0, "human-test", [this, game](engine::Scene& scene) {
            scene.Create("ProfileOwner").AddComponent<ProfileOwner>();
            auto& camObj = scene.Create("Main Camera", nullptr, {0, 0, -10});
            camera = &camObj.AddComponent<engine::Camera>(layout::kCameraHalfHeight, layout::kCameraFitWidth);
            camera->SetMain();
            TableModelOptions options;
            options.assets.game = game;
            options.paintArt = false;  // the rules need no pictures; the tests run faster without
            model = BuildTableModel(scene, options);

            engine::SceneObject& canvas = scene.Create("UI");
            canvas.AddComponent<engine::Canvas>(10);
            engine::RectTransform& box = engine::RectTransform::Create(
                scene, "Message", &canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 80});
            box.gameObject()->AddComponent<engine::TransparencyGroup>();
            engine::RectTransform::Create(scene, "Text", box.gameObject())
                .gameObject()
                ->AddComponent<engine::Text>();
            message = &box.gameObject()->AddComponent<PopUpMessage>();
            controls = BuildGameControls(scene, &canvas);

            gm = &scene.Create("GameManager").AddComponent<RecordingGameManager>();
            model.Wire(*gm);
            BindGameControls(scene, gm->Context());
            gm->putPile = model.putPile;
            gm->popUpMessage = message;
            user = &scene.Create("Player Controller 0").AddComponent<PlayerController>();
            gm->userPlayerController = user;
        });
        engine::Engine::Get().LoadScene(0);
        BeforeFirstFrame();
        Frame();  // the game manager's first frame: controllers bound, first deal
        ClearRound();
    }

    void TearDown() override {
        engine::Engine::Get().Shutdown();
        ConfigManager::ResetToDefaults();
        engine::ScriptedPointer::Clear();
        engine::Input::ClearScript();
        ResetPointer();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    static void ResetPointer() {
        engine::Input::BeginFrame();
        engine::Input::OnPointerRelease({-1000, -1000});
        engine::Input::BeginFrame();
    }

    // Empties racks, piles, table and sets; the stock is whole again; every seat waits. The order is
    // the game manager's at a round start: the stock first takes every tile back (out of the set
    // objects they hang under), so destroying those objects afterwards takes no tile with it.
    void ClearRound() {
        model.pile->PileReset();
        model.table->TableReset();
        for (int i = 0; i < 4; ++i) {
            SeatAt(i).OwningPlayer()->PlayerReset();
            SeatAt(i).Board()->BoardReset();
            SeatAt(i).DropPile()->DropReset();
        }
        SetManager::SetManagerReset();
        model.putPile->PutPileReset();
        gm->turnEnds.clear();
        SetIndicator(Y(7));  // okey: yellow 8
        Settle();
    }

    // --- Setting up ---
    Seat& SeatAt(int i) { return *model.seats[static_cast<size_t>(i)]; }
    Board& Rack() { return *SeatAt(0).Board(); }
    int Key() { return Rack().SetManagerKey(); }
    DropPile& OwnPile() { return *SeatAt(0).DropPile(); }
    DropPile& PreviousPile() { return *SeatAt(3).DropPile(); }

    Tile* Take(Face f) {
        Tile* t = model.pile->DrawTile();
        EXPECT_NE(t, nullptr) << "stock ran out while setting up";
        if (f.okey) {
            const Tile* ind = GameManager::LiveContext().Indicator();
            t->SetTileProperties(ind->StoredColor(), Tile::EType::Number, ind->StoredNumber() % 13 + 1);
        } else {
            t->SetTileProperties(f.color, Tile::EType::Number, f.number);
        }
        return t;
    }
    void SetIndicator(Face f) {
        Tile* t = model.pile->DrawTile();
        t->SetTileProperties(f.color, Tile::EType::Number, f.number);
        t->gameObject()->SetLayer(engine::Layers::Default);
        gm->indicator = t;
    }
    // Puts faces on the user's rack from slot `slot` of `row` on, one slot each.
    std::vector<Tile*> Place(int row, int slot, const std::vector<Face>& faces) {
        std::vector<Tile*> out;
        for (const Face& f : faces) {
            Tile* t = Take(f);
            Rack().RegisterTile(t, Rack().GetSlotWorldPosition2DFromIndex(row, slot++), true);
            out.push_back(t);
        }
        return out;
    }
    // Lays faces on the table through seat 1's rack, arranged as sortType (every face must go).
    void OpenOnTable(const std::vector<Face>& faces, SetManager::SortType sortType) {
        Board& rack = *SeatAt(1).Board();
        for (const Face& f : faces) rack.RegisterTile(Take(f), true);
        SetManager::SortBoard(rack.SetManagerKey(), sortType);
        if (sortType == SetManager::SortType::Serial)
            SetManager::OpenSerial(rack.SetManagerKey());
        else
            SetManager::OpenDouble(rack.SetManagerKey());
        ASSERT_EQ(rack.TileCount(), 0) << "the table set-up left tiles on seat 1";
    }
    // A discard on top of the previous seat's pile (the one the user may take), landed there.
    Tile* DiscardBefore(Face f) {
        Tile* t = Take(f);
        PreviousPile().AddTile(t);
        Settle();
        return t;
    }
    // The user's turn as the game manager begins it: must draw, or (first turn) has drawn.
    void BeginTurn() {
        SetManager::UpdatePuttableTiles();
        user->OnTurnBegin();
        Settle();
    }
    void BeginFirstTurn() {
        SetManager::UpdatePuttableTiles();
        user->OnFirstTurnInRound();
        Settle();
    }
    // The user opens by the open-series / open-pairs button.
    void ClickOpenSerial() { Click(controls.openSerial); }
    void ClickOpenDouble() { Click(controls.openDouble); }

    // --- Frames and the scripted pointer ---
    static void Frame() {
        engine::Input::BeginFrame();
        const int64_t f = engine::Time::frameCount() + 1;
        engine::ScriptedPointer::Deliver(f);
        engine::Input::DeliverScript(f);
        engine::Engine::Get().Tick();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames until no tile moves any more (at most maxFrames).
    void Settle(int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            bool moving = false;
            for (const Tile* t : model.pile->Tiles()) moving = moving || t->Animating();
            if (!moving) return;
            Frame();
        }
        std::string moving;
        for (const Tile* t : model.pile->Tiles())
            if (t->Animating())
                moving += " (" + std::to_string(At(t).x) + "," + std::to_string(At(t).y) + ")->(" +
                          std::to_string(t->TargetPosition().x) + "," +
                          std::to_string(t->TargetPosition().y) + ") scale " +
                          std::to_string(t->transform()->localScale()) + "->" +
                          std::to_string(t->TargetScale()) + " rot " +
                          std::to_string(t->transform()->rotation()) + (t->BeingDragged() ? " dragged" : "") +
                          (t->gameObject()->activeInHierarchy() ? "" : " hidden");
        ADD_FAILURE() << "tiles still moving after " << maxFrames << " frames:" << moving;
    }
    static int64_t Next() { return engine::Time::frameCount() + 1; }
    static void Press(Vec2 world) {
        engine::ScriptedPointer::PressAtWorld(Next(), world);
        Frame();
    }
    static void Move(Vec2 world) {
        engine::ScriptedPointer::MoveToWorld(Next(), world);
        Frame();
    }
    static void Release(Vec2 world) {
        engine::ScriptedPointer::ReleaseAtWorld(Next(), world);
        Frame();
    }
    // Press at from, move there in steps (the tile follows), hold; the pointer is still down.
    static void PressAndMove(Vec2 from, Vec2 to, int steps = 8) {
        Press(from);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
    }
    void Drag(Vec2 from, Vec2 to, int steps = 8) {
        PressAndMove(from, to, steps);
        Release(to);
        Settle();
    }
    // A click on a UI button at its centre, through the UI's pointer routing.
    void Click(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        const engine::Rect r = engine::RectTransform::Of(*button->gameObject()).ScreenRect();
        const Vec2 c = r.Center();
        engine::Input::Script(Next(), engine::Input::ScriptAction::Press, c);
        Frame();
        engine::Input::Script(Next(), engine::Input::ScriptAction::Release, c);
        Frame();
        Settle();
    }

    // --- Places on the table ---
    static Vec2 At(const Tile* t) { return t->transform()->position().xy(); }
    Vec2 Slot(int row, int slot) { return Rack().GetSlotWorldPosition2DFromIndex(row, slot); }
    static Vec2 OwnPileAt() { return layout::kDropPilePositions[0]; }
    static Vec2 PreviousPileAt() { return layout::kDropPilePositions[3]; }
    static Vec2 StockAt() { return layout::kStockPosition; }
    static Vec2 PutPileAt() { return layout::kPutPilePosition; }
    // A point over the table where no set lies (the last row of the last double column).
    Vec2 EmptyTableAt() { return model.table->GetWorldPositionOfSlot(10, 31); }
    // Felt with nothing on it: left of the table, between the player cards' column and the table.
    static Vec2 FeltAt() { return {-5.95f, -2.6f}; }
    // The slot on the table of position p of the set in row r, column c.
    Vec2 TableSlot(int r, int c, int p) {
        const TileSet* s = model.table->GetRow(r, c).Set;
        return model.table->GetWorldPositionOfSlot(r, model.table->SlotIndexOf(*s, c, p));
    }

    // --- Read-outs ---
    bool RackHolds(const Tile* t) {
        for (const auto& row : Rack().Tiles())
            for (const Tile* x : row)
                if (x == t) return true;
        return false;
    }
    std::string Message() const { return message->Message(); }
    static std::string Text(const char* key) {
        return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
    }
    int UserRoundScore() const { return GameManager::LiveContext().PlayerRoundScores()[0]; }

    std::filesystem::path dataDir;
    engine::Camera* camera = nullptr;
    TableModel model;
    RecordingGameManager* gm = nullptr;
    PlayerController* user = nullptr;
    PopUpMessage* message = nullptr;
    GameControlsParts controls;
};

}  // namespace okey::humantest
