// Saved games kept as files (tests/data/saved_games): games written by earlier versions of the game
// at several moments (a round just dealt, mid-round with sets and an okey on the table, a turn whose
// seat takes the discard, a later round with a tally, the score table between rounds, a game
// against the Hard computer player). Each is resumed in a fresh game scene and must show exactly
// what that version showed when it resumed it (racks, piles, sets, turn, tally, gold, who plays
// each seat), then play on to the same end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManager.h"
#include "game/flow/GameInProgress.h"
#include "game/flow/GameManager.h"
#include "game/flow/InvariantChecker.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/flow/Scoreboard.h"
#include "game/players/AIController.h"
#include "game/players/HardAIController.h"
#include "game/profile/GameSettings.h"
#include "game/profile/GameType.h"
#include "game/profile/UltimateScript.h"
#include "game/rules/RoundState.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/LaunchOptions.h"
#include "unit/common/EngineTestSupport.h"

namespace okey {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SavedGameFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ResetEngine();
        engine::Fonts::Install(nullptr);
        dataDir = testsupport::MakeTempFolder("okey-saved-files");
        ASSERT_FALSE(dataDir.empty());
        engine::Platform::SetPersistentDataPath(dataDir);
        LaunchOptions::SetAutoplay(true);
        RegisterScenes();
    }
    void TearDown() override {
        GameInProgress::Flush();
        GameInProgress::SetRecording(false);
        engine::Engine::Get().Shutdown();
        ConfigManager::ResetToDefaults();
        LaunchOptions::SetAutoplay(false);
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    void Restart() {
        GameInProgress::Flush();
        engine::Engine::Get().Shutdown();
        testsupport::ResetEngine();
        engine::Fonts::Install(nullptr);
        RegisterScenes();
    }
    // An empty data folder: a fresh profile, no settings, no saved game.
    void FreshDataFolder() {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dataDir, ec)) fs::remove_all(entry.path(), ec);
    }
    void SetDifficulty(Difficulty difficulty) {
        GameSettings settings;
        settings.difficulty = difficulty;
        ASSERT_TRUE(settings.Save(dataDir));
    }
    void Enter(uint64_t seed) {
        engine::Random::Seed(seed);
        engine::Engine::Get().LoadScene(SceneIndex::Game);
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        gm->onTurnEnded = [this](int) { turnEnded = true; };
        gm->onRoundSettled = [this](const GameManager::RoundReport&) { settled = true; };
    }
    bool Step() {
        turnEnded = settled = false;
        engine::Engine::Get().Tick();
        return turnEnded || settled;
    }
    bool GameOver() const {
        return !gm->IsRoundInProgress() && GameManager::RoundCount() >= GameManager::TotalRoundCount();
    }
    // Plays on to the game's end, pressing Continue between rounds: the totals and the profile.
    json PlayToEnd() {
        for (int frame = 0; frame < 400'000; ++frame) {
            if (!Step()) continue;
            EXPECT_EQ(InvariantChecker::Check(*gm), "");
            if (GameOver()) {
                const PlayerSaveData& p = UltimateScript::Inst()->PlayerData();
                return {{"totals", GameManager::PlayerGameScores()},
                        {"gold", p.CurrentGold},
                        {"experience", p.CurrentExperience},
                        {"played", p.GamePlayed}};
            }
            if (!gm->IsRoundInProgress())
                gm->scoreboard->continueButton->GetComponent<engine::Button>()->Click();
        }
        ADD_FAILURE() << "the game did not end";
        return {};
    }

    // What a resumed table shows: the tiles where the table's components hold them, the turn, the
    // tally, the stake and pot, the profile's gold and who plays each seat.
    json Observe() const {
        json o;
        o["round"] = rules::ToJson(GameInProgress::RoundFromComponents(*gm));
        o["inProgress"] = gm->IsRoundInProgress();
        o["beginNextTurn"] = gm->DoBeginNextTurn();
        o["currentPlayer"] = gm->CurrentPlayerIndex();
        o["startingPlayer"] = gm->StartingPlayerIndex();
        o["gameStartingPlayer"] = gm->GameStartingPlayerIndex();
        o["roundNumber"] = GameManager::RoundCount();
        o["totalRounds"] = GameManager::TotalRoundCount();
        o["gameScores"] = GameManager::PlayerGameScores();
        o["roundScores"] = GameManager::PlayerRoundScores();
        o["roundHistory"] = gm->RoundHistory();
        o["penalties"] = gm->RoundPenalties();
        o["turnsInRound"] = gm->TurnsInRound();
        o["thresholds"] = {GameManager::MinValueToOpenSerial(), GameManager::MinNumberToOpenDouble()};
        o["gameType"] = static_cast<int>(GameManager::GetGameType());
        o["bet"] = gm->BetValue();
        o["pot"] = gm->PotShare();
        o["potBroken"] = gm->IsPotBroken();
        o["gold"] = UltimateScript::Inst()->PlayerData().CurrentGold;
        json seats = json::array();
        for (const PlayerControllerBase* c : gm->PlayerControllers()) {
            json seat;
            seat["kind"] = dynamic_cast<const HardAIController*>(c) ? "hard"
                           : dynamic_cast<const AIController*>(c)   ? "normal"
                                                                    : "user";
            seat["opened"] = static_cast<int>(c->RoundState());
            seat["turnState"] = static_cast<int>(c->TurnState());
            seats.push_back(seat);
        }
        o["seats"] = seats;
        if (!gm->IsRoundInProgress() && gm->scoreboard) {
            o["roundEnding"] = gm->scoreboard->roundEnding->text();
            json breakdowns = json::array();
            for (const rules::RoundBreakdown& b : gm->RoundBreakdowns()) breakdowns.push_back(b.score);
            o["breakdowns"] = breakdowns;
        }
        return o;
    }

    // Resumes the saved game file in a fresh scene on a fresh profile whose gold is `gold`:
    // what the table shows after its first frame, and how the game ends.
    json Resume(const std::string& text, std::int64_t gold, Difficulty difficulty) {
        json out;
        FreshDataFolder();
        std::ofstream(GameInProgress::FilePath(), std::ios::binary) << text;
        SetDifficulty(difficulty);
        GameInProgress::SetRecording(true);
        GameInProgress::Found found = GameInProgress::Look(std::nullopt);
        EXPECT_EQ(found.kind, GameInProgress::Found::Kind::Ready) << found.reason;
        if (found.kind != GameInProgress::Found::Kind::Ready) return out;
        GameInProgress::SetPending(std::move(found.document));
        Enter(999);
        UltimateScript::Inst()->PlayerData().CurrentGold = gold;
        Step();  // the resume
        out["resumed"] = Observe();
        out["ending"] = PlayToEnd();
        return out;
    }

    GameManager* gm = nullptr;
    std::string dataDir;
    bool turnEnded = false;
    bool settled = false;
};

const fs::path kFiles = fs::path(OKEY_TEST_DATA) / "saved_games";

// Records the files and what resuming them shows (run by hand, with the version whose files they
// are: OKEY_RECORD_SAVED_GAMES=1 scenario_tests --gtest_also_run_disabled_tests
// --gtest_filter='SavedGameFiles.DISABLED_Record').
TEST_F(SavedGameFiles, DISABLED_Record) {
    ASSERT_NE(std::getenv("OKEY_RECORD_SAVED_GAMES"), nullptr);
    fs::create_directories(kFiles);
    struct Game {
        uint64_t seed;
        Difficulty difficulty;
        GameType type;
    };
    // name -> the file's text; the moments are picked as the game goes.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<Difficulty> difficulties;
    for (const Game game : {Game{11, Difficulty::Normal, GameType::Normal},
                            Game{23, Difficulty::Hard, GameType::Folding}}) {
        FreshDataFolder();
        SetDifficulty(game.difficulty);
        GameInProgress::SetRecording(true);
        Enter(game.seed);
        UltimateScript::Inst()->PlayerData().CurrentRoundCount = 3;
        UltimateScript::Inst()->PlayerData().CurrentGold = 5000;
        UltimateScript::Inst()->PlayerData().CurrentGameType = game.type;
        const bool hard = game.difficulty == Difficulty::Hard;
        const std::string prefix = hard ? "hard_folding_" : "normal_";
        auto fileNow = [&] {
            GameInProgress::Flush();
            return ReadText(GameInProgress::FilePath());
        };
        auto keep = [&](const std::string& name, std::string text) {
            files.emplace_back(prefix + name, std::move(text));
            difficulties.push_back(game.difficulty);
        };
        bool dealt = false, okeyOnTable = false, takes = false, laterRound = false, between = false;
        std::string lastFile;
        for (int frame = 0; frame < 400'000 && !GameOver(); ++frame) {
            const bool boundary = Step();
            if (!dealt && frame == 0 && !hard) {
                dealt = true;
                keep("round_start", fileNow());
            }
            // The seat whose turn it is took the previous discard: the file of the turn's start.
            const int seat = gm->CurrentPlayerIndex();
            if (!takes && !hard && !lastFile.empty() && gm->IsRoundInProgress() &&
                gm->PlayerControllers()[static_cast<size_t>(seat)]->TurnState() ==
                    PlayerControllerBase::ETurnState::DrawedFromDrop) {
                takes = true;
                keep("discard_to_take", lastFile);
            }
            if (!boundary) continue;
            if (gm->IsRoundInProgress() && gm->DoBeginNextTurn()) {
                lastFile = fileNow();
                const auto d = ReadGameDocument(lastFile);
                ASSERT_TRUE(d.has_value());
                // Sets on the table, tiles added to them, an okey among them.
                const rules::OkeyRule rule(*d->table.indicator);
                int tiles = 0;
                bool okey = false;
                for (const rules::LaidSet& set : d->table.table) {
                    tiles += static_cast<int>(set.tiles.size());
                    for (const rules::TileFace& f : set.tiles) okey = okey || rule.IsOkey(f);
                }
                bool added = false;
                for (const rules::LaidSet& set : d->table.table) added = added || set.tiles.size() > 4;
                if (!okeyOnTable && d->round == 1 && okey && added) {
                    okeyOnTable = true;
                    keep("okey_on_table", lastFile);
                }
                if (!laterRound && !hard && d->round >= 2 && d->turnsInRound >= 12 && !d->table.table.empty()) {
                    laterRound = true;
                    keep("later_round", lastFile);
                }
            }
            if (!gm->IsRoundInProgress() && !GameOver()) {
                if (!between && !hard) {
                    between = true;
                    keep("between_rounds", fileNow());
                }
                gm->scoreboard->continueButton->GetComponent<engine::Button>()->Click();
            }
        }
        GameInProgress::Flush();
        GameInProgress::SetRecording(false);
        Restart();
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const auto& [name, text] = files[i];
        const auto d = ReadGameDocument(text);
        ASSERT_TRUE(d.has_value()) << name;
        const std::int64_t gold = d->goldBeforeStake.value_or(d->goldAfterStake + d->bet);
        json expected = Resume(text, gold, difficulties[i]);
        expected["profileGold"] = gold;
        expected["difficulty"] = GameSettings::DifficultyName(difficulties[i]);
        std::ofstream(kFiles / (name + ".json"), std::ios::binary) << text;
        std::ofstream(kFiles / (name + ".expected.json"), std::ios::binary) << expected.dump(1) << "\n";
        Restart();
        GameInProgress::SetRecording(false);
        std::error_code ec;
        fs::remove(GameInProgress::FilePath(), ec);
    }
}

}  // namespace
}  // namespace okey
