// A game in progress saved and resumed, in the real game scene with the computer player at all four
// seats, headless on the virtual clock: a restored table captures back to the same document; a
// game resumed in a fresh scene (as after a crash) ends as the uninterrupted one; damaged or
// foreign files are refused with a reason and moved aside without touching the profile.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManager.h"
#include "game/flow/GameInProgress.h"
#include "game/flow/GameManager.h"
#include "game/flow/InvariantChecker.h"
#include "game/flow/ProfileNoticeBanner.h"
#include "game/flow/Scoreboard.h"
#include "game/model/Board.h"
#include "game/model/Seat.h"
#include "game/model/Table.h"
#include "game/profile/ProfileOwner.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/LaunchOptions.h"
#include "scenario/TableSteps.h"
#include "unit/common/EngineTestSupport.h"

namespace okey {
namespace {

namespace fs = std::filesystem;

struct Ending {
    std::array<int, 4> totals{};
    std::int64_t gold = 0;
    int experience = 0;
    int played = 0;
    bool operator==(const Ending&) const = default;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ResumeScenario : public ::testing::Test, public scenario::TableSteps {
  protected:
    void SetUp() override {
        testsupport::ResetEngine();
        engine::Fonts::Install(nullptr);
        dataDir = testsupport::MakeTempFolder("okey-resume");
        ASSERT_FALSE(dataDir.empty());
        engine::Platform::SetPersistentDataPath(dataDir);
        LaunchOptions::SetAutoplay(true);
        RegisterScenes();
    }
    void TearDown() override {
        GameInProgress::SetStakeHook({});
        GameInProgress::Flush();
        GameInProgress::SetRecording(false);
        engine::Engine::Get().Shutdown();
        ConfigManager::ResetToDefaults();
        LaunchOptions::SetAutoplay(false);
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    // A new process on the same data folder: the engine and the profile store start afresh.
    void Restart() {
        GameInProgress::Flush();
        engine::Engine::Get().Shutdown();
        testsupport::ResetEngine();
        engine::Fonts::Install(nullptr);
        RegisterScenes();
    }

    void Enter(uint64_t seed, bool freshProfileSettings = true) {
        engine::Random::Seed(seed);
        engine::Engine::Get().LoadScene(SceneIndex::Game);
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        if (freshProfileSettings) {
            PlayerSaveData& profile = ProfileOwner::Inst()->PlayerData();
            profile.CurrentRoundCount = 3;
            profile.CurrentGold = 5000;
        }
        Listen();
    }
    // Plays on to the game's end, pressing Continue between rounds; `each` runs after every frame
    // in which a turn ended (before Continue is pressed).
    Ending PlayToEnd(const std::function<void()>& each = {}) {
        if (!PlayUntilOver(each)) return {};
        const PlayerSaveData& p = ProfileOwner::Inst()->PlayerData();
        return {GameManager::LiveContext().PlayerGameScores(), p.CurrentGold, p.CurrentExperience,
                p.GamePlayed};
    }
    // The moment the table stands at after a frame with a turn end (none mid-way).
    std::optional<GameMoment> Moment() const {
        if (gm->IsRoundInProgress() && gm->DoBeginNextTurn()) return GameMoment::TurnPending;
        if (!gm->IsRoundInProgress() && !GameOver()) return GameMoment::BetweenRounds;
        return std::nullopt;
    }
    int TableTiles() const {
        int n = 0;
        Table* table = GameManager::LiveContext().GetTable();
        for (int c = 0; c < table->ColumnCount(); ++c)
            for (int v = 0; v < table->numberOfRows; ++v)
                if (const TileSet* set = table->GetRow(v, c).Set) n += set->Size();
        return n;
    }
    int TableSets() const {
        int n = 0;
        Table* table = GameManager::LiveContext().GetTable();
        for (int c = 0; c < table->ColumnCount(); ++c)
            for (int v = 0; v < table->numberOfRows; ++v) n += table->GetRow(v, c).Set ? 1 : 0;
        return n;
    }

    // A document captured from a seeded game a few turns in.
    GameDocument SomeDocument() {
        Enter(5);
        for (int turns = 0; turns < 6;)
            if (Step()) ++turns;
        const auto d = GameInProgress::Capture(*gm, GameMoment::TurnPending);
        EXPECT_TRUE(d.has_value());
        return d.value_or(GameDocument{});
    }

    std::string dataDir;
};

// Restored in place at the four kinds of moment (after a draw, after an opening, after tiles were
// added to the table's sets, between rounds), the table captures back to the very document, and
// the game then ends exactly as the same seed does without any restore.
TEST_F(ResumeScenario, RestoredTableCapturesBackToTheSameDocumentAndPlaysOnUnchanged) {
    Enter(7);
    const Ending uninterrupted = PlayToEnd();
    TearDown();
    SetUp();

    Enter(7);
    std::vector<std::string> restoredAt;
    int lastOpened = 0, lastSets = 0, lastTiles = 0;
    bool afterDraw = false, afterOpening = false, afterAdding = false, betweenRounds = false;
    const Ending resumed = PlayToEnd([&] {
        const auto moment = Moment();
        if (!moment) return;
        int opened = 0;
        for (PlayerControllerBase* c : gm->PlayerControllers())
            opened += c->RoundState() != PlayerControllerBase::ERoundState::NotOpen ? 1 : 0;
        const int sets = TableSets(), tiles = TableTiles();
        std::string why;
        if (*moment == GameMoment::BetweenRounds && !betweenRounds) {
            betweenRounds = true;
            why = "between rounds";
        } else if (*moment == GameMoment::TurnPending) {
            if (!afterDraw) {
                afterDraw = true;
                why = "after a draw";
            } else if (opened > lastOpened && !afterOpening) {
                afterOpening = true;
                why = "after an opening";
            } else if (sets == lastSets && tiles > lastTiles && !afterAdding) {
                afterAdding = true;
                why = "after tiles were added to the table";
            }
        }
        lastOpened = opened;
        lastSets = sets;
        lastTiles = tiles;
        if (why.empty()) return;
        std::string reason;
        const auto first = GameInProgress::Capture(*gm, *moment, &reason);
        ASSERT_TRUE(first.has_value()) << why << ": " << reason;
        ASSERT_EQ(first->round.state.TileCount(), 106);
        // As saved by a run in another language: the cards' opening words come back in this one.
        GameDocument saved = *first;
        for (std::string& status : saved.cardStatus)
            if (const size_t space = status.find(' '); space != std::string::npos)
                status = status.substr(0, space) + " Seri";
        ASSERT_TRUE(GameInProgress::Restore(*gm, saved, &reason)) << why << ": " << reason;
        // An opened seat's rack counter shows the penalty value of the tiles it holds.
        for (size_t s = 0; s < 4; ++s) {
            const Board& rack = *gm->seats[s]->Board();
            if (gm->PlayerControllers()[s]->RoundState() != PlayerControllerBase::ERoundState::NotOpen) {
                EXPECT_EQ(rack.Score(), rack.GetTotalTileValuesOnBoard()) << why << ", seat " << s;
            }
        }
        const auto second = GameInProgress::Capture(*gm, *moment, &reason);
        ASSERT_TRUE(second.has_value()) << why << ": " << reason;
        EXPECT_EQ(WriteGameDocument(*second), WriteGameDocument(*first)) << why;
        EXPECT_EQ(InvariantChecker::Check(*gm), "") << why;
        restoredAt.push_back(why);
        lastOpened = opened;
    });
    EXPECT_EQ(restoredAt.size(), 4u) << "moments reached: " << restoredAt.size();
    EXPECT_EQ(resumed, uninterrupted);
}

// As after a crash: the saved file of a game stopped mid-way is read in a new process (fresh
// engine, profile loaded from its file, another seed), the game is resumed and ends as the
// uninterrupted one, with the stake taken once.
TEST_F(ResumeScenario, GameResumedAfterARestartEndsAsTheUninterruptedOne) {
    GameInProgress::SetRecording(true);
    Enter(11);
    const std::int64_t goldBefore = 5000;
    const Ending uninterrupted = PlayToEnd();
    GameInProgress::Flush();
    EXPECT_FALSE(fs::exists(GameInProgress::FilePath())) << "a finished game leaves no saved game";
    TearDown();

    for (const int stopAfterTurns : {1, 14, 33}) {
        SetUp();
        GameInProgress::SetRecording(true);
        Enter(11);
        for (int turns = 0, frame = 0; turns < stopAfterTurns && frame < 100'000; ++frame) {
            if (Step() && turnEnded) ++turns;
            if (!gm->IsRoundInProgress() && !GameOver())
                gm->scoreboard->continueButton->GetComponent<engine::Button>()->Click();
        }
        ASSERT_FALSE(GameOver()) << "the game ended before " << stopAfterTurns << " turns";
        GameInProgress::Flush();
        Restart();
        GameInProgress::SetRecording(true);
        GameInProgress::Found found = GameInProgress::Look(std::nullopt);
        ASSERT_EQ(found.kind, GameInProgress::Found::Kind::Ready) << stopAfterTurns;
        const std::int64_t bet = found.document.bet;
        GameInProgress::SetPending(std::move(found.document));
        Enter(999, /*freshProfileSettings=*/false);
        // The profile as the device has it (read by the new scene's store): the stake taken once.
        EXPECT_EQ(ProfileOwner::Inst()->PlayerData().CurrentGold + bet, goldBefore);
        const Ending resumed = PlayToEnd();
        EXPECT_EQ(resumed, uninterrupted) << "stopped after " << stopAfterTurns << " turns";
        GameInProgress::Flush();
        EXPECT_FALSE(fs::exists(GameInProgress::FilePath()));
        TearDown();
    }
    SetUp();
}

// The saved game is the record of the stake: written before the profile's save that takes the
// stake, with the gold before and after it. Whatever stops in between (the profile's save refused
// once and the game killed later, a kill right after the record, a kill right after the profile's
// save), the resumed game ends as the uninterrupted one with the stake taken exactly once, and the
// player is told when the resume took it. A game that cannot be laid out gives its stake back.
TEST_F(ResumeScenario, TheStakeIsTakenOnceWhateverStoppedBetweenItsRecordAndTheProfile) {
    GameInProgress::SetRecording(true);
    Enter(11);
    const Ending uninterrupted = PlayToEnd();
    GameInProgress::Flush();
    TearDown();

    enum class Stop { ProfileSaveRefused, AfterRecord, AfterProfileSave, CannotBeLaidOut };
    for (const Stop stop :
         {Stop::ProfileSaveRefused, Stop::AfterRecord, Stop::AfterProfileSave, Stop::CannotBeLaidOut}) {
        SCOPED_TRACE(static_cast<int>(stop));
        SetUp();
        GameInProgress::SetRecording(true);
        Enter(11);
        ASSERT_TRUE(ProfileOwner::Inst()->Save()) << "the device holds 5000 gold before the game";
        bool refuseOnce = stop == Stop::ProfileSaveRefused;
        ProfileOwner::Inst()->SetBeforeRenameHook(
            [&](const std::string&) { return !std::exchange(refuseOnce, false); });
        GameInProgress::SetStakeHook([stop](GameInProgress::StakeStep step) {
            return !(stop == Stop::AfterRecord && step == GameInProgress::StakeStep::RecordWritten) &&
                   !(stop == Stop::AfterProfileSave && step == GameInProgress::StakeStep::ProfileSaved);
        });
        // The first frame deals and takes the stake; after a refused save the game plays on.
        Step();
        const std::int64_t onDevice = ProfileOwner::Inst()->Store().PeekStored().value().CurrentGold;
        EXPECT_EQ(onDevice, stop == Stop::ProfileSaveRefused || stop == Stop::AfterRecord
                                ? 5000
                                : 5000 - gm->BetValue());
        if (stop == Stop::ProfileSaveRefused)
            for (int turns = 0, frame = 0; turns < 14 && frame < 100'000; ++frame)
                if (Step() && turnEnded) ++turns;
        GameInProgress::SetStakeHook({});
        GameInProgress::Flush();
        const std::int64_t bet = gm->BetValue();
        ASSERT_GT(bet, 0);
        Restart();  // killed
        GameInProgress::SetRecording(true);
        GameInProgress::Found found = GameInProgress::Look(std::nullopt);
        ASSERT_EQ(found.kind, GameInProgress::Found::Kind::Ready) << "the record was written first";
        EXPECT_EQ(found.document.goldBeforeStake, 5000);
        EXPECT_EQ(found.document.goldAfterStake, 5000 - bet);
        bool left = false;
        GameInProgress::SetLeaveHook([&] { left = true; });
        if (stop == Stop::CannotBeLaidOut) found.document.drawnOrder.pop_back();
        GameInProgress::SetPending(std::move(found.document));
        Enter(999, /*freshProfileSettings=*/false);
        Step();  // the resume
        GameInProgress::SetLeaveHook({});
        const bool toldTaken = stop == Stop::ProfileSaveRefused || stop == Stop::AfterRecord;
        auto* banner = engine::Engine::Get().FindObjectOfType<ProfileNoticeBanner>();
        ASSERT_NE(banner, nullptr);
        Step();
        if (stop == Stop::CannotBeLaidOut) {
            EXPECT_TRUE(left);
            EXPECT_EQ(ProfileOwner::Inst()->PlayerData().CurrentGold, 5000) << "the stake is given back";
            EXPECT_EQ(banner->Banners().size(), 1u);
            TearDown();
            continue;
        }
        EXPECT_EQ(ProfileOwner::Inst()->PlayerData().CurrentGold, 5000 - bet);
        EXPECT_EQ(banner->Banners().size(), toldTaken ? 1u : 0u);
        const Ending resumed = PlayToEnd();
        EXPECT_EQ(resumed, uninterrupted);
        TearDown();
    }
    SetUp();
}

// A game closed while the score table waits for Continue comes back with the table as it was: the
// line on how the round ended and, behind each name, how the seat's score was made.
TEST_F(ResumeScenario, ScoreTableResumedBetweenRoundsExplainsTheRoundAgain) {
    GameInProgress::SetRecording(true);
    Enter(11);
    for (int frame = 0; frame < 200'000 && !settled; ++frame) Step();
    ASSERT_TRUE(settled);
    const std::string ending = gm->scoreboard->roundEnding->text();
    const std::array<int, 4> scores = GameManager::LiveContext().PlayerRoundScores();
    GameInProgress::Flush();
    Restart();
    GameInProgress::Found found = GameInProgress::Look(std::nullopt);
    ASSERT_EQ(found.kind, GameInProgress::Found::Kind::Ready);
    ASSERT_EQ(found.document.moment, GameMoment::BetweenRounds);
    GameInProgress::SetPending(std::move(found.document));
    Enter(999, /*freshProfileSettings=*/false);
    Step();  // the game manager's first frame lays the saved game out

    EXPECT_FALSE(gm->IsRoundInProgress());
    EXPECT_EQ(gm->scoreboard->roundEnding->text(), ending);
    EXPECT_TRUE(gm->scoreboard->HasBreakdowns());
    for (size_t s = 0; s < 4; ++s) EXPECT_EQ(gm->RoundBreakdowns()[s].score, scores[s]) << "seat " << s;
}

// Damaged or foreign documents are refused with a reason; in the data folder they are moved aside
// as game_in_progress.json.bad-<time>, the profile file stays byte for byte, and the player gets a
// notice. A document the profile has already counted is simply removed.
TEST_F(ResumeScenario, DamagedOrForeignFilesAreRefusedAndMovedAsideWithoutTouchingTheProfile) {
    const GameDocument good = SomeDocument();
    const std::string text = WriteGameDocument(good);
    std::string error;
    const auto back = ReadGameDocument(text, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, good);

    using nlohmann::json;
    auto edited = [&](const std::function<void(json&)>& edit) {
        json j = json::parse(text);
        edit(j);
        return j.dump();
    };
    auto firstRackTile = [](json& j) -> json& {
        for (json& seat : j["round"]["state"]["seats"])
            for (json& row : seat["rack"])
                for (json& slot : row)
                    if (!slot.is_null()) return slot;
        throw std::runtime_error("no rack tile");
    };
    struct Case {
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {text.substr(0, text.size() / 2), "not valid JSON"},
        {"{}", "format: missing"},
        {edited([](json& j) { j["format"] = "okey101-profile"; }), "format: not a saved game"},
        {edited([](json& j) { j["version"] = 3; }), "version: not a version"},
        {edited([&](json& j) { firstRackTile(j) = nullptr; }), "105 tiles instead of 106"},
        {edited([&](json& j) { j["round"]["state"]["stock"].push_back("R5"); }), "107 tiles instead of 106"},
        {edited([&](json& j) {
             json& slot = firstRackTile(j);
             slot = slot == "J" ? "R1" : "J";
         }),
         "instead of 2"},
        {edited([](json& j) { j["round"]["state"]["seats"].erase(j["round"]["state"]["seats"].begin()); }),
         "seats: expected four"},
        {edited([](json& j) { j["round"]["state"]["seats"].push_back(j["round"]["state"]["seats"][0]); }),
         "seats: expected four"},
        {edited([](json& j) { j["game"]["round"] = 9; }), "round: 9 is out of range"},
        {edited([](json& j) { j["drawnOrder"].erase(j["drawnOrder"].end() - 1); }), "tiles drawn beside"},
        {edited([](json& j) { std::swap(j["drawnOrder"][0], j["drawnOrder"][1]); }),
         "drawnOrder: does not begin with the indicator"},
        {edited([](json& j) { j["round"]["turnMemory"]["undoneThisTurn"] = true; }), "a turn half played"},
        {edited([](json& j) { j["round"]["ending"]["over"] = true; }), "ending"},
        {edited([](json& j) {
             j["random"]["words"] = {"0", "0", "0", "0"};
         }),
         "random: all words zero"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(ReadGameDocument(c.text, &error).has_value()) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "expected '" << c.reason << "', got: " << error;
    }

    // In the data folder: each damaged file is moved aside, the profile file is left as it is.
    ProfileOwner::Inst()->Save();
    const std::string profilePath = dataDir + "/playerInfo.dat";
    const std::string profileBytes = ReadFile(profilePath);
    ASSERT_FALSE(profileBytes.empty());
    for (const Case& c : {cases[0], cases[4], cases[7]}) {
        std::ofstream(GameInProgress::FilePath(), std::ios::binary) << c.text;
        const GameInProgress::Found found =
            GameInProgress::Look(ProfileOwner::Inst()->PlayerData().GamePlayed);
        EXPECT_EQ(found.kind, GameInProgress::Found::Kind::MovedAside) << c.reason;
        EXPECT_NE(found.reason.find(c.reason), std::string::npos) << found.reason;
        EXPECT_EQ(found.movedTo.rfind("game_in_progress.json.bad-", 0), 0u) << found.movedTo;
        EXPECT_TRUE(fs::exists(dataDir + "/" + found.movedTo));
        EXPECT_FALSE(fs::exists(GameInProgress::FilePath()));
        EXPECT_TRUE(GameInProgress::TakeNotice().has_value());
        fs::remove(dataDir + "/" + found.movedTo);
    }
    EXPECT_EQ(ReadFile(profilePath), profileBytes);

    // A good file this user may not read is left where it is, as an unreadable profile is, and
    // told with that reason; the game's saves and its end do not replace or remove it. Run as an
    // unprivileged user (root reads any file).
    std::ofstream(GameInProgress::FilePath(), std::ios::binary) << text;
    ASSERT_EQ(chmod(GameInProgress::FilePath().c_str(), 0), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 &&
            (chown(dataDir.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        GameInProgress::SetRecording(true);
        const GameInProgress::Found found = GameInProgress::Look(std::nullopt);
        if (found.kind != GameInProgress::Found::Kind::LeftInPlace) _exit(11);
        if (found.reason.find("Permission denied") == std::string::npos) _exit(12);
        const auto told = GameInProgress::TakeNotice();
        if (!told || told->key != GameInProgress::kLeftInPlaceKey) _exit(13);
        GameInProgress::Discard();
        GameInProgress::Flush();
        if (!fs::exists(GameInProgress::FilePath())) _exit(14);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot drop root, 11: not left in place, 12: another reason, "
                                         "13: not told, 14: removed";
    ASSERT_EQ(chown(dataDir.c_str(), 0, 0), 0);
    int asideCount = 0;
    for (const auto& entry : fs::directory_iterator(dataDir))
        if (entry.path().filename().string().rfind("game_in_progress.json.bad-", 0) == 0) ++asideCount;
    EXPECT_EQ(asideCount, 0);
    fs::permissions(GameInProgress::FilePath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(GameInProgress::FilePath()), text);
    fs::remove(GameInProgress::FilePath());

    // A good file the profile has already counted (its game was settled) goes without a notice.
    std::ofstream(GameInProgress::FilePath(), std::ios::binary) << text;
    EXPECT_EQ(GameInProgress::Look(good.gamePlayedAtStart).kind, GameInProgress::Found::Kind::Ready);
    EXPECT_EQ(GameInProgress::Look(good.gamePlayedAtStart + 1).kind, GameInProgress::Found::Kind::None);
    EXPECT_FALSE(fs::exists(GameInProgress::FilePath()));
    EXPECT_FALSE(GameInProgress::TakeNotice().has_value());
}

}  // namespace
}  // namespace okey
