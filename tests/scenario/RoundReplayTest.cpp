// Seeded games played by computer players at all four seats (the Normal one; in some games the
// Hard one at seats 1 and 3) in the real game scene, followed change by change through the round's
// store and replayed at the same time as moves on a rules::Round of their own: every move the table
// made must be one the round value accepts and land where the table put it, and the round value
// must end the same way with the same scores. Between turns both hold the same tiles in the same
// places.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Button.h"
#include "game/config/ConfigManager.h"
#include "game/flow/GameInProgress.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/flow/Scoreboard.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/Seat.h"
#include "game/model/Table.h"
#include "game/players/HardAIController.h"
#include "game/profile/ProfileOwner.h"
#include "game/rules/Round.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/LaunchOptions.h"
#include "unit/common/EngineTestSupport.h"

namespace okey {
namespace {

using rules::LiveRound;
using Change = LiveRound::Change;

// The text of a move for failure messages, such as "Discard seat 2 slot 1/4". The names are picked
// by the integer value of the move's kind, so the array must keep the order of rules::MoveKind; a
// kind added there without a name here would read the wrong entry or run past the end.
std::string Moved(const rules::Move& m) {
    static const char* names[] = {"Draw",      "TakeDiscard", "Arrange",  "OpenSerials",
                                  "OpenPairs", "AddToSet",    "SwapOkey", "PutOnPutPile",
                                  "Undo",      "PutBack",     "Discard"};
    std::ostringstream out;
    out << names[static_cast<int>(m.kind)] << " seat " << m.seat;
    if (m.slot) out << " slot " << m.slot->row << "/" << m.slot->slot;
    // A negative set number means the move names no set, so set 0 is still printed.
    if (m.set >= 0) out << " set " << m.set;
    return out.str();
}

// Follows the store of a live game and plays what happens there on a Round.
class Follower {
  public:
    // The store's notes name racks and piles by the store's own indexes, not by seat, so both are
    // looked up once here and every later comparison goes through rackOf and pileOf.
    explicit Follower(GameManager& manager) : gm(manager) {
        for (size_t s = 0; s < 4; ++s) {
            rackOf[s] = gm.seats[s]->Board()->RackIndex();
            pileOf[s] = gm.seats[s]->DropPile()->PileIndex();
        }
        // The listener captures this, so the follower has to stay at one address for as long as it
        // is registered; the destructor takes the listener off again.
        gm.LiveStore().round.SetListener(
            [this](const LiveRound& store, const LiveRound::ChangeNote& note) { OnChange(store, note); });
    }
    // Reaches into the game manager, so the follower must be destroyed while the scene still
    // exists.
    ~Follower() { gm.LiveStore().round.SetListener(nullptr); }

    // Called after every frame: the round value starts when the round's first turn has begun.
    void AfterFrame() {
        // Starts at most once a round: AfterRound empties the optional, and the next round in
        // progress fills it again. Until then OnChange ignores what the store reports, so the
        // tiles being dealt are not taken for moves.
        if (round || !gm.IsRoundInProgress()) return;
        const int seat = gm.CurrentPlayerIndex();
        if (gm.PlayerControllers()[static_cast<size_t>(seat)]->TurnState() ==
            PlayerControllerBase::ETurnState::Waiting)
            return;
        // The rules come from the running game's own type, configuration and table size, so both
        // sides judge moves and count penalties by the same numbers.
        rules::RoundRules rules;
        rules.folding = gm.GameTypeValue() == GameType::Folding;
        rules.okeyOnRackPoints = ConfigManager::GameConfig->PenaltyForHavingAnOkeyOnBoardOnRoundEnd;
        const Table* table = GameManager::LiveContext().GetTable();
        rules.table = {table->numberOfRows, table->numberOfSerialColumns, table->numberOfDoubleColumns};
        rules.seats.fill(rules::SeatKind::Computer);
        round = rules::RoundFromState(GameInProgress::RoundFromStore(gm), rules);
        // The opening thresholds are copied on top of the state, since the round value must ask
        // for the same minimum as the table from its first move on.
        round->minValueToOpenSerial = GameManager::LiveContext().MinValueToOpenSerial();
        round->minNumberToOpenDouble = GameManager::LiveContext().MinNumberToOpenDouble();
        // Leftovers of the previous round's last move must go: a tile still listed as lifted would
        // be put into a slot of the newly dealt rack.
        lifted.clear();
        pendingDraw = LiveRound::kNone;
        openGroup = false;
    }

    // At every turn's end both hold the same tiles in the same places, and the same scores.
    void AfterTurn(int turn) {
        if (!round) return;
        // Arrangements are only replayed when a later move needs them, so racks rearranged since
        // then are caught up for all four seats before anything is compared.
        for (int s = 0; s < 4; ++s) Sync(gm.LiveStore().round, s, LiveRound::kNone);
        rules::RoundState game = GameInProgress::RoundFromStore(gm);
        rules::RoundState mine = round->state;
        // The round value may hold its sets in another order than the table's snapshot, and the
        // comparison below is sensitive to order. Its copy is sorted by column first, then row: a
        // set at row 2, column 0 comes before one at row 0, column 1.
        std::stable_sort(mine.table.begin(), mine.table.end(),
                         [](const rules::LaidSet& a, const rules::LaidSet& b) {
                             return a.column != b.column ? a.column < b.column : a.row < b.row;
                         });
        // Whose turn it is and in which state are the controllers' (a new turn begins a frame later).
        game.turn = mine.turn = 0;
        game.turnState = mine.turnState = rules::TurnState::Waiting;
        if (game != mine)
            Problem("after turn " + std::to_string(turn) + " the table holds " + rules::WriteJson(game) +
                    "\nand the round value " + rules::WriteJson(mine));
        ++turnsCompared;
    }

    // Compares how the round ended, who ended it and each seat's score and penalties, then lets go
    // of the round value. The reference to its ending is valid only until the reset on the last
    // line, so the totals are taken before it.
    void AfterRound(const GameManager::RoundReport& report) {
        ++roundsCompared;
        if (!round) {
            Problem("a round settled that was never followed");
            return;
        }
        const rules::RoundEnding& end = round->ending;
        if (!end.over) Problem("the table settled a round the round value has not ended");
        // The two finishes are compared as integers, so both sides must number their finishes
        // alike.
        EXPECT_EQ(static_cast<int>(end.finish), static_cast<int>(report.finish)) << "round " << report.round;
        EXPECT_EQ(end.finisher, report.finisher) << "round " << report.round;
        for (size_t s = 0; s < 4; ++s) {
            EXPECT_EQ(round->state.seats[s].score, report.seats[s].score)
                << "round " << report.round << " seat " << s;
            EXPECT_EQ(round->penalties[s], report.seats[s].penalties)
                << "round " << report.round << " seat " << s;
        }
        ++finishes[static_cast<int>(end.finish)];
        for (const int p : round->penalties) penalties += p;
        round.reset();
    }

    std::vector<std::string> problems;
    int movesPlayed = 0;
    int turnsCompared = 0;
    int roundsCompared = 0;
    int penalties = 0;
    std::map<int, int> finishes;
    std::map<rules::MoveKind, int> kinds;

  private:
    void Problem(std::string what) {
        // One early difference can set off many more in the same frame; the first five are enough
        // to find the cause, and PlayFollowed stops after the frame that reports one.
        if (problems.size() < 5) problems.push_back(std::move(what));
    }

    // The rack as the store holds it, with the tiles taken off it for the move in hand put back in
    // their slots and `except` left out: what the seat's rack was just before the move.
    rules::RackState RackBefore(const LiveRound& store, int seat, int except) const {
        rules::RackState rack;
        const int index = rackOf[static_cast<size_t>(seat)];
        for (int row = 0; row < 2; ++row) {
            // An empty slot stays in the row as nullopt, so a tile's position in the row remains
            // its slot number. `except` is for a drawn tile, which the store already shows on the
            // rack while the round value has yet to draw it.
            for (const int id : store.RackRow(index, row))
                rack.rows[static_cast<size_t>(row)].push_back(id == LiveRound::kNone || id == except
                                                                  ? std::nullopt
                                                                  : std::optional(LiveRound::Face(id)));
        }
        for (const auto& [id, slot] : lifted) {
            // Lifted tiles belong to the seat whose turn it is; for another seat's rack none of
            // them is put back.
            if (seat != round->state.turn) break;
            auto& cell = rack.rows[static_cast<size_t>(slot.row)][static_cast<size_t>(slot.slot)];
            if (cell) return {};  // a lifted tile's slot is taken: no layout of the same tiles
            cell = LiveRound::Face(id);
        }
        return rack;
    }

    // Lays the round value's rack out as the store's (an arrangement is a move of its own).
    void Sync(const LiveRound& store, int seat, int except) {
        // Example: a player shifts a tile from 0/3 to 1/5 and then draws. Nothing is played for
        // the shift itself; when the draw lands, the racks differ, so one ArrangeRack is played
        // first and the draw after it. Equal racks play nothing, which keeps the count of
        // arrangements to real ones.
        if (!round || round->ending.over) return;
        rules::RackState rack = RackBefore(store, seat, except);
        if (rack == round->state.seats[static_cast<size_t>(seat)].rack) return;
        Play(rules::Move::ArrangeRack(seat, std::move(rack)));
    }

    // Every replayed move passes through here. A refusal is recorded as a problem but does not
    // stop the replay, and refused moves are counted in movesPlayed and kinds too.
    rules::Outcome Play(const rules::Move& move) {
        const rules::Outcome out = rules::Apply(*round, move);
        if (out.Refused())
            Problem(Moved(move) + " refused (" + std::to_string(static_cast<int>(out.refusal)) + " " +
                    (out.message.reason ? out.message.reason : "") + ")");
        ++movesPlayed;
        ++kinds[move.kind];
        return out;
    }

    // The slot a tile held before the move in hand: straight from the note if it leaves the seat's
    // rack now, otherwise from what was remembered when it was lifted. Empty if it came from
    // anywhere else.
    std::optional<rules::RackSlot> SlotOf(const LiveRound::ChangeNote& note, int seat) {
        if (note.from.place == LiveRound::Place::Rack && note.from.owner == rackOf[static_cast<size_t>(seat)])
            return rules::RackSlot{note.from.row, note.from.index};
        const auto it = lifted.find(note.id);
        if (it == lifted.end()) return std::nullopt;
        return it->second;
    }

    // Turns the store's small changes into whole moves. The cases below read the tile's new place
    // from the store, so this relies on being called after the change has been made.
    void OnChange(const LiveRound& store, const LiveRound::ChangeNote& note) {
        if (!round || round->ending.over) return;
        const int seat = round->state.turn;
        if (seat != gm.CurrentPlayerIndex()) Problem("the round value's turn is not the table's");
        const int rack = rackOf[static_cast<size_t>(seat)];
        // An opening reaches the store as several LaySet changes but is one move. Taking tiles,
        // lifting them and setting a set's type may happen between its sets; any other change ends
        // the opening, and a LaySet after that counts as a new one.
        if (openGroup && note.change != Change::TakeFromRack && note.change != Change::LaySet &&
            note.change != Change::SetTableSetType && note.change != Change::Lift)
            openGroup = false;
        switch (note.change) {
            case Change::Draw:
            case Change::TakeDiscard:
                // Not played yet: the move must name the slot the tile lands in, which is known
                // only when PutOnRack arrives for the same tile.
                pendingDraw = note.id;
                pendingFromStock = note.change == Change::Draw;
                break;
            case Change::TakeFromRack:
            case Change::Lift:
                if (note.from.place == LiveRound::Place::Rack && note.from.owner == rack)
                    lifted[note.id] = {note.from.row, note.from.index};
                break;
            case Change::PutOnRack: {
                if (note.target != rack) {
                    Problem("a tile went onto another seat's rack in seat " + std::to_string(seat) +
                            "'s turn");
                    break;
                }
                if (note.id != pendingDraw) {
                    lifted.erase(note.id);  // back on the rack: only the layout changed
                    break;
                }
                // The new tile is left out, so that a rearrangement made before the draw is
                // replayed without it; the draw then puts it into the slot the table chose.
                Sync(store, seat, note.id);
                const LiveRound::Spot& at = store.Where(note.id);
                rules::Move move = pendingFromStock ? rules::Move::DrawTile(seat) : rules::Move::Take(seat);
                move.slot = rules::RackSlot{at.row, at.index};
                Play(move);
                // From here on the tile is an ordinary rack tile, and moving it about is only a
                // change of layout.
                pendingDraw = LiveRound::kNone;
                break;
            }
            case Change::LaySet: {
                const LiveRound::TableSet& set = store.TableSets()[static_cast<size_t>(note.target)];
                // Played at the first set, while its tiles are still listed as lifted: Sync puts
                // them back in their slots, so the round value opens from the full rack. The move
                // names only serials or pairs, not the sets.
                if (!openGroup) {
                    Sync(store, seat, LiveRound::kNone);
                    const bool pairs = set.type == rules::SetType::Double;
                    Play(rules::Move::Open(seat,
                                           pairs ? rules::OpeningKind::Pairs : rules::OpeningKind::Serials));
                    openGroup = true;
                }
                // Done for each set, not just the first: these tiles are on the table now, and the
                // next Sync must not put them back on the rack.
                for (const int id : set.tiles) lifted.erase(id);
                break;
            }
            case Change::AddToSet:
            case Change::SwapInSet: {
                const auto slot = SlotOf(note, seat);
                if (!slot) {
                    Problem("a tile went to the table from place " +
                            std::to_string(static_cast<int>(note.from.place)) + " owner " +
                            std::to_string(note.from.owner) + " in seat " + std::to_string(seat) + "'s turn");
                    break;
                }
                // A tile coming straight from the rack is not in the list yet. It is added for the
                // length of the Sync, so that the rack before the move includes it, and removed
                // again because the move takes it away.
                lifted[note.id] = *slot;
                Sync(store, seat, LiveRound::kNone);
                lifted.erase(note.id);
                const bool swap = note.change == Change::SwapInSet;
                const rules::Outcome out = Play(swap ? rules::Move::Swap(seat, *slot, note.target)
                                                     : rules::Move::Add(seat, *slot, note.target));
                if (!out.Refused() && out.index != store.Where(note.id).index)
                    Problem("the tile went to place " + std::to_string(out.index) +
                            " of the set, on the table to " + std::to_string(store.Where(note.id).index));
                // Only the face of the returned okey is checked here; if it lies in another slot
                // than on the table, the next Sync settles that.
                if (swap && out.okeyReturned != LiveRound::Face(note.other))
                    Problem("another okey came back");
                break;
            }
            case Change::Discard: {
                const auto slot = SlotOf(note, seat);
                if (!slot) {
                    Problem("a discard from somewhere else than the rack");
                    break;
                }
                lifted[note.id] = *slot;
                Sync(store, seat, LiveRound::kNone);
                lifted.erase(note.id);
                // The pile tells the move: the seat's own pile is a discard, the pile of the seat
                // before it means the taken tile goes back. For seat 0 that is pile (0 + 3) % 4 =
                // 3, for seat 2 it is pile 1.
                if (note.target == pileOf[static_cast<size_t>(seat)])
                    Play(rules::Move::DiscardTile(seat, *slot));
                else if (note.target == pileOf[static_cast<size_t>((seat + 3) % 4)])
                    Play(rules::Move::PutBackTaken(seat));
                else
                    Problem("a discard onto a pile the seat does not use");
                break;
            }
            default:
                break;  // arrangements: followed when the next move needs them
        }
    }

    GameManager& gm;
    std::array<int, 4> rackOf{};
    std::array<int, 4> pileOf{};
    std::optional<rules::Round> round;
    // Keyed by tile id; the value is the slot the tile had before it was taken off.
    std::map<int, rules::RackSlot> lifted;  // tiles taken off the rack for the move in hand
    int pendingDraw = LiveRound::kNone;
    bool pendingFromStock = true;
    bool openGroup = false;  // the sets of one opening are being laid
};

class RoundReplay : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::ResetEngine();
        engine::Fonts::Install(nullptr);
        dataDir = testsupport::MakeTempFolder("okey-round-replay");
        ASSERT_FALSE(dataDir.empty());
        engine::Platform::SetPersistentDataPath(dataDir);
        LaunchOptions::SetAutoplay(true);
        RegisterScenes();
    }
    void TearDown() override {
        // The follower goes before the engine shuts down, because its destructor still uses the
        // game manager's store.
        follower.reset();
        engine::Engine::Get().Shutdown();
        ConfigManager::ResetToDefaults();
        LaunchOptions::SetAutoplay(false);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Plays one seeded game of `rounds` rounds to its end, following it on a Round; with `hard` the
    // Hard player sits at seats 1 and 3.
    void PlayFollowed(uint64_t seed, int rounds, GameType type, bool hard) {
        // Seeded before the scene loads, so that random numbers used while loading repeat as well.
        engine::Random::Seed(seed);
        engine::Engine::Get().LoadScene(SceneIndex::Game);
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        PlayerSaveData& profile = ProfileOwner::Inst()->PlayerData();
        profile.CurrentRoundCount = rounds;
        profile.CurrentGameType = type;
        profile.CurrentGold = 100000;
        if (hard)
            for (const size_t seat : {size_t{1}, size_t{3}})
                gm->seatControllerTypes[seat] = HardAIController::kTypeName;
        // The new follower is built before the old one would be destroyed, and an old one's
        // destructor would clear a listener or touch a scene that is gone. The pointer must
        // therefore be empty here, which TearDown sees to between games.
        follower = std::make_unique<Follower>(*gm);
        bool settled = false;
        gm->onTurnEnded = [&](int turn) { follower->AfterTurn(turn); };
        // The callback writes to a local variable, so the scene must not be ticked again after
        // this function returns.
        gm->onRoundSettled = [&](const GameManager::RoundReport& r) {
            follower->AfterRound(r);
            settled = true;
        };
        // The limit turns a game that gets stuck into a failure instead of an endless test.
        for (int frame = 0; frame < 2'000'000; ++frame) {
            engine::Engine::Get().Tick();
            follower->AfterFrame();
            if (!follower->problems.empty()) break;
            if (!settled) continue;
            settled = false;
            // Leaving here skips the failures below, which is right because problems were looked
            // for just above in the same frame.
            if (GameManager::LiveContext().RoundCount() >= GameManager::LiveContext().TotalRoundCount())
                return;
            gm->scoreboard->continueButton->GetComponent<engine::Button>()->Click();
        }
        for (const std::string& p : follower->problems) ADD_FAILURE() << "seed " << seed << ": " << p;
        if (follower->problems.empty()) ADD_FAILURE() << "seed " << seed << ": the game did not end";
    }

    std::string dataDir;
    std::unique_ptr<Follower> follower;
};

TEST_F(RoundReplay, SeededGamesPlayTheSameOnTheRoundValue) {
    struct Game {
        uint64_t seed;
        int rounds;
        GameType type;
        bool hard = false;
    };
    int moves = 0;
    int rounds = 0;
    int penalties = 0;
    std::map<int, int> finishes;
    std::map<rules::MoveKind, int> kinds;
    // Four chosen games, then 24 more with seeds 100 to 123: odd seeds play Folding, even ones
    // Normal, and multiples of 3 seat the Hard player, so 102 is a Normal game with it and 105 a
    // Folding one. Together that makes 28 games and 3 + 3 + 3 + 5 + 24 * 3 = 86 rounds.
    std::vector<Game> games = {{7, 3, GameType::Normal},
                               {1905, 3, GameType::Normal},
                               {2024, 3, GameType::Folding},
                               {7, 5, GameType::Folding}};
    // More seeds, so that rarer finishes (pairs, okey, from the hand) come up too.
    for (uint64_t seed = 100; seed < 124; ++seed)
        games.push_back({seed, 3, seed % 2 ? GameType::Folding : GameType::Normal, seed % 3 == 0});
    for (const Game& g : games) {
        SCOPED_TRACE(g.seed);
        PlayFollowed(g.seed, g.rounds, g.type, g.hard);
        for (const std::string& p : follower->problems) ADD_FAILURE() << p;
        EXPECT_EQ(follower->roundsCompared, g.rounds);
        // Guards against a follower that hardly compared anything: a game of 3 rounds must give
        // more than 12 compared turns.
        EXPECT_GT(follower->turnsCompared, 4 * g.rounds);
        moves += follower->movesPlayed;
        rounds += follower->roundsCompared;
        penalties += follower->penalties;
        for (const auto& [f, n] : follower->finishes) finishes[f] += n;
        for (const auto& [k, n] : follower->kinds) kinds[k] += n;
        // Each game gets a fresh engine, profile and data folder. The totals are added up before
        // this, since TearDown destroys the follower, and the last SetUp leaves the fixture's own
        // TearDown something to take down.
        TearDown();
        SetUp();
    }
    // The games did make every kind of move the computer player makes.
    for (const rules::MoveKind k :
         {rules::MoveKind::Draw, rules::MoveKind::TakeDiscard, rules::MoveKind::Arrange,
          rules::MoveKind::OpenSerials, rules::MoveKind::OpenPairs, rules::MoveKind::AddToSet,
          rules::MoveKind::PutBack, rules::MoveKind::Discard})
        EXPECT_GT(kinds[k], 0) << Moved(rules::Move::Of(k, 0));
    // Finishes are printed by their number, with how often each came up, so a run shows which
    // endings the seeds reached.
    std::ostringstream seen;
    for (const auto& [f, n] : finishes) seen << " finish " << f << " x" << n;
    std::cout << "[ replayed ] " << rounds << " rounds, " << moves << " moves, " << penalties << " penalties,"
              << seen.str() << "\n";
}

}  // namespace
}  // namespace okey
