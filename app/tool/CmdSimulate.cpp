// okey101-tool simulate --seed N [--games G] [--rounds R] [--type Normal|Folding] [--ai A,B,C,D]
//                       [--rotate] [--no-help]
// Plays G games of R rounds with all four seats played by computer players (--ai names each seat's
// kind, normal or hard, seat 0 first; all normal by default), in the real game
// scene on the virtual clock (no window, no real waiting), checking the table's invariants after
// every turn. Prints one JSON line per game (every round's starter, indicator, finish, and each
// seat's opening, rack left, penalties, score and total) and a last summary line with the frames
// and the CPU time of the game's own work (timed once per round), each seat's wins, average total and
// finishes by type, the rounds that ended on an empty stock and the hard players' decision times. Between
// rounds it presses Continue and between games Play again, as a player would. A broken invariant stops it
// with exit code 1. With --rotate the four named players move one seat on after each quarter of the games
// (the table is set up anew for each quarter), so every player sits at every seat equally; the summary then
// also gives each named player's and each kind's results over all seats. --no-help turns off the help okey
// the user's seat (seat 0) gets when it is behind, so that no seat is favoured.
// With --duplicate K (normal or hard) every game is played four times, the controller under test K
// at seat 0, 1, 2 and 3 in turn and the other seats as --ai names them; each round's deal is a
// function of the seed, the game and the round only, so the four plays see the same deals. The
// help okey is off. The summary then also gives, for the controller under test, its margin (its
// round score minus the mean of the three others', lower is better) with a 95 % interval over the
// deals, its wins per seat-game with a 95 % interval over the games, its opening, finish and
// special-finish rates, its points by outcome and the wins of the seats after it.
// --hard-search off|on|thread: the hard player's search of its discard over sampled worlds (on by
// default, run at the discard; thread runs it on a worker thread during the pause before the
// discard, as the game does, which only adds frames); --hard-worlds N and --hard-candidates K set
// its budget, --hard-search-ms a wall-clock cap (past it the heuristic decides; without it a
// search always plays its whole budget, so that a seeded run replays exactly). The summary gives the
// searches' CPU times, how many gave up and how many changed the choice.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "app/tool/TileCodes.h"
#include "app/tool/ToolCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "game/flow/GameManager.h"
#include "game/flow/InvariantChecker.h"
#include "game/flow/Scoreboard.h"
#include "game/model/Tile.h"
#include "game/model/TilePile.h"
#include "game/players/HardAIController.h"
#include "game/profile/ProfileOwner.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/LaunchOptions.h"

namespace {

using okey::GameManager;
using json = nlohmann::ordered_json;

// A round that has not ended after this many frames (about 14 hours of play) is stuck.
constexpr std::int64_t kMaxFramesPerRound = 3'000'000;

struct Options {
    std::uint64_t seed = 0;
    int games = 1;
    int rounds = 3;
    okey::GameType type = okey::GameType::Normal;
    // Each seat's controller kind as given ("normal", "hard").
    std::array<std::string, 4> ai{"normal", "normal", "normal", "normal"};
    bool rotate = false;
    bool help = true;
    // The controller under test of a duplicate run ("normal", "hard"); empty: no duplicate run.
    std::string duplicate;
    okey::HardSearchSettings search;
};

// The registered controller kind of a --ai name.
const char* ControllerTypeOf(const std::string& name) {
    return name == "hard" ? okey::HardAIController::kTypeName : "AIController";
}

// "hard,normal,normal,normal": exactly four names, each normal or hard.
bool ParseAi(const std::string& text, std::array<std::string, 4>& out) {
    std::array<std::string, 4> seats;
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t comma = text.find(',', start);
        const bool last = i == 3;
        if (last != (comma == std::string::npos)) return false;
        const std::string name = text.substr(start, last ? std::string::npos : comma - start);
        if (name != "normal" && name != "hard") return false;
        seats[static_cast<size_t>(i)] = name;
        start = comma + 1;
    }
    out = seats;
    return true;
}

bool ParseInt(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

// Returns 0 when the options were read, else the exit code of the bad input.
int ParseOptions(const std::vector<std::string>& args, Options& o) {
    bool haveSeed = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        if (name == "--rotate" || name == "--no-help") {
            (name == "--rotate" ? o.rotate : o.help) = name == "--rotate";
            continue;
        }
        const size_t eq = name.find('=');
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        } else if (name.rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) return tool::BadInput("simulate: " + name + " needs a value");
            value = args[++i];
        } else {
            return tool::BadInput("simulate: unexpected argument " + tool::Quoted(name));
        }
        long long v = 0;
        if (name == "--seed") {
            if (!ParseInt(value, 0, std::numeric_limits<long long>::max(), v))
                return tool::BadInput("simulate: --seed must be a non-negative integer, not " +
                                      tool::Quoted(value));
            o.seed = static_cast<std::uint64_t>(v);
            haveSeed = true;
        } else if (name == "--games") {
            if (!ParseInt(value, 1, 1'000'000, v))
                return tool::BadInput("simulate: --games must be an integer from 1 to 1000000, not " +
                                      tool::Quoted(value));
            o.games = static_cast<int>(v);
        } else if (name == "--rounds") {
            if (!ParseInt(value, 1, 1000, v))
                return tool::BadInput("simulate: --rounds must be an integer from 1 to 1000, not " +
                                      tool::Quoted(value));
            o.rounds = static_cast<int>(v);
        } else if (name == "--type") {
            if (value == "Normal")
                o.type = okey::GameType::Normal;
            else if (value == "Folding")
                o.type = okey::GameType::Folding;
            else
                return tool::BadInput("simulate: --type must be Normal or Folding, not " +
                                      tool::Quoted(value));
        } else if (name == "--duplicate") {
            if (value != "normal" && value != "hard")
                return tool::BadInput("simulate: --duplicate must name normal or hard, not " +
                                      tool::Quoted(value));
            o.duplicate = value;
        } else if (name == "--hard-search") {
            if (value == "off")
                o.search.mode = okey::HardSearchSettings::Mode::Off;
            else if (value == "on")
                o.search.mode = okey::HardSearchSettings::Mode::Inline;
            else if (value == "thread")
                o.search.mode = okey::HardSearchSettings::Mode::Worker;
            else
                return tool::BadInput("simulate: --hard-search must be off, on or thread, not " +
                                      tool::Quoted(value));
        } else if (name == "--hard-search-opened") {
            if (value != "yes" && value != "no")
                return tool::BadInput("simulate: --hard-search-opened must be yes or no, not " +
                                      tool::Quoted(value));
            o.search.opened = value == "yes";
        } else if (name == "--hard-search-ms") {
            if (!ParseInt(value, 0, 60'000, v))
                return tool::BadInput("simulate: --hard-search-ms must be an integer from 0 to 60000, not " +
                                      tool::Quoted(value));
            o.search.budget.wallMillis = static_cast<double>(v);
            o.search.capOnVirtualClock = true;
        } else if (name == "--hard-confidence") {
            if (!ParseInt(value, 0, 100, v))
                return tool::BadInput(
                    "simulate: --hard-confidence must be an integer from 0 to 100 (tenths), not " +
                    tool::Quoted(value));
            o.search.budget.confidence = static_cast<double>(v) / 10.0;
        } else if (name == "--hard-exact-nodes" || name == "--hard-self-nodes") {
            if (!ParseInt(value, 0, 1'000'000, v))
                return tool::BadInput("simulate: " + name + " must be an integer from 0 to 1000000, not " +
                                      tool::Quoted(value));
            (name == "--hard-exact-nodes" ? o.search.budget.exactNodes : o.search.budget.selfNodes) =
                static_cast<long>(v);
        } else if (name == "--hard-worlds" || name == "--hard-candidates") {
            if (!ParseInt(value, 0, 4096, v))
                return tool::BadInput("simulate: " + name + " must be an integer from 0 to 4096, not " +
                                      tool::Quoted(value));
            (name == "--hard-worlds" ? o.search.budget.worlds : o.search.budget.candidates) =
                static_cast<int>(v);
        } else if (name == "--ai") {
            if (!ParseAi(value, o.ai))
                return tool::BadInput(
                    "simulate: --ai must name four controllers (normal or hard) separated by commas, not " +
                    tool::Quoted(value));
        } else {
            return tool::BadInput("simulate: unknown option " + tool::Quoted(name));
        }
    }
    if (!haveSeed) return tool::BadInput("simulate: --seed N is required");
    if (!o.duplicate.empty() && o.rotate)
        return tool::BadInput(
            "simulate: --duplicate already seats the controller under test everywhere; "
            "leave out --rotate");
    if (!o.duplicate.empty()) o.help = false;
    return 0;
}

const char* RoundStateName(okey::PlayerControllerBase::ERoundState s) {
    switch (s) {
        case okey::PlayerControllerBase::ERoundState::NotOpen:
            return "NotOpen";
        case okey::PlayerControllerBase::ERoundState::OpenBySerials:
            return "OpenBySerials";
        case okey::PlayerControllerBase::ERoundState::OpenByDoubles:
            return "OpenByDoubles";
    }
    return "?";
}

std::string Code(const okey::Tile* t) {
    tool::TileCode code;
    code.type = t->Type();
    code.color = t->StoredColor();
    code.number = t->StoredNumber();
    return tool::FormatTileCode(code);
}

json RoundJson(const GameManager::RoundReport& r) {
    json round;
    round["round"] = r.round;
    round["starter"] = r.starter;
    round["indicator"] = r.indicator ? Code(r.indicator) : std::string();
    round["finish"] = GameManager::RoundFinishTypeName(r.finish);
    round["finisher"] = r.finisher >= 0 ? json(r.finisher) : json(nullptr);
    round["stockLeft"] = r.stockLeft;
    json seats = json::array();
    for (const auto& s : r.seats) {
        json seat;
        seat["opened"] = RoundStateName(s.opened);
        json rack = json::array();
        for (const okey::Tile* t : s.rack) rack.push_back(Code(t));
        seat["rack"] = rack;
        seat["penalties"] = s.penalties;
        seat["score"] = s.score;
        seat["total"] = s.total;
        seats.push_back(seat);
    }
    round["seats"] = seats;
    return round;
}

// A temporary data folder, so the simulation never touches the player's own profile.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "okey101-simulate-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) path = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// The deal seed of a duplicate run's game and round: a function of these and the run's seed only.
std::uint64_t DuplicateDealSeed(std::uint64_t seed, int game, int round) {
    std::uint64_t z = seed ^ (static_cast<std::uint64_t>(game) << 20) ^ static_cast<std::uint64_t>(round);
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A mean with its 95 % interval (normal approximation) over independent samples.
json MeanWithInterval(const std::vector<double>& samples) {
    json out;
    const double n = static_cast<double>(samples.size());
    double sum = 0;
    for (const double x : samples) sum += x;
    const double mean = n > 0 ? sum / n : 0.0;
    double squares = 0;
    for (const double x : samples) squares += (x - mean) * (x - mean);
    const double sd = n > 1 ? std::sqrt(squares / (n - 1)) : 0.0;
    out["mean"] = mean;
    out["ci95"] = n > 0 ? 1.96 * sd / std::sqrt(n) : 0.0;
    out["samples"] = samples.size();
    return out;
}

// What the controller under test of a duplicate run did, over all four plays of every deal.
struct DuplicateTally {
    std::map<std::pair<int, int>, double> marginSum;  // by (game, round): over the plays
    std::vector<double> winsByGame;                   // by game - 1: wins over the plays
    std::array<int, 3> winsOfSeatAfter{};             // the seat 1, 2, 3 places after it
    int rounds = 0;
    int opened = 0;
    int finished = 0;
    int special = 0;
    std::map<std::string, int> finishes;
    // Round scores by outcome: finished, opened and not finished, not opened.
    std::array<long long, 3> pointsSum{};
    std::array<int, 3> outcomeCount{};
};

bool Press(engine::SceneObject* button) {
    if (!button || !button->activeInHierarchy()) return false;
    auto* b = button->GetComponent<engine::Button>();
    if (!b) return false;
    b->Click();
    return true;
}

// The work of a run, timed once per round (reading the clock each frame would cost more than a
// small frame and make the engine look slower than it is): the frames and the thread's CPU time of
// each round, and of the whole run.
class RoundTimes {
  public:
    void Add(std::int64_t frames, double seconds) {
        if (frames <= 0) return;
        const double msPerFrame = seconds * 1000.0 / static_cast<double>(frames);
        if (rounds_ == 0 || msPerFrame > slowest_) {
            slowest_ = msPerFrame;
            slowestIndex_ = rounds_;
        }
        ++rounds_;
        frames_ += frames;
        seconds_ += seconds;
    }
    std::int64_t Frames() const { return frames_; }
    double Seconds() const { return seconds_; }
    // The round with the highest CPU time per frame (from 0), and that time.
    std::int64_t SlowestIndex() const { return rounds_ > 0 ? slowestIndex_ : -1; }
    double SlowestMsPerFrame() const { return slowest_; }

  private:
    std::int64_t rounds_ = 0, frames_ = 0, slowestIndex_ = 0;
    double seconds_ = 0.0, slowest_ = 0.0;
};

int RunSimulate(const std::vector<std::string>& args) {
    Options o;
    if (const int rc = ParseOptions(args, o); rc != 0) return rc;

    TempFolder data;
    if (data.path.empty()) {
        std::cerr << "okey101-tool: simulate: could not make a temporary data folder\n";
        return 1;
    }
    // The tool's own output is JSON; the game's log lines would only be noise here.
    engine::Log::SetLevel("error");
    engine::Platform::SetPersistentDataPath(data.path.string());
    engine::Screen::SetSize(1280, 720);
    engine::Time::Reset();
    engine::Time::SetVirtual(true, 1.0f / 60.0f);
    engine::Random::Seed(o.seed);
    okey::LaunchOptions::SetHeadless(true);
    okey::LaunchOptions::SetAutoplay(true);
    okey::RegisterScenes();

    engine::Engine& engine = engine::Engine::Get();
    // Per seat: games won, the sum of game totals, rounds finished by finish type.
    std::array<int, 4> wins{};
    std::array<long long, 4> totalSum{};
    std::array<std::map<std::string, int>, 4> finishes{};
    // The same per named player (the --ai entry), whichever seat it sat at.
    std::array<int, 4> playerWins{};
    std::array<long long, 4> playerTotalSum{};
    std::array<std::map<std::string, int>, 4> playerFinishes{};
    int emptyStock = 0;

    std::string failure;
    bool turnEnded = false;
    int turnNumber = 0;
    json rounds = json::array();
    bool roundSettled = false;
    GameManager* gm = nullptr;
    // The named player at each seat in the current quarter (the seat's --ai entry without --rotate).
    std::array<size_t, 4> playerAt{0, 1, 2, 3};
    okey::HardAIController::ResetDecisionMicros();
    okey::HardAIController::SearchSettings() = o.search;
    const bool duplicate = !o.duplicate.empty();
    // A duplicate run's seat of the controller under test (the play of the game, 0 to 3).
    int testSeat = 0;
    DuplicateTally dup;
    if (duplicate) dup.winsByGame.assign(static_cast<size_t>(o.games), 0.0);
    // Each kind's seat-games, wins and finished rounds of a duplicate run.
    std::map<std::string, std::array<long long, 3>> dupKinds;

    // Sets the table up with the named players moved `shift` seats on (a duplicate run: the
    // controller under test at seat `shift`, the deals drawn from the seed again).
    auto setUp = [&](int shift) -> bool {
        for (size_t i = 0; i < 4; ++i) playerAt[i] = duplicate ? i : (i + 4 - static_cast<size_t>(shift)) % 4;
        testSeat = shift;
        if (duplicate) engine::Random::Seed(o.seed);
        engine.LoadScene(okey::SceneIndex::Game);
        gm = GameManager::Instance();
        okey::ProfileOwner* store = okey::ProfileOwner::Inst();
        if (!gm || !store || !gm->scoreboard) return false;
        for (size_t i = 0; i < 4; ++i)
            gm->seatControllerTypes[i] =
                ControllerTypeOf(duplicate && static_cast<int>(i) == shift ? o.duplicate : o.ai[playerAt[i]]);
        if (duplicate)
            gm->dealSeedFor = [seed = o.seed](int game, int round) {
                return DuplicateDealSeed(seed, game, round);
            };
        gm->userHelpEnabled = o.help;
        // The settings a player would have chosen, and gold enough for every game asked for.
        store->PlayerData().CurrentRoundCount = o.rounds;
        store->PlayerData().CurrentGameType = o.type;
        store->PlayerData().CurrentGold = std::numeric_limits<std::int32_t>::max();
        gm->onTurnEnded = [&](int turn) {
            turnEnded = true;
            turnNumber = turn;
        };
        gm->onRoundSettled = [&](const GameManager::RoundReport& report) {
            rounds.push_back(RoundJson(report));
            roundSettled = true;
            if (report.finisher >= 0 && report.finisher < 4) {
                const std::string type = GameManager::RoundFinishTypeName(report.finish);
                ++finishes[static_cast<size_t>(report.finisher)][type];
                ++playerFinishes[playerAt[static_cast<size_t>(report.finisher)]][type];
            } else {
                ++emptyStock;
            }
            if (duplicate) {
                const auto& mine = report.seats[static_cast<size_t>(testSeat)];
                double others = 0;
                for (int i = 0; i < 4; ++i)
                    if (i != testSeat) others += report.seats[static_cast<size_t>(i)].score;
                dup.marginSum[{report.game, report.round}] += mine.score - others / 3.0;
                if (report.finisher >= 0 && report.finisher < 4)
                    ++dupKinds[report.finisher == testSeat ? o.duplicate
                                                           : o.ai[static_cast<size_t>(report.finisher)]][2];
                ++dup.rounds;
                const bool open = mine.opened != okey::PlayerControllerBase::ERoundState::NotOpen;
                const bool won = report.finisher == testSeat;
                if (open) ++dup.opened;
                if (won) {
                    ++dup.finished;
                    const std::string type = GameManager::RoundFinishTypeName(report.finish);
                    ++dup.finishes[type];
                    if (report.finish != GameManager::RoundFinishType::Finished) ++dup.special;
                }
                const size_t outcome = won ? 0 : open ? 1 : 2;
                dup.pointsSum[outcome] += mine.score;
                ++dup.outcomeCount[outcome];
            }
            if (failure.empty()) {
                const std::string wrong = okey::InvariantChecker::CheckSettlement(report);
                if (!wrong.empty())
                    failure = "game " + std::to_string(report.game) + ", round " +
                              std::to_string(report.round) + ", turn " + std::to_string(report.turns) +
                              ": settlement: " + wrong;
            }
        };
        return true;
    };
    const int quarters = o.rotate || duplicate ? 4 : 1;
    // A duplicate run plays every game once per seat of the controller under test.
    const int gamesPlayed = duplicate ? 4 * o.games : o.games;
    // The quarter a game belongs to: games are shared out as evenly as the count allows.
    auto quarterOf = [&](int game) {
        return static_cast<int>((static_cast<long long>(game - 1) * quarters) / gamesPlayed);
    };
    if (!setUp(0)) {
        std::cerr << "okey101-tool: simulate: the game scene did not build\n";
        return 1;
    }

    RoundTimes times;
    // CPU time of this thread: the game's own work, not time spent blocked (the profile's fsync at
    // a game's end) or preempted by other processes. Read at the start and the end of each round
    // only; the checks between turns count with the round.
    auto cpuNow = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    double roundStart = cpuNow();
    std::int64_t roundFrames = 0;
    auto endRound = [&] {
        const double now = cpuNow();
        times.Add(roundFrames, now - roundStart);
        roundFrames = 0;
        roundStart = now;
    };
    auto tick = [&] {
        engine.Tick();
        ++roundFrames;
    };

    int totalRounds = 0;
    for (int game = 1; game <= gamesPlayed && failure.empty(); ++game) {
        if (game > 1 && quarterOf(game) != quarterOf(game - 1) && !setUp(quarterOf(game))) {
            failure = "the game scene did not build again for game " + std::to_string(game);
            break;
        }
        rounds = json::array();
        bool gameOver = false;
        std::int64_t framesThisRound = 0;
        while (!gameOver && failure.empty()) {
            tick();
            ++framesThisRound;
            if (turnEnded) {
                turnEnded = false;
                const std::string wrong = okey::InvariantChecker::Check(*gm);
                if (!wrong.empty()) failure = wrong;
                if (failure.empty() && okey::HardAIController::RefusedMoves() > 0)
                    failure = "game " + std::to_string(game) + ", turn " + std::to_string(turnNumber) +
                              ": a hard player made a move the rules refuse";
            }
            if (!failure.empty()) break;
            if (roundSettled) {
                roundSettled = false;
                endRound();
                ++totalRounds;
                framesThisRound = 0;
                if (gm->Context().RoundCount() >= gm->Context().TotalRoundCount()) {
                    gameOver = true;
                } else if (!Press(gm->scoreboard->continueButton)) {
                    failure = "round " + std::to_string(gm->Context().RoundCount()) +
                              " ended but Continue is not offered";
                }
            } else if (framesThisRound > kMaxFramesPerRound) {
                failure = "game " + std::to_string(game) + ", round " +
                          std::to_string(gm->Context().RoundCount()) + ", turn " +
                          std::to_string(turnNumber) + ": the round has not ended after " +
                          std::to_string(kMaxFramesPerRound) + " frames";
            }
        }
        if (!failure.empty()) break;

        json line;
        line["game"] = duplicate ? (game - 1) % o.games + 1 : game;
        line["type"] = o.type == okey::GameType::Folding ? "Folding" : "Normal";
        line["rounds"] = rounds;
        const auto& totals = gm->Context().PlayerGameScores();
        line["totals"] = json(std::vector<int>(totals.begin(), totals.end()));
        okey::PlayerControllerBase* lead = gm->Context().GetLeadPlayer();
        line["winner"] = gm->SeatIndexOf(lead);
        if (const int w = gm->SeatIndexOf(lead); w >= 0 && w < 4) {
            ++wins[static_cast<size_t>(w)];
            ++playerWins[playerAt[static_cast<size_t>(w)]];
        }
        for (size_t i = 0; i < 4; ++i) {
            totalSum[i] += totals[i];
            playerTotalSum[playerAt[i]] += totals[i];
        }
        if (o.rotate) line["seatsPlayedBy"] = json(std::vector<size_t>(playerAt.begin(), playerAt.end()));
        if (duplicate) {
            line["testSeat"] = testSeat;
            const int w = gm->SeatIndexOf(lead);
            if (w == testSeat)
                dup.winsByGame[static_cast<size_t>((game - 1) % o.games)] += 1.0;
            else if (w >= 0 && w < 4)
                ++dup.winsOfSeatAfter[static_cast<size_t>((w - testSeat + 4) % 4 - 1)];
            for (int i = 0; i < 4; ++i) {
                auto& k = dupKinds[i == testSeat ? o.duplicate : o.ai[static_cast<size_t>(i)]];
                ++k[0];
                if (w == i) ++k[1];
            }
        }
        std::cout << line.dump() << "\n";
        std::cout.flush();

        if (game < gamesPlayed && quarterOf(game + 1) == quarterOf(game) &&
            !Press(gm->scoreboard->newGameButton))
            failure = "Play again is not offered after game " + std::to_string(game);
    }

    if (!failure.empty()) {
        std::cerr << "okey101-tool: simulate: invariant broken at " << failure << "\n";
        engine.Shutdown();
        return 1;
    }

    json summary;
    summary["games"] = gamesPlayed;
    summary["rounds"] = totalRounds;
    endRound();  // frames after the last settlement, if any
    summary["frames"] = times.Frames();
    summary["seconds"] = times.Seconds();
    summary["framesPerSecond"] =
        times.Seconds() > 0 ? static_cast<double>(times.Frames()) / times.Seconds() : 0.0;
    // The round with the most CPU time per frame (round 0 holds the scene's first frame).
    summary["slowestRoundMsPerFrame"] = times.SlowestMsPerFrame();
    summary["slowestRoundIndex"] = times.SlowestIndex();
    auto results = [&](const std::string& ai, int w, long long sum,
                       const std::map<std::string, int>& byType) {
        json seat;
        seat["ai"] = ai;
        seat["wins"] = w;
        seat["averageTotal"] = static_cast<double>(sum) / gamesPlayed;
        json types = json::object();
        int finished = 0;
        for (const auto& [type, count] : byType) {
            types[type] = count;
            finished += count;
        }
        seat["finished"] = finished;
        seat["finishes"] = types;
        return seat;
    };
    json seatsJson = json::array();
    for (size_t i = 0; i < 4; ++i)
        seatsJson.push_back(
            results(o.rotate ? std::string("rotated") : o.ai[i], wins[i], totalSum[i], finishes[i]));
    summary["seats"] = seatsJson;
    if (o.rotate) {
        json players = json::array();
        for (size_t p = 0; p < 4; ++p)
            players.push_back(results(o.ai[p], playerWins[p], playerTotalSum[p], playerFinishes[p]));
        summary["players"] = players;
    }
    // Each kind over every seat it played: wins and finished rounds per seat and game (a kind that
    // plays as well as the others wins 0.25 of its seat-games).
    json kinds = json::object();
    for (const std::string kind : {"normal", "hard"}) {
        if (duplicate) break;
        int seatGames = 0;
        int w = 0;
        int finished = 0;
        for (size_t p = 0; p < 4; ++p) {
            if (o.ai[p] != kind) continue;
            seatGames += o.games;
            w += playerWins[p];
            for (const auto& entry : playerFinishes[p]) finished += entry.second;
        }
        if (seatGames == 0) continue;
        json k;
        k["seatGames"] = seatGames;
        k["wins"] = w;
        k["winsPerSeatGame"] = static_cast<double>(w) / seatGames;
        k["finished"] = finished;
        k["finishedPerSeatGame"] = static_cast<double>(finished) / seatGames;
        kinds[kind] = k;
    }
    if (duplicate) {
        // The finished rounds of each kind, counted from the seats' finishes by the kind at them.
        for (const auto& [kind, counts] : dupKinds) {
            json k;
            k["seatGames"] = counts[0];
            k["wins"] = counts[1];
            k["winsPerSeatGame"] = static_cast<double>(counts[1]) / static_cast<double>(counts[0]);
            k["finished"] = counts[2];
            kinds[kind] = k;
        }
    }
    summary["kinds"] = kinds;
    if (duplicate) {
        json d;
        d["controller"] = o.duplicate;
        d["others"] = json(std::vector<std::string>(o.ai.begin(), o.ai.end()));
        d["dealSets"] = dup.marginSum.size();
        std::vector<double> margins;
        for (const auto& entry : dup.marginSum) margins.push_back(entry.second / 4.0);
        d["margin"] = MeanWithInterval(margins);
        std::vector<double> gameWins;
        for (const double w : dup.winsByGame) gameWins.push_back(w / 4.0);
        d["winsPerSeatGame"] = MeanWithInterval(gameWins);
        const double roundsPlayed = std::max(1, dup.rounds);
        d["rounds"] = dup.rounds;
        d["openingRate"] = dup.opened / roundsPlayed;
        d["finishRate"] = dup.finished / roundsPlayed;
        d["specialFinishRate"] = dup.special / roundsPlayed;
        json types = json::object();
        for (const auto& [type, count] : dup.finishes) types[type] = count;
        d["finishes"] = types;
        json points;
        const char* outcomes[] = {"finished", "openedNotFinished", "notOpened"};
        for (size_t i = 0; i < 3; ++i) {
            json p;
            p["rounds"] = dup.outcomeCount[i];
            p["averageScore"] =
                dup.outcomeCount[i] > 0 ? static_cast<double>(dup.pointsSum[i]) / dup.outcomeCount[i] : 0.0;
            points[outcomes[i]] = p;
        }
        d["pointsByOutcome"] = points;
        json after = json::array();
        for (const int w : dup.winsOfSeatAfter) after.push_back(static_cast<double>(w) / gamesPlayed);
        d["winsPerSeatGameOfSeatsAfter"] = after;
        summary["duplicate"] = d;
    }
    summary["help"] = o.help;
    summary["emptyStockRounds"] = emptyStock;
    const okey::DecisionTimes& decisions = okey::HardAIController::DecisionMicros();
    if (decisions.Count() > 0) {
        json d;
        d["count"] = decisions.Count();
        d["p50"] = decisions.Quantile(0.5);
        d["p99"] = decisions.Quantile(0.99);
        d["max"] = decisions.Max();
        summary["hardDecisionMicros"] = d;
    }
    const okey::DecisionTimes& searches = okey::HardAIController::SearchMicros();
    if (searches.Count() > 0) {
        json d;
        d["count"] = searches.Count();
        d["p50"] = searches.Quantile(0.5);
        d["p99"] = searches.Quantile(0.99);
        d["max"] = searches.Max();
        d["gaveUp"] = okey::HardAIController::SearchesGivenUp();
        d["changedChoice"] = okey::HardAIController::SearchesChanged();
        summary["hardSearchMicros"] = d;
    }
    json last;
    last["summary"] = summary;
    std::cout << last.dump() << "\n";
    engine.Shutdown();
    return 0;
}

const tool::Register registration{"simulate",
                                  "--seed N [--games G] [--rounds R] [--type Normal|Folding] [--ai "
                                  "A,B,C,D] [--rotate] [--no-help] [--duplicate normal|hard]",
                                  RunSimulate};

}  // namespace
