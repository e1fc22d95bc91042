// The end of every game is recorded in the event log with the user's gold after the game (the
// winner's gold paid), and read back as the statistics' history together with the rooms and the
// rounds' finish types; the log's earlier lines stay as they were.
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "game/services/GameHistory.h"

namespace okey::flowtest {
namespace {

class GameRecordTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        saved = GameManager::onGameFinished;
        GameManager::onGameFinished = nullptr;
        BindGameHistory();
    }
    void TearDown() override {
        GameManager::onGameFinished = saved;
        FlowTest::TearDown();
    }
    std::function<void(const GameManager::GameResult&)> saved;
};

TEST_F(GameRecordTest, EveryFinishedGameLeavesItsGoldInTheLog) {
    Load();
    gm->gameObject()->scene()->Create("Analytics").AddComponent<AnalyticsController>();
    Profile().CurrentRoundCount = 1;
    Start();
    const std::int64_t goldBefore = Profile().CurrentGold;  // the bet has left it
    PlayGame({0}, RFT::Okey);
    const std::int64_t afterWin = Profile().CurrentGold;
    ASSERT_GT(afterWin, goldBefore) << "the table's gold was paid";
    Press(Board().newGameButton);
    Tick();
    PlayGame({2});
    const std::int64_t afterLoss = Profile().CurrentGold;

    const GameHistory h = ReadGameHistory(dataDir);
    EXPECT_EQ(h.goldAfterGames, (std::vector<std::int64_t>{afterWin, afterLoss}));
    EXPECT_EQ(h.games, 2);
    EXPECT_EQ(h.wins, 1);
    ASSERT_EQ(h.rooms.size(), 1u);
    EXPECT_EQ(h.rooms[0].room, 0);
    EXPECT_EQ(h.rooms[0].games, 2);
    EXPECT_EQ(h.finishes[static_cast<size_t>(RFT::Okey)], 1);
    EXPECT_EQ(h.finishes[static_cast<size_t>(RFT::Finished)], 1);
    EXPECT_EQ(h.damagedLines, 0);

    // The game line comes after the game's progression line, which is unchanged.
    std::ifstream in(dataDir + "/analytics.jsonl");
    std::vector<std::string> kinds;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        kinds.push_back(e["kind"].get<std::string>() +
                        (e.contains("status") ? " " + e["status"].get<std::string>() : ""));
        if (e["kind"] == "game" && e["won"] == true) {
            EXPECT_EQ(e["finish"], "Okey");
            EXPECT_EQ(e["type"], "Normal");
            EXPECT_EQ(e["rounds"], 1);
            EXPECT_EQ(e["gold"], afterWin);
        }
        if (e["kind"] == "progression" && e["status"] == "Complete") {
            EXPECT_FALSE(e.contains("gold"));
        }
    }
    const auto complete = std::find(kinds.begin(), kinds.end(), "progression Complete");
    ASSERT_NE(complete, kinds.end());
    EXPECT_EQ(*(complete + 1), "game");
}

}  // namespace
}  // namespace okey::flowtest
