// Saved games kept as files (tests/data/saved_games): games written by earlier versions of the game
// at several moments (a round just dealt, mid-round with sets and an okey on the table, a turn whose
// seat takes the discard, a later round with a tally, the score table between rounds, a game
// against the Hard computer player). Each is resumed in a fresh game scene and must show exactly
// what that version showed when it resumed it (racks, piles, sets, turn, tally, gold, who plays
// each seat), then play on to the same end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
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
#include "game/profile/ProfileOwner.h"
#include "game/rules/RoundState.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/LaunchOptions.h"
#include "scenario/TableSteps.h"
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

class SavedGameFiles : public ::testing::Test, public scenario::TableSteps {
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
        Listen();
    }
    // Plays on to the game's end, pressing Continue between rounds: the totals and the profile.
    json PlayToEnd(const std::function<void()>& each = {}) {
        if (!PlayUntilOver(each)) return {};
        const PlayerSaveData& p = ProfileOwner::Inst()->PlayerData();
        return {{"totals", GameManager::LiveContext().PlayerGameScores()},
                {"gold", p.CurrentGold},
                {"experience", p.CurrentExperience},
                {"played", p.GamePlayed}};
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
        o["roundNumber"] = GameManager::LiveContext().RoundCount();
        o["totalRounds"] = GameManager::LiveContext().TotalRoundCount();
        o["gameScores"] = GameManager::LiveContext().PlayerGameScores();
        o["roundScores"] = GameManager::LiveContext().PlayerRoundScores();
        o["roundHistory"] = gm->RoundHistory();
        o["penalties"] = gm->RoundPenalties();
        o["turnsInRound"] = gm->TurnsInRound();
        o["thresholds"] = {GameManager::LiveContext().MinValueToOpenSerial(),
                           GameManager::LiveContext().MinNumberToOpenDouble()};
        o["gameType"] = static_cast<int>(GameManager::LiveContext().GetGameType());
        o["bet"] = gm->BetValue();
        o["pot"] = gm->PotShare();
        o["potBroken"] = gm->IsPotBroken();
        o["gold"] = ProfileOwner::Inst()->PlayerData().CurrentGold;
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
        ProfileOwner::Inst()->PlayerData().CurrentGold = gold;
        Step();  // the resume
        out["resumed"] = Observe();
        out["ending"] = PlayToEnd([&] {
            if (out.contains("savedVersion")) return;
            GameInProgress::Flush();
            const std::string saved = ReadText(GameInProgress::FilePath());
            if (!saved.empty()) out["savedVersion"] = json::parse(saved).value("version", 0);
        });
        return out;
    }

    std::string dataDir;
};

const fs::path kFiles = fs::path(OKEY_TEST_DATA) / "saved_games";

// Every kept file (written by the first version of the format) is read into the current document,
// which writes and reads back to itself; resumed, it shows what that version showed when it resumed
// it and ends the same way; the first save after the resume writes the current version. (The files
// and their expectations were made with that version by the recorder of commit c6e8126.)
TEST_F(SavedGameFiles, FirstVersionFilesResumeAsTheyDidAndAreSavedInTheCurrentVersion) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kFiles)) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = ".expected.json";
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string base = name.substr(0, name.size() - suffix.size());
        SCOPED_TRACE(base);
        ++files;
        const json expected = json::parse(ReadText(entry.path()));
        const std::string text = ReadText(kFiles / (base + ".json"));
        ASSERT_EQ(json::parse(text).at("version"), 1);

        std::string error;
        const auto document = ReadGameDocument(text, &error);
        ASSERT_TRUE(document.has_value()) << error;
        const std::string written = WriteGameDocument(*document);
        EXPECT_EQ(json::parse(written).at("version"), GameDocument::kVersion);
        const auto back = ReadGameDocument(written, &error);
        ASSERT_TRUE(back.has_value()) << error;
        EXPECT_EQ(*back, *document);

        Difficulty difficulty = Difficulty::Normal;
        ASSERT_TRUE(GameSettings::ParseDifficulty(expected.at("difficulty").get<std::string>(), difficulty));
        const json got = Resume(text, expected.at("profileGold").get<std::int64_t>(), difficulty);
        EXPECT_EQ(got.value("resumed", json()), expected.at("resumed"))
            << "resumed now:\n"
            << got.value("resumed", json()).dump() << "\nthen:\n"
            << expected.at("resumed").dump();
        EXPECT_EQ(got.value("ending", json()), expected.at("ending"));
        EXPECT_EQ(got.value("savedVersion", 0), GameDocument::kVersion);
        Restart();
        GameInProgress::SetRecording(false);
    }
    EXPECT_EQ(files, 5);
}

// A file of the first version from before the finish between rounds was kept: the round reads as
// not saying how it ended, its next save (the same moment) reads back, and the score table shows the
// line as it was saved.
TEST_F(SavedGameFiles, ABetweenRoundsFileWithoutItsFinishResumesWithItsSavedLine) {
    json old = json::parse(ReadText(kFiles / "normal_between_rounds.json"));
    old["game"].erase("roundFinish");
    old["game"].erase("roundFinisher");
    old["game"]["roundEnding"] = "The stock ran out (as saved).";
    std::string error;
    const auto document = ReadGameDocument(old.dump(), &error);
    ASSERT_TRUE(document.has_value()) << error;
    EXPECT_FALSE(document->round.ending.over);
    const auto back = ReadGameDocument(WriteGameDocument(*document), &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, *document);

    const json got = Resume(old.dump(), 5000, Difficulty::Normal);
    EXPECT_EQ(got["resumed"].value("roundEnding", ""), "The stock ran out (as saved).");
    EXPECT_EQ(got["ending"], json::parse(ReadText(kFiles / "normal_between_rounds.expected.json"))["ending"]);
}

// The computer seats of a saved game are played by the kinds that played them, whatever the
// settings say when it is resumed; a file that names an unknown kind leaves the settings' choice.
TEST_F(SavedGameFiles, AResumedGameKeepsTheComputerPlayersItWasPlayedWith) {
    SetDifficulty(Difficulty::Hard);
    GameInProgress::SetRecording(true);
    Enter(23);
    for (int turns = 0, frame = 0; turns < 5 && frame < 100'000; ++frame)
        if (Step() && turnEnded) ++turns;
    GameInProgress::Flush();
    const std::string text = ReadText(GameInProgress::FilePath());
    const auto saved = ReadGameDocument(text);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->controllers[1], GameManager::kHardControllerType);

    for (const bool unknown : {false, true}) {
        SCOPED_TRACE(unknown);
        Restart();
        json edited = json::parse(text);
        if (unknown) edited["game"]["controllers"][2] = "NoSuchController";
        std::ofstream(GameInProgress::FilePath(), std::ios::binary) << edited.dump();
        SetDifficulty(Difficulty::Normal);
        GameInProgress::SetRecording(true);
        GameInProgress::Found found = GameInProgress::Look(std::nullopt);
        ASSERT_EQ(found.kind, GameInProgress::Found::Kind::Ready) << found.reason;
        GameInProgress::SetPending(std::move(found.document));
        Enter(999);
        Step();
        const auto& seats = gm->PlayerControllers();
        ASSERT_EQ(seats.size(), 4u);
        EXPECT_NE(dynamic_cast<const HardAIController*>(seats[1]), nullptr);
        EXPECT_EQ(dynamic_cast<const HardAIController*>(seats[2]) != nullptr, !unknown);
        EXPECT_NE(dynamic_cast<const HardAIController*>(seats[3]), nullptr);
        EXPECT_EQ(dynamic_cast<const HardAIController*>(seats[0]), nullptr)
            << "the user's seat is this run's";
    }
}

// The saved-game fuzzer starts from good documents of both versions.
TEST_F(SavedGameFiles, TheFuzzersSeedsAreGoodDocuments) {
    std::set<int> versions;
    for (const auto& entry : fs::directory_iterator(fs::path(OKEY_TESTS_DIR) / "fuzz/seeds/game_document")) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string text = ReadText(entry.path());
        std::string error;
        EXPECT_TRUE(ReadGameDocument(text, &error).has_value()) << error;
        versions.insert(json::parse(text).value("version", 0));
    }
    EXPECT_EQ(versions, (std::set<int>{1, GameDocument::kVersion}));
}

}  // namespace
}  // namespace okey
