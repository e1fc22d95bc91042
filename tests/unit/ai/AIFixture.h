#pragma once
// A game table with four computer players in a test scene, set up by hand: the real table model
// (GameTableBuilder) and the real game manager deal a first round, then the fixture clears it and
// lets a test place chosen tiles on racks, discard piles and the table, choose the indicator and
// the stock count, and drive frames on the virtual clock. The game manager records every turn end
// instead of passing the turn on, so one controller's turn can be watched alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/config/ConfigManager.h"
#include "game/flow/ControllerRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTableBuilder.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/Table.h"
#include "game/model/TilePile.h"
#include "game/model/TileSet.h"
#include "game/players/AIController.h"
#include "unit/common/TableTestSupport.h"

namespace okey::aitest {

using C = Tile::EColor;
using RS = PlayerControllerBase::ERoundState;
using TS = PlayerControllerBase::ETurnState;
using Finish = GameManager::RoundFinishType;

using tabletest::B;
using tabletest::Face;
using tabletest::K;
using tabletest::Okey;
using tabletest::R;
using tabletest::RecordingGameManager;
using tabletest::TurnEnd;
using tabletest::Y;

// The computer player with its states open to the test.
class TestAI : public AIController {
  public:
    void SetRoundState(RS s) { roundState = s; }
    void SetTurnState(TS s) { turnState = s; }
};

inline const ControllerRegistry::Registrar kTestAIRegistrar{
    "TestAI", [](engine::SceneObject& host) -> PlayerControllerBase& { return host.AddComponent<TestAI>(); }};

class AITable : public ::testing::Test {
  protected:
    // Pacing used unless a test sets its own before SetUp: the defaults without the random extra,
    // so waits are exact.
    AIConfiguration pacing = [] {
        AIConfiguration c;
        c.AdditiveDurationFuzziness = 0.0f;
        return c;
    }();
    // The controller kind of every seat (a test may set another registered kind before SetUp).
    std::string controllerType = "TestAI";

    void SetUp() override {
        engine::Engine::Get().Shutdown();
        engine::Time::Reset();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
        engine::Random::Seed(1234);
        StartScene();
    }

    void TearDown() override {
        engine::Engine::Get().Shutdown();
        ConfigManager::ResetToDefaults();
    }

    // Builds the scene with the current pacing, lets the game manager deal, then clears the round.
    void StartScene() {
        engine::Engine::Get().Shutdown();
        auto game = std::make_shared<GameConfiguration>();
        game->AIControllerTypeName = controllerType;
        auto ai = std::make_shared<AIConfiguration>(pacing);
        engine::Engine::Get().RegisterScene(0, "ai-test", [this, game, ai](engine::Scene& scene) {
            TableModelOptions options;
            options.assets.game = game;
            options.assets.ai = ai;
            options.paintArt = false;
            model = BuildTableModel(scene, options);
            gm = &scene.Create("GameManager").AddComponent<RecordingGameManager>();
            gm->userSeatPlayedByComputer = true;
            model.Wire(*gm);
        });
        engine::Engine::Get().LoadScene(0);
        engine::Engine::Get().Tick();  // the game manager's first frame: controllers, first deal
        ClearRound();
    }

    // Stops every turn and empties racks, piles, table and sets; the stock is whole again.
    void ClearRound() {
        for (int i = 0; i < 4; ++i) {
            SeatAt(i).OwningPlayer()->PlayerReset();
            Seat& s = SeatAt(i);
            s.Board()->BoardReset();
            s.DropPile()->DropReset();
        }
        SetManager::SetManagerReset();
        model.table->TableReset();
        model.pile->PileReset();
        gm->turnEnds.clear();
        SetIndicator(Y(7));  // okey: yellow 8
    }

    Seat& SeatAt(int i) { return *model.seats[static_cast<size_t>(i)]; }
    TestAI& AI(int i) { return *dynamic_cast<TestAI*>(SeatAt(i).OwningPlayer()); }
    Board& Rack(int i) { return *SeatAt(i).Board(); }
    int Key(int i) { return Rack(i).SetManagerKey(); }

    // The next stock tile, given the face asked for.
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
        gm->indicator = t;
    }
    std::vector<Tile*> Give(int seat, const std::vector<Face>& faces) {
        std::vector<Tile*> out;
        for (const Face& f : faces) {
            Tile* t = Take(f);
            Rack(seat).RegisterTile(t, true);
            out.push_back(t);
        }
        return out;
    }
    // Lays faces on the table through seat's rack, arranged as sortType (every face must go).
    void OpenOnTable(int seat, const std::vector<Face>& faces, SetManager::SortType sortType) {
        Give(seat, faces);
        SetManager::SortBoard(Key(seat), sortType);
        if (sortType == SetManager::SortType::Serial)
            SetManager::OpenSerial(Key(seat));
        else
            SetManager::OpenDouble(Key(seat));
        ASSERT_EQ(Rack(seat).TileCount(), 0) << "the table set-up left tiles on seat " << seat;
    }
    // The discard on top of seat's pile (which the next seat may take).
    Tile* Discard(int seat, Face f) {
        Tile* t = Take(f);
        SeatAt(seat).DropPile()->AddTile(t);
        return t;
    }
    // Draws fillers until the stock holds exactly n tiles.
    void SetStock(int n) {
        ASSERT_GE(model.pile->RemainingTileCount(), n);
        while (model.pile->RemainingTileCount() > n) model.pile->DrawTile()->gameObject()->SetActive(false);
    }
    // Refreshes every tile's puttable flag for the table as set up.
    void Ready() { SetManager::UpdatePuttableTiles(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().Tick();
    }
    // Ticks until the game manager records a turn end (false after maxFrames).
    bool RunUntilTurnEnd(int maxFrames = 2000) {
        const size_t before = gm->turnEnds.size();
        for (int i = 0; i < maxFrames && gm->turnEnds.size() == before; ++i) engine::Engine::Get().Tick();
        return gm->turnEnds.size() > before;
    }

    bool RackHolds(int seat, const Tile* t) {
        for (const auto& row : Rack(seat).Tiles())
            for (const Tile* x : row)
                if (x == t) return true;
        return false;
    }
    // Sets lying on the table, in row order.
    std::vector<const TileSet*> TableSets() {
        std::vector<const TileSet*> out;
        for (int r = 0; r < model.table->numberOfRows; ++r)
            for (int c = 0; c < model.table->ColumnCount(); ++c)
                if (const TileSet* s = model.table->GetRow(r, c).Set) out.push_back(s);
        return out;
    }

    TableModel model;
    RecordingGameManager* gm = nullptr;
};

}  // namespace okey::aitest
