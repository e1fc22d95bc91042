// The hard computer player at a real table: it plays fair (its turn does not change when the
// racks and the stock it cannot see are dealt differently; checked for the normal player too, and
// the check catches players that peek), it keeps the normal player's pacing, and the decisions that
// make it stronger: opening at once, keeping what the table takes, finishing with an okey, taking a
// discard that fits the table.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "game/flow/PublicTable.h"
#include "game/flow/TableContext.h"
#include "game/players/HardAIController.h"
#include "unit/ai/AIFixture.h"

namespace okey::aitest {
namespace {

class TestHard : public HardAIController {
  public:
    // The state as if the turn had begun in it.
    void SetRoundState(RS s) { roundState = turnStartState = s; }
    void SetTurnState(TS s) { turnState = s; }
};

// A computer player that cheats: it takes the supplier's discard exactly when the next seat's
// (hidden) rack holds a tile of the same number. The fair-play check must catch it.
class PeekingAI : public AIController {
  public:
    void SetRoundState(RS s) { roundState = s; }
    void DrawTile() override {
        Tile* discard = supplierDrop ? supplierDrop->Peek() : nullptr;
        const Seat* next = PlayerSeat() ? PlayerSeat()->Consumer() : nullptr;
        bool peeked = false;
        if (discard && next && next->Board())
            for (const auto& row : next->Board()->Tiles())
                for (const Tile* t : row)
                    if (t && t->Number() == discard->Number()) peeked = true;
        if (!peeked || !discard) {
            DrawFromStock();
            return;
        }
        supplierDrop->Draw();
        board->RegisterTile(discard, true);
        KeepDrawnDiscard(discard);
    }
};

// A computer player that cheats by looking into the stock: it takes the supplier's discard exactly
// when the tile under the stock's top (the one after its own draw) is higher than the discard. The
// fair-play check must catch it too.
class StockPeekingAI : public AIController {
  public:
    void SetRoundState(RS s) { roundState = s; }
    void DrawTile() override {
        Tile* discard = supplierDrop ? supplierDrop->Peek() : nullptr;
        const std::vector<Tile*>& order = tilePile->Tiles();
        const size_t below = order.size() - static_cast<size_t>(tilePile->RemainingTileCount()) + 1;
        if (!discard || below >= order.size() || order[below]->Number() <= discard->Number()) {
            DrawFromStock();
            return;
        }
        supplierDrop->Draw();
        board->RegisterTile(discard, true);
        KeepDrawnDiscard(discard);
    }
};

const ControllerRegistry::Registrar kTestHardRegistrar{
    "TestHard",
    [](engine::SceneObject& host) -> PlayerControllerBase& { return host.AddComponent<TestHard>(); }};
const ControllerRegistry::Registrar kPeekingRegistrar{
    "PeekingAI",
    [](engine::SceneObject& host) -> PlayerControllerBase& { return host.AddComponent<PeekingAI>(); }};
const ControllerRegistry::Registrar kStockPeekingRegistrar{
    "StockPeekingAI",
    [](engine::SceneObject& host) -> PlayerControllerBase& { return host.AddComponent<StockPeekingAI>(); }};

std::string Code(const Tile* t) {
    if (!t) return "-";
    if (t->Type() == Tile::EType::Joker) return "J";
    static const char kColors[] = {'K', 'B', 'R', 'Y'};
    return kColors[static_cast<int>(t->StoredColor())] + std::to_string(t->StoredNumber());
}

// Everything the tested seat's turn changed that others can see, plus its own rack.
struct TurnOutcome {
    std::vector<std::string> rack;
    std::string discard;
    std::vector<std::vector<std::string>> table;
    int supplierPile = 0;
    RS state = RS::NotOpen;
    bool finished = false;
    Finish finish = Finish::Regular;
    bool operator==(const TurnOutcome&) const = default;
};

std::string Describe(const TurnOutcome& o) {
    std::string s = "rack";
    for (const auto& c : o.rack) s += " " + c;
    s += " | discard " + o.discard + " | supplier pile " + std::to_string(o.supplierPile) + " | table";
    for (const auto& set : o.table) {
        s += " [";
        for (const auto& c : set) s += c + " ";
        s += "]";
    }
    s += " | state " + std::to_string(static_cast<int>(o.state)) + (o.finished ? " finished" : "");
    return s;
}

class HardTable : public AITable {
  protected:
    void SetUp() override {
        controllerType = "TestHard";
        AITable::SetUp();
    }

    // A fresh table with the given controller kind at every seat, dealt the same way each time.
    void Fresh(const std::string& kind) {
        controllerType = kind;
        engine::Random::Seed(1234);
        StartScene();
    }

    PlayerControllerBase& Player(int seat) { return *Controller(seat); }
    PlayerControllerBase* Controller(int seat) {
        return dynamic_cast<PlayerControllerBase*>(SeatAt(seat).OwningPlayer());
    }
    void SetState(int seat, RS s) {
        PlayerControllerBase* p = Controller(seat);
        if (auto* a = dynamic_cast<TestAI*>(p)) a->SetRoundState(s);
        if (auto* h = dynamic_cast<TestHard*>(p)) h->SetRoundState(s);
        if (auto* x = dynamic_cast<PeekingAI*>(p)) x->SetRoundState(s);
        if (auto* x = dynamic_cast<StockPeekingAI*>(p)) x->SetRoundState(s);
    }
    TestHard& Hard(int seat) { return *dynamic_cast<TestHard*>(SeatAt(seat).OwningPlayer()); }

    std::vector<std::string> RackCodes(int seat) {
        std::vector<std::string> codes;
        for (const auto& row : Rack(seat).Tiles())
            for (const Tile* t : row)
                if (t) codes.push_back(Code(t));
        std::sort(codes.begin(), codes.end());
        return codes;
    }
    std::vector<Tile*> RackTiles(int seat) {
        std::vector<Tile*> tiles;
        for (const auto& row : Rack(seat).Tiles())
            for (Tile* t : row)
                if (t) tiles.push_back(t);
        return tiles;
    }

    // A seeded position: seat 3 has opened two sets, seat 1 (the tested seat) holds 14 tiles or,
    // opened, 8; seats 0, 2 and 3 hold hidden racks; every pile has discards, seat 0's top one
    // is offered to seat 1 (on odd seeds a tile that fits the table).
    void Deal(unsigned seed, RS testedState) {
        std::vector<Face> pool;
        for (int c = 0; c < 4; ++c)
            for (int n = 1; n <= 13; ++n)
                for (int copy = 0; copy < 2; ++copy) pool.push_back({static_cast<C>(c), n});
        auto drop = [&](Face f) {
            const auto it = std::find_if(pool.begin(), pool.end(), [&](const Face& p) {
                return p.color == f.color && p.number == f.number;
            });
            if (it != pool.end()) pool.erase(it);
        };
        for (const Face f : {R(9), R(10), R(11), K(5), B(5), Y(5), R(12), Y(7)}) drop(f);
        std::mt19937 rng(seed);
        std::shuffle(pool.begin(), pool.end(), rng);
        auto next = [&] {
            const Face f = pool.back();
            pool.pop_back();
            return f;
        };
        auto hand = [&](int n) {
            std::vector<Face> faces;
            for (int i = 0; i < n; ++i) faces.push_back(next());
            return faces;
        };
        OpenOnTable(3, {R(9), R(10), R(11), K(5), B(5), Y(5)}, SetManager::SortType::Serial);
        SetState(3, RS::OpenBySerials);
        Give(1, hand(testedState == RS::NotOpen ? 14 : 8));
        SetState(1, testedState);
        Give(0, hand(14));
        Give(2, hand(14));
        Give(3, hand(8));
        for (int seat : {2, 3}) {
            Discard(seat, next());
            Discard(seat, next());
        }
        Discard(0, next());
        Discard(0, seed % 2 == 1 ? R(12) : next());
        SetStock(30);
        Ready();
    }

    // The stock below its top tile (the top is the tested seat's own draw), in drawing order.
    std::vector<Tile*> StockBelowTop() {
        const std::vector<Tile*>& order = model.pile->Tiles();
        const size_t top = order.size() - static_cast<size_t>(model.pile->RemainingTileCount());
        return top + 1 < order.size()
                   ? std::vector<Tile*>(order.begin() + static_cast<long>(top) + 1, order.end())
                   : std::vector<Tile*>{};
    }
    std::vector<std::string> StockCodes() {
        std::vector<std::string> codes;
        for (const Tile* t : StockBelowTop()) codes.push_back(Code(t));
        return codes;
    }

    // Deals everything the tested seat cannot see anew: the faces of the hidden racks (seats 0, 2,
    // 3) and of the stock below its top are shuffled among them all, each rack keeping its tile
    // count and the stock its length. Returns whether any rack or the stock's order changed.
    bool PermuteHidden(unsigned seed) {
        std::vector<Tile*> hidden;
        std::vector<std::vector<std::string>> before;
        for (int seat : {0, 2, 3}) {
            const auto tiles = RackTiles(seat);
            hidden.insert(hidden.end(), tiles.begin(), tiles.end());
            before.push_back(RackCodes(seat));
        }
        const std::vector<Tile*> stock = StockBelowTop();
        hidden.insert(hidden.end(), stock.begin(), stock.end());
        const std::vector<std::string> stockBefore = StockCodes();
        struct Stored {
            Tile::EColor color;
            Tile::EType type;
            int number;
        };
        std::vector<Stored> faces;
        for (const Tile* t : hidden) faces.push_back({t->StoredColor(), t->Type(), t->StoredNumber()});
        std::mt19937 rng(seed);
        std::shuffle(faces.begin(), faces.end(), rng);
        for (size_t i = 0; i < hidden.size(); ++i)
            hidden[i]->SetTileProperties(faces[i].color, faces[i].type, faces[i].number);
        for (int seat : {0, 2, 3}) SetManager::UpdateSets(Key(seat));
        Ready();
        size_t k = 0;
        bool changed = false;
        for (int seat : {0, 2, 3}) changed = changed || RackCodes(seat) != before[k++];
        return changed && StockCodes() != stockBefore;
    }

    // Frames a turn may take. On a worker the search takes real time while the virtual clock's
    // frames run on, so a turn may take many more frames (never more play).
    int turnFrames = 6000;

    TurnOutcome PlayTurn(int seat) {
        Player(seat).OnTurnBegin();
        EXPECT_TRUE(RunUntilTurnEnd(turnFrames)) << "the turn did not end";
        TurnOutcome o;
        o.rack = RackCodes(seat);
        o.discard = Code(SeatAt(seat).DropPile()->Peek());
        for (const TileSet* set : TableSets()) {
            std::vector<std::string> codes;
            for (const Tile* t : set->Tiles()) codes.push_back(Code(t));
            o.table.push_back(codes);
        }
        o.supplierPile = SeatAt(seat).Supplier()->DropPile()->Count();
        o.state = Player(seat).RoundState();
        if (!gm->turnEnds.empty()) {
            o.finished = gm->turnEnds.back().finished;
            o.finish = gm->turnEnds.back().type;
        }
        return o;
    }

    // Plays seat 1's turn on seeded positions twice, the second time with the hidden racks dealt
    // anew; answers the positions whose turn came out differently.
    std::vector<std::string> PositionsThatChange(const std::string& kind) {
        std::vector<std::string> changed;
        for (unsigned seed = 1; seed <= 8; ++seed) {
            for (const RS state : {RS::NotOpen, RS::OpenBySerials}) {
                const std::string where =
                    "seed " + std::to_string(seed) + ", state " + std::to_string(static_cast<int>(state));
                SCOPED_TRACE(kind + " " + where);
                Fresh(kind);
                Deal(seed, state);
                const TurnOutcome seen = PlayTurn(1);
                Fresh(kind);
                Deal(seed, state);
                EXPECT_TRUE(PermuteHidden(seed * 7919u))
                    << "the hidden racks and the stock were not dealt anew";
                const TurnOutcome other = PlayTurn(1);
                if (!(seen == other))
                    changed.push_back(where + "\n  first:  " + Describe(seen) +
                                      "\n  second: " + Describe(other));
            }
        }
        return changed;
    }
};

std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

// The search over sampled worlds decides the discards before opening here: at the discard (the
// virtual clock's way) and on a worker during the pause before it (the game's way), with the
// same turns either way.
TEST_F(HardTable, HardTurnDoesNotDependOnRacksItCannotSee) {
    HardSearchSettings& settings = HardAIController::SearchSettings();
    const HardSearchSettings saved = settings;
    // A small budget keeps the sanitizer build's turns short; no wall-clock cap, so that no search
    // gives up on a busy machine.
    settings.budget.worlds = 6;
    settings.budget.candidates = 3;
    settings.budget.wallMillis = 600'000;
    for (const auto mode : {HardSearchSettings::Mode::Inline, HardSearchSettings::Mode::Worker}) {
        SCOPED_TRACE(mode == HardSearchSettings::Mode::Inline ? "inline" : "worker");
        settings.mode = mode;
        turnFrames = mode == HardSearchSettings::Mode::Worker ? 50'000'000 : 6000;
        const long long searchesBefore = HardAIController::SearchMicros().Count();
        const auto changed = PositionsThatChange("TestHard");
        EXPECT_TRUE(changed.empty()) << Join(changed);
        EXPECT_GT(HardAIController::SearchMicros().Count(), searchesBefore) << "no discard was searched";
    }
    settings = saved;
}

TEST_F(HardTable, NormalTurnDoesNotDependOnRacksItCannotSee) {
    const auto changed = PositionsThatChange("TestAI");
    EXPECT_TRUE(changed.empty()) << Join(changed);
}

TEST_F(HardTable, TheFairPlayCheckCatchesAPlayerThatPeeks) {
    EXPECT_FALSE(PositionsThatChange("PeekingAI").empty())
        << "a player that reads the next seat's rack went unnoticed";
    EXPECT_FALSE(PositionsThatChange("StockPeekingAI").empty())
        << "a player that looks into the stock went unnoticed";
}

// A player counts what it saw by face: when seat 2 has taken a red 5 from seat 1's pile and a red 5
// then shows on seat 2's own pile, nobody can tell whether it is the same copy or the other one.
// The hard player's count of unseen red 5s must come out the same either way (one: the other copy
// may still be hidden), and a face nobody took stays counted as it lies.
TEST_F(HardTable, CountsSightingsByFaceNotByCopy) {
    constexpr int kRed5 = hard::FaceIndex(TileEColor::Red, 5);
    std::vector<int> unseen;
    for (const bool sameCopy : {true, false}) {
        SCOPED_TRACE(sameCopy ? "the taken copy discarded again" : "the other copy discarded");
        Fresh("TestHard");
        SetIndicator(K(1));
        Give(1, {K(3), B(4), R(7), Y(10), K(13)});
        Tile* taken = Discard(1, R(5));
        Hard(1).BuildView();  // seat 1 sees its discard lie on its pile
        ASSERT_EQ(SeatAt(1).DropPile()->Draw(), taken);
        Rack(2).RegisterTile(taken, true);
        Hard(1).BuildView();  // and sees seat 2 take it
        if (sameCopy) {
            Rack(2).UnregisterTile(taken, true);
            SeatAt(2).DropPile()->AddTile(taken);
        } else {
            Discard(2, R(5));
        }
        Ready();
        const hard::View view = Hard(1).BuildView();
        unseen.push_back(view.unseen[kRed5]);
        EXPECT_EQ(view.unseen[hard::FaceIndex(TileEColor::Red, 7)], 1) << "its own red 7";
        EXPECT_EQ(view.unseen[hard::FaceIndex(TileEColor::Black, 1)], 1) << "the indicator";
        EXPECT_EQ(view.unseen[hard::FaceIndex(TileEColor::Blue, 9)], 2);
    }
    EXPECT_EQ(unseen, (std::vector<int>{1, 1}));
}

// What the hard player sees comes from the table it plays at: a public view of its own context
// reads that table, a view of the detached table reads nothing, even while a game is live.
TEST_F(HardTable, PublicViewReadsTheTableItIsBuiltFrom) {
    Fresh("TestHard");
    SetIndicator(K(1));
    Give(1, {K(3), B(4), R(7), Y(10), K(13)});
    Discard(1, R(5));
    Ready();
    const PublicTable live(Hard(1).Context());
    EXPECT_EQ(live.SeatOf(&Hard(1)), 1);
    EXPECT_EQ(live.Discards(1), (std::vector<SeenTile>{{TileEColor::Red, 5, false}}));
    EXPECT_EQ(live.RackCount(1), SeatAt(1).Board()->TileCount());
    EXPECT_GT(live.RackCount(1), 0);
    EXPECT_EQ(live.Indicator(), (SeenTile{TileEColor::Black, 1, false}));
    EXPECT_GT(live.StockCount(), 0);
    EXPECT_EQ(live.TakerOf(1), 2);

    const PublicTable none(TableContext::Detached());
    EXPECT_EQ(none.SeatOf(&Hard(1)), -1);
    EXPECT_TRUE(none.Discards(1).empty());
    EXPECT_EQ(none.RackCount(1), 0);
    EXPECT_EQ(none.Indicator(), std::nullopt);
    EXPECT_EQ(none.StockCount(), 0);
    EXPECT_EQ(none.TakerOf(1), -1);
}

// The hard player keeps the normal player's pacing: the same position, the same draw from the
// stock and the same discard take the same frames from the turn's start to its end.
TEST_F(HardTable, HardTurnTakesAsLongAsTheNormalOne) {
    std::vector<int64_t> frames;
    for (const std::string kind : {"TestAI", "TestHard"}) {
        Fresh(kind);
        Give(1, {K(1), B(4), R(7), Y(10), K(13)});
        SetStock(30);
        Ready();
        const int64_t start = engine::Time::frameCount();
        Player(1).OnTurnBegin();
        ASSERT_TRUE(RunUntilTurnEnd());
        frames.push_back(gm->turnEnds.back().frame - start);
    }
    EXPECT_EQ(frames[0], frames[1]);
}

// Rack to table: a hard player who reaches the threshold opens at once (the normal player waits
// for the stock to fall to 13), and a tile the table takes is laid, never thrown away.
TEST_F(HardTable, OpensAsSoonAsTheRunsReachTheThreshold) {
    // Runs worth 46 + 46 + 36 = 128, and three tiles that join nothing.
    Give(1, {K(10), K(11), K(12), K(13), R(10), R(11), R(12), R(13), B(11), B(12), B(13), R(3), B(7), K(2)});
    SetStock(30);
    Ready();
    Hard(1).SetTurnState(TS::DrawedFromPile);
    ASSERT_TRUE(Hard(1).TryToOpen());
    EXPECT_EQ(Hard(1).RoundState(), RS::OpenBySerials);
    EXPECT_FALSE(TableSets().empty());
    EXPECT_EQ(TableSets().size(), 3u);
    EXPECT_EQ(Rack(1).TileCount(), 3);
    EXPECT_EQ(gm->RoundPenalties()[1], 0) << "opening is not a penalty";
}

TEST_F(HardTable, NeverDiscardsATileThatFitsTheTableWhileAnotherCanGo) {
    OpenOnTable(3, {R(9), R(10), R(11)}, SetManager::SortType::Serial);
    SetState(3, RS::OpenBySerials);
    // Not opened, so it may not lay R12 itself; throwing it away would cost a penalty.
    Give(1, {R(12), K(1), B(4), Y(9)});
    SetStock(30);
    Ready();
    Hard(1).SetTurnState(TS::DrawedFromPile);
    Hard(1).DropTile();
    ASSERT_EQ(gm->turnEnds.size(), 1u);
    EXPECT_NE(Code(SeatAt(1).DropPile()->Peek()), "R12");
    EXPECT_EQ(gm->RoundPenalties()[1], 0);
}

TEST_F(HardTable, KeepsItsLastOkeyForAnOkeyFinish) {
    OpenOnTable(3, {R(9), R(10), R(11)}, SetManager::SortType::Serial);
    SetState(3, RS::OpenBySerials);
    Give(1, {Okey(), R(12)});
    SetState(1, RS::OpenBySerials);
    SetStock(30);
    Ready();
    Hard(1).SetTurnState(TS::DrawedFromPile);
    EXPECT_EQ(Hard(1).TryToPutOnTable(), AIController::EPutActionResult::Put);
    EXPECT_EQ(Hard(1).TryToPutOnTable(), AIController::EPutActionResult::NothingToPut)
        << "the last okey stays on the rack";
    Hard(1).DropTile();
    ASSERT_EQ(gm->turnEnds.size(), 1u);
    EXPECT_TRUE(gm->turnEnds[0].finished);
    EXPECT_EQ(gm->turnEnds[0].type, Finish::Okey);
}

TEST_F(HardTable, AnOkeyGoesToTheTableWhenThatLeavesOneTileToFinishWith) {
    OpenOnTable(3, {R(9), R(10), R(11)}, SetManager::SortType::Serial);
    SetState(3, RS::OpenBySerials);
    Give(1, {Okey(), K(2)});
    SetState(1, RS::OpenBySerials);
    SetStock(30);
    Ready();
    Hard(1).SetTurnState(TS::DrawedFromPile);
    EXPECT_EQ(Hard(1).TryToPutOnTable(), AIController::EPutActionResult::Put);
    Hard(1).DropTile();
    ASSERT_EQ(gm->turnEnds.size(), 1u);
    EXPECT_TRUE(gm->turnEnds[0].finished);
    EXPECT_EQ(gm->turnEnds[0].type, Finish::Finished);
}

TEST_F(HardTable, TakesADiscardThatFitsTheTableOnceOpened) {
    OpenOnTable(3, {R(9), R(10), R(11)}, SetManager::SortType::Serial);
    SetState(3, RS::OpenBySerials);
    Give(1, {K(2), B(6), Y(13)});
    SetState(1, RS::OpenBySerials);
    Tile* offered = Discard(0, R(8));
    SetStock(30);
    Ready();
    Hard(1).SetTurnState(TS::Began);
    Hard(1).DrawTile();
    EXPECT_EQ(Hard(1).TurnState(), TS::DrawedFromDrop);
    EXPECT_EQ(Hard(1).DrawedTile(), offered);
}

}  // namespace
}  // namespace okey::aitest

namespace okey {
namespace {

// The hard players' decision times of a long process are kept in fixed buckets, not one entry per
// decision: the quantiles a tool reports come back within a bucket (2 %) of the exact ones, the
// count and the longest time exactly, for times from well under a microsecond to seconds.
TEST(DecisionTimesTest, QuantilesOfManyDecisionsStayWithinABucketOfTheExactOnes) {
    std::mt19937_64 random(2027);
    std::lognormal_distribution<double> spread(4.0, 2.0);  // median about 55 µs, a long tail
    DecisionTimes times;
    std::vector<double> all;
    for (int i = 0; i < 300'000; ++i) {
        const double micros = i % 1000 == 0 ? 0.01 : spread(random);
        times.Add(micros);
        all.push_back(micros);
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(times.Count(), static_cast<long long>(all.size()));
    EXPECT_EQ(times.Max(), all.back());
    for (const double q : {0.0005, 0.1, 0.5, 0.9, 0.99, 0.999}) {
        const double exact =
            all[std::min(all.size() - 1, static_cast<size_t>(static_cast<double>(all.size()) * q))];
        const double kept = times.Quantile(q);
        if (exact < 0.1) {
            EXPECT_LE(kept, 0.1 * 1.02) << q;
        } else {
            EXPECT_GE(kept, exact) << q;
            EXPECT_LE(kept, exact * 1.021) << q;
        }
    }
    times.Clear();
    EXPECT_EQ(times.Count(), 0);
    EXPECT_EQ(times.Quantile(0.5), 0);
}

}  // namespace
}  // namespace okey
