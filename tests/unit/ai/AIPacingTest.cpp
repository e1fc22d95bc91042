// The computer player's turn over time: the first turn's pause and no draw, the pause after a
// computer seat only, the order of the two random extras, and stopping or restarting a turn.
#include <cmath>

#include "AIFixture.h"
#include "game/players/TimedWait.h"

namespace okey::aitest {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// Waits end on frame boundaries; a wait may end one frame late when its length is not a whole
// number of frames.
constexpr double kSlack = 1.5 * kFrame;

// A rack that can neither open nor lay anything down.
const std::vector<Face> kIdleRack = {K(2), B(5), Y(10), R(12)};

double Since(int64_t frame) {
    return static_cast<double>(engine::Time::frameCount() - frame) * kFrame;
}

struct PaceCase {
    const char* name;
    int seat;
    bool firstTurn;
    double drawAt;  // seconds after the turn began; unused on a first turn
    double endAt;   // seconds after the turn began; < 0: not checked (a normal turn waits on a flight)
};

class TurnPacing : public AITable, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(TurnPacing, WaitsAsTheSeatAndTurnRequire) {
    const PaceCase& c = GetParam();
    Give(c.seat, kIdleRack);
    SetStock(40);
    Ready();
    TestAI& ai = AI(c.seat);
    const int64_t start = engine::Time::frameCount();
    if (c.firstTurn)
        ai.OnFirstTurnInRound();
    else
        ai.OnTurnBegin();

    if (!c.firstTurn) {
        for (int i = 0; i < 300 && model.pile->RemainingTileCount() == 40; ++i) Frames(1);
        ASSERT_EQ(model.pile->RemainingTileCount(), 39);
        EXPECT_NEAR(Since(start), c.drawAt, kSlack);
    }
    ASSERT_TRUE(RunUntilTurnEnd());
    if (c.endAt >= 0) {
        EXPECT_NEAR(Since(start), c.endAt, kSlack);
    }
    // The round's first turn draws nothing; every turn discards one tile.
    EXPECT_EQ(model.pile->RemainingTileCount(), c.firstTurn ? 40 : 39);
    EXPECT_EQ(SeatAt(c.seat).DropPile()->Count(), 1);
    EXPECT_EQ(Rack(c.seat).TileCount(), static_cast<int>(kIdleRack.size()) - (c.firstTurn ? 1 : 0));
    EXPECT_FALSE(gm->turnEnds.back().finished);
    EXPECT_EQ(ai.TurnState(), TS::Waiting);
}

// Pick-up 0.4 s, drop 0.7 s, between computer turns 0.3 s, no random extra. A failed open attempt
// and the empty put step take one frame each before the drop pause.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnPacing,
    ::testing::Values(PaceCase{"FirstTurnAfterUser", 1, true, 0, 1.0 + kFrame + 0.7},
                      PaceCase{"FirstTurnAfterComputer", 2, true, 0, 1.0 + 0.3 + kFrame + 0.7},
                      // --autoplay: the user's seat follows a computer seat.
                      PaceCase{"FirstTurnOnUserSeat", 0, true, 0, 1.0 + 0.3 + kFrame + 0.7},
                      PaceCase{"TurnAfterUser", 1, false, 0.4, -1},
                      PaceCase{"TurnAfterComputer", 2, false, 0.3 + 0.4, -1},
                      PaceCase{"TurnOnUserSeat", 0, false, 0.3 + 0.4, -1}),
    [](const ::testing::TestParamInfo<PaceCase>& p) { return std::string(p.param.name); });

TEST_F(AITable, PickUpExtraIsDrawnBeforeDropExtra) {
    pacing.AdditiveDurationFuzziness = 0.2f;
    StartScene();
    // A seed whose two draws differ by several frames, so swapping them would show.
    uint64_t seed = 1;
    float pickUp = 0, drop = 0;
    for (;; ++seed) {
        engine::Random::Seed(seed);
        pickUp = engine::Random::Range(0.0f, 0.2f);
        drop = engine::Random::Range(0.0f, 0.2f);
        if (std::fabs(pickUp - drop) > 0.08f) break;
    }

    Give(1, kIdleRack);
    SetStock(40);
    Ready();
    engine::Random::Seed(seed);
    int64_t start = engine::Time::frameCount();
    AI(1).OnFirstTurnInRound();
    ASSERT_TRUE(RunUntilTurnEnd());
    EXPECT_NEAR(Since(start), 1.0 + kFrame + 0.7 + drop, kSlack);

    ClearRound();
    Give(1, kIdleRack);
    SetStock(40);
    Ready();
    engine::Random::Seed(seed);
    start = engine::Time::frameCount();
    AI(1).OnTurnBegin();
    for (int i = 0; i < 300 && model.pile->RemainingTileCount() == 40; ++i) Frames(1);
    EXPECT_NEAR(Since(start), 0.4 + pickUp, kSlack);
}

TEST_F(AITable, ResetDuringTheDrawFlightLeavesNoListenerBehind) {
    Give(1, kIdleRack);
    SetStock(40);
    Ready();
    AI(1).OnTurnBegin();
    for (int i = 0; i < 300 && model.pile->RemainingTileCount() == 40; ++i) Frames(1);
    Tile* drawn = AI(1).DrawedTile();
    ASSERT_NE(drawn, nullptr);
    ASSERT_TRUE(drawn->Animating());
    const int listeners = drawn->NotifyOnAnimEnd.Count();

    AI(1).PlayerReset();

    EXPECT_FALSE(AI(1).TurnTaskRunning());
    EXPECT_EQ(drawn->NotifyOnAnimEnd.Count(), listeners - 1);
    Frames(180);  // the tile lands with nobody waiting for it
    EXPECT_FALSE(drawn->Animating());
    EXPECT_TRUE(gm->turnEnds.empty());
    EXPECT_EQ(AI(1).RoundState(), RS::NotOpen);
}

TEST_F(AITable, BeginningATurnAgainReplacesTheRunningTurn) {
    Give(1, kIdleRack);
    SetStock(40);
    Ready();
    AI(1).OnTurnBegin();
    Frames(10);
    AI(1).OnTurnBegin();
    ASSERT_TRUE(RunUntilTurnEnd());
    Frames(300);
    EXPECT_EQ(gm->turnEnds.size(), 1u);
    EXPECT_EQ(model.pile->RemainingTileCount(), 39);
    EXPECT_EQ(SeatAt(1).DropPile()->Count(), 1);
}

// The pause between computer turns is one wait object reused every turn: reset, it must end in the
// frame a fresh seconds wait of the same length would.
class Probe : public engine::Component {};

engine::FrameTask AfterSeconds(float s, int64_t* frame) {
    co_await engine::Wait::Seconds(s);
    *frame = engine::Time::frameCount();
}
engine::FrameTask AfterTimedWait(TimedWait* wait, int64_t* frame) {
    wait->Reset();
    co_await *wait;
    *frame = engine::Time::frameCount();
}

TEST_F(AITable, TimedWaitEndsWithASecondsWaitEveryTimeItIsReused) {
    auto& probe = engine::Engine::Get().ActiveScene()->Create("probe").AddComponent<Probe>();
    for (float seconds : {0.0f, 0.3f, 0.25f, 1.0f}) {
        TimedWait wait(seconds);
        for (int use = 0; use < 3; ++use) {
            int64_t bySeconds = -1, byTimed = -1;
            probe.StartTask(AfterSeconds(seconds, &bySeconds));
            probe.StartTask(AfterTimedWait(&wait, &byTimed));
            Frames(90);
            ASSERT_GE(bySeconds, 0);
            EXPECT_EQ(byTimed, bySeconds) << seconds << " s, use " << use;
        }
    }
}

}  // namespace
}  // namespace okey::aitest
