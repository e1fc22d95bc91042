#pragma once
// The real game scene (rules-only: no art) with scripted controllers at the four seats, a fresh
// profile in a temporary data folder, and helpers that set racks and end rounds the way the
// controllers do. The scene is loaded by Load(); the profile and the menu-to-game state may be
// changed before Start() runs the first frame (the game manager's Initialize and first deal).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManager.h"
#include "game/config/DataContainer.h"
#include "game/economy/GameDynamics.h"
#include "game/flow/ControllerRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/InvariantChecker.h"
#include "game/flow/PopUpMessage.h"
#include "game/flow/PotBroken.h"
#include "game/flow/Scoreboard.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/PlayerCard.h"
#include "game/model/Seat.h"
#include "game/model/Tile.h"
#include "game/model/TilePile.h"
#include "game/profile/ProfileOwner.h"
#include "game/scenes/GameScene.h"
#include "game/services/AdController.h"
#include "game/services/AnalyticsController.h"
#include "game/services/LaunchOptions.h"
#include "unit/common/EngineTestSupport.h"

namespace okey::flowtest {

using RFT = GameManager::RoundFinishType;
using ERoundState = PlayerControllerBase::ERoundState;
using ETurnState = PlayerControllerBase::ETurnState;

// A controller the test plays: it records what the table asks of it and acts only when told.
class ScriptedController : public PlayerControllerBase {
  public:
    explicit ScriptedController(bool user) : PlayerControllerBase(user) {}
    void OnTurnBegin() override {
        PlayerControllerBase::OnTurnBegin();
        ++turnBegins;
    }
    void OnFirstTurnInRound() override {
        PlayerControllerBase::OnFirstTurnInRound();
        ++firstTurns;
    }
    void EnableControl(bool enable) override { controlsEnabled = enable; }
    void StopDragging() override { ++dragsStopped; }
    void SetRoundState(ERoundState s) { roundState = s; }

    // Ends the turn as the controllers do: own EndTurn(), then the table's.
    void End(bool finished, RFT type) {
        EndTurn();
        Context().EndTurn(this, finished, type);
    }
    // A plain turn: draws from the stock unless it holds the round's extra tile, discards its first
    // rack tile, ends the turn.
    void PlayPlainTurn() {
        Board* board = PlayerSeat()->Board();
        if (turnState == ETurnState::Began) {
            if (Tile* t = Context().Pile()->DrawTile()) PlayerSeat()->AddTile(t);
            turnState = ETurnState::DrawedFromPile;
        }
        Tile* discard = nullptr;
        for (const auto& row : board->Tiles())
            for (Tile* t : row)
                if (t && !discard) discard = t;
        board->UnregisterTile(discard, true);
        PlayerSeat()->DropPile()->AddTile(discard);
        End(false, RFT::Regular);
    }

    int turnBegins = 0;
    int firstTurns = 0;
    int dragsStopped = 0;
    bool controlsEnabled = true;
};

// Advert and analytics services that record the requests.
class RecordingAds : public AdController {
  public:
    void ShowInterstitial(int possibility, std::function<void()>) override {
        requests.push_back(possibility);
    }
    std::vector<int> requests;
};
class RecordingAnalytics : public AnalyticsController {
  public:
    void SendDesignEvent(const std::string& name, float value) override {
        events.push_back("design " + name + " " + std::to_string(static_cast<int>(value)));
    }
    void SendProgressionEvent(int progression, const std::string& a, const std::string& b,
                              const std::string& c, int score) override {
        events.push_back("progression " + std::to_string(progression) + " " + a + " | " + b + " | " + c +
                         " | " + std::to_string(score));
    }
    std::vector<std::string> events;
};

class FlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ResetEngine();
        engine::Fonts::Install(nullptr);
        engine::Random::Seed(20261223);
        okey::LaunchOptions::SetAutoplay(false);
        dataDir = testsupport::MakeTempFolder("okey-flow");
        ASSERT_FALSE(dataDir.empty());
        engine::Platform::SetPersistentDataPath(dataDir);
        ControllerRegistry::Register("ScriptedUser", [](engine::SceneObject& o) -> PlayerControllerBase& {
            return o.AddComponent<ScriptedController>(true);
        });
        ControllerRegistry::Register("ScriptedAI", [](engine::SceneObject& o) -> PlayerControllerBase& {
            return o.AddComponent<ScriptedController>(false);
        });
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        ConfigManager::ResetToDefaults();
        okey::LaunchOptions::SetAutoplay(false);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Builds the game scene (and a stand-in menu scene 1); Awake has run, Start has not.
    void Load(const std::string& userType = "ScriptedUser", const std::string& aiType = "ScriptedAI",
              bool createServices = true) {
        GameSceneOptions options;
        ConfigManager::Assets assets;
        assets.game = std::make_shared<GameConfiguration>();
        assets.game->PlayerControllerTypeName = userType;
        assets.game->AIControllerTypeName = aiType;
        options.assets = assets;
        options.paintArt = false;
        options.createServices = createServices;
        // The flow tests place recording advert and analytics services themselves.
        options.createAppServices = false;
        engine::Engine::Get().RegisterScene(1, "Menu", [](engine::Scene& s) { s.Create("MenuMarker"); });
        engine::Engine::Get().RegisterScene(2, "Game",
                                            [options](engine::Scene& s) { BuildGameScene(s, options); });
        engine::Engine::Get().LoadScene(2);
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
    }
    // The first frame: controllers bound and the first round dealt.
    void Start() { Tick(); }
    void LoadAndStart() {
        Load();
        Start();
    }
    static void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Get().Tick();
    }
    static void Seconds(float s) { Tick(static_cast<int>(s * 60.0f + 0.5f)); }

    PlayerSaveData& Profile() { return ProfileOwner::Inst()->PlayerData(); }
    DataContainer& Data() { return *DataContainer::Instance(); }
    Scoreboard& Board() { return *gm->scoreboard; }
    Seat& SeatAt(int i) { return *gm->seats[static_cast<size_t>(i)]; }
    okey::Board& Rack(int i) { return *SeatAt(i).Board(); }
    ScriptedController& C(int i) {
        return *dynamic_cast<ScriptedController*>(gm->PlayerControllers()[static_cast<size_t>(i)]);
    }
    int TileCount(int seat) { return Rack(seat).TileCount(); }
    std::string CardName(int seat) { return SeatAt(seat).PlayerCard()->NameString(); }

    // The okey of the round as a face code ("R12"), for SetRack.
    static std::string OkeyCode() {
        const Tile* ind = GameManager::LiveContext().Indicator();
        const char letters[] = {'K', 'B', 'R', 'Y'};
        const int n = ind->StoredNumber() % 13 + 1;
        return std::string(1, letters[static_cast<int>(ind->StoredColor())]) + std::to_string(n);
    }

    // Empties every rack (the tiles are simply let go: settlement tests do not check tile places).
    void ClearRacks() {
        for (int s = 0; s < 4; ++s) {
            std::vector<Tile*> held;
            for (const auto& row : Rack(s).Tiles())
                for (Tile* t : row)
                    if (t) held.push_back(t);
            for (Tile* t : held) Rack(s).UnregisterTile(t, false);
        }
        placed.clear();
    }
    // Puts tiles of these faces on a rack ("K7", "J" for a joker); call after ClearRacks.
    void SetRack(int seat, const std::vector<std::string>& codes) {
        for (const std::string& code : codes) {
            Tile* found = nullptr;
            for (Tile* t : GameManager::LiveContext().Pile()->Tiles()) {
                if (t == GameManager::LiveContext().Indicator() || placed.count(t)) continue;
                const bool match = code == "J" ? t->Type() == Tile::EType::Joker
                                               : t->Type() == Tile::EType::Number && Code(t) == code;
                if (match) {
                    found = t;
                    break;
                }
            }
            ASSERT_NE(found, nullptr) << "no free tile " << code;
            placed.insert(found);
            Rack(seat).RegisterTile(found, false);
        }
    }
    static std::string Code(const Tile* t) {
        const char letters[] = {'K', 'B', 'R', 'Y'};
        return std::string(1, letters[static_cast<int>(t->StoredColor())]) +
               std::to_string(t->StoredNumber());
    }
    // Draws the stock empty (onto seat 3's rack).
    void DrainStock() {
        while (!GameManager::LiveContext().Pile()->Depleted())
            Rack(3).RegisterTile(GameManager::LiveContext().Pile()->DrawTile(), false);
    }

    // Ends the current round: the seat finishes with the type (its rack is emptied first).
    void FinishRound(int finisher, RFT type) {
        std::vector<Tile*> held;
        for (const auto& row : Rack(finisher).Tiles())
            for (Tile* t : row)
                if (t) held.push_back(t);
        for (Tile* t : held) Rack(finisher).UnregisterTile(t, false);
        C(finisher).End(true, type);
    }
    // Presses a button of the score table as the player would.
    static void Press(engine::SceneObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy()) << button->name() << " is not shown";
        button->GetComponent<engine::Button>()->Click();
    }
    // Plays a game of rounds finished by these seats (the last one with lastType), pressing
    // Continue between rounds.
    void PlayGame(const std::vector<int>& finishers, RFT lastType = RFT::Finished) {
        for (size_t r = 0; r < finishers.size(); ++r) {
            FinishRound(finishers[r], r + 1 == finishers.size() ? lastType : RFT::Finished);
            if (r + 1 < finishers.size()) {
                Press(Board().continueButton);
                Tick();
            }
        }
    }

    GameManager* gm = nullptr;
    std::string dataDir;
    std::set<const Tile*> placed;
};

}  // namespace okey::flowtest
