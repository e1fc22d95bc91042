#pragma once
// A game table built by the scene builder (stock, seats, table, put pile), a disabled game manager
// that only carries the indicator and the references, and helpers to pick particular tiles out of
// the stock and to run frames on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTableBuilder.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/PutPile.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/Table.h"
#include "game/model/Tile.h"
#include "game/model/TilePile.h"
#include "game/model/TileSet.h"

namespace okey::test {

// A controller whose kind and round state a test sets.
class TestController : public PlayerControllerBase {
  public:
    explicit TestController(bool user) { isPlayerControlled = user; }
    void SetRoundState(ERoundState s) { roundState = s; }
};

inline Tile::EColor ColorOf(char c) {
    switch (c) {
        case 'K':
            return Tile::EColor::Black;
        case 'B':
            return Tile::EColor::Blue;
        case 'R':
            return Tile::EColor::Red;
        default:
            return Tile::EColor::Yellow;
    }
}

class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetLevel("warn");
        engine::Engine::Get().Shutdown();
        engine::Time::Reset();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
        engine::Random::Seed(12345);
        engine::Engine::Get().RegisterScene(0, "model", [](engine::Scene&) {});
        engine::Engine::Get().LoadScene(0);
        TableModelOptions options;
        options.paintArt = PaintArt();
        model = BuildTableModel(S(), options);
        auto& gmObject = S().Create("GameManager");
        gm = &gmObject.AddComponent<GameManager>();
        gm->SetEnabled(false);  // carries the references; runs no game
        model.Wire(*gm);
        for (int i = 0; i < 4; ++i) {
            auto& c = S().Create("Controller " + std::to_string(i)).AddComponent<TestController>(i == 0);
            controllers.push_back(&c);
            model.seats[static_cast<size_t>(i)]->SetOwningPlayer(&c);
        }
        for (int i = 0; i < 4; ++i)
            model.seats[static_cast<size_t>(i)]->SetProperties(model.seats[static_cast<size_t>((i + 3) % 4)],
                                                               model.seats[static_cast<size_t>((i + 1) % 4)]);
        pile().PileReset();
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        ConfigManager::ResetToDefaults();
    }
    virtual bool PaintArt() const { return false; }

    engine::Scene& S() { return *engine::Engine::Get().ActiveScene(); }
    TilePile& pile() { return *model.pile; }
    Table& table() { return *model.table; }
    Board& rack(int seat) { return *model.seats[static_cast<size_t>(seat)]->Board(); }
    Board& userRack() { return rack(0); }
    TestController& controller(int seat) { return *controllers[static_cast<size_t>(seat)]; }

    // An unused tile of the stock: "R5", "K13", "J" (joker).
    Tile* T(const std::string& code) {
        const bool joker = code == "J";
        const Tile::EColor color = joker ? Tile::EColor::Black : ColorOf(code[0]);
        const int number = joker ? 1 : std::stoi(code.substr(1));
        for (Tile* t : pile().Tiles()) {
            if (used.count(t)) continue;
            if (joker ? t->Type() == Tile::EType::Joker
                      : (t->Type() == Tile::EType::Number && t->StoredColor() == color &&
                         t->StoredNumber() == number)) {
                used.insert(t);
                t->gameObject()->SetActive(true);
                return t;
            }
        }
        ADD_FAILURE() << "no unused tile " << code;
        return nullptr;
    }
    std::vector<Tile*> Tiles(const std::vector<std::string>& codes) {
        std::vector<Tile*> out;
        for (const auto& c : codes) out.push_back(c == "_" ? nullptr : T(c));
        return out;
    }
    // Makes the given tile this round's indicator.
    Tile* SetIndicator(const std::string& code) {
        Tile* t = T(code);
        gm->indicator = t;
        return t;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().Tick();
    }
    // Runs frames until no tile moves (at most maxFrames).
    void Settle(int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            bool moving = false;
            for (Tile* t : pile().Tiles())
                moving = moving || (t->Animating() && t->gameObject()->activeInHierarchy());
            if (!moving) return;
            Frames(1);
        }
    }

    // Puts tiles in the user's rack row (0 bottom, 1 top) from slot 0; "_" leaves a slot empty.
    std::vector<Tile*> LayRow(int row, const std::vector<std::string>& codes, int firstSlot = 0,
                              bool updateSets = true) {
        std::vector<Tile*> out = Tiles(codes);
        Board& b = userRack();
        for (size_t i = 0; i < out.size(); ++i) {
            if (!out[i]) continue;
            b.RegisterTile(out[i], b.GetSlotWorldPosition2DFromIndex(row, firstSlot + static_cast<int>(i)),
                           false);
        }
        if (updateSets) b.Refresh();
        return out;
    }

    // Opens the given stretch as a set on the table through the user's rack.
    TileSet* OpenOnTable(const std::vector<std::string>& codes) {
        Board& b = userRack();
        b.BoardReset();
        std::vector<Tile*> tiles = LayRow(1, codes);
        auto& sets = b.GetSets();
        EXPECT_EQ(sets.size(), 1u) << "not one set: " << ::testing::PrintToString(codes);
        if (sets.size() != 1) return nullptr;
        TileSet* set = sets[0];
        SetManager::OpenSerial(b.SetManagerKey());
        SetManager::OpenDouble(b.SetManagerKey());
        return set;
    }

    TableModel model;
    GameManager* gm = nullptr;
    std::vector<TestController*> controllers;
    std::set<Tile*> used;
};

}  // namespace okey::test
