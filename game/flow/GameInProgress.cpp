/*
 * Keeps the game in progress on disk and brings it back. At turn boundaries Note has Capture turn
 * the live table into a GameDocument, writes it as text and hands that to a background writer;
 * between those points Poll saves a changed order of the user's rack. On the way back, Look reads
 * and judges the file, SetPending holds the document, ChooseControllers takes the seats' kinds
 * from it, and ResumePending settles the stake with Reconcile and rebuilds the table through
 * Restore, LayOut and ResumeMoment. The last text, the last document and the figures of the game's
 * start are shared by both directions. The order of the stake matters: its record is written
 * before the profile is saved, so a run cut short between the two can be settled at the next
 * resume.
 */
#include "game/flow/GameInProgress.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Threads.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SmallFile.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManager.h"
#include "game/config/DataContainer.h"
#include "game/economy/GoldFormatter.h"
#include "game/flow/ControllerRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/Scoreboard.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/PlayerCard.h"
#include "game/model/PutPile.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/Table.h"
#include "game/model/Tile.h"
#include "game/model/TilePile.h"
#include "game/model/TileSet.h"
#include "game/profile/ProfileOwner.h"
#include "game/profile/ProfileStore.h"

namespace okey {

namespace {

// A saved card status ("146 Serial") put into this run's language: the game may be resumed in
// another language than the one it was saved in. A text that does not start with the opening's
// number is kept as it is.
std::string CardStatusInThisLanguage(const std::string& saved, rules::OpenState opened) {
    // A seat that has not opened has no opening number to rebuild from, so its text stays as
    // saved.
    if (opened == rules::OpenState::NotOpen) return saved;
    // For "146 Serial" this is 3, the place of the space. "Serial" gives 0 and "146" alone gives
    // npos, and both are kept as they are, as is "146x", where no space follows the number.
    const size_t digits = saved.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos || saved[digits] != ' ') return saved;
    int value = 0;
    try {
        // The run of digits may be too long for an int; std::stoi then throws and the saved text
        // is kept.
        value = std::stoi(saved.substr(0, digits));
    } catch (const std::exception&) {
        return saved;
    }
    // Only the number survives from the saved text. The word after it is made anew from the seat's
    // opening kind, so the saved word may be in whatever language.
    return GameManager::OpeningStatus(value, opened == rules::OpenState::OpenByDoubles);
}

using nlohmann::json;
namespace fs = std::filesystem;

// The size of a whole stock. Capture compares the tiles it can place with this number, so a tile
// that is in no recorded place stops the save.
constexpr int kStockTiles = 106;

// --- The writer thread ---

class Writer {
  public:
    // Finishes what was handed over before it ends: Run looks for a job before it looks at stop_,
    // so a job still waiting is carried out and only then does the thread return. The thread
    // starts with the first job, hence the check that there is one to join.
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    // Returns without waiting for the disk in a build with threads. A later job may take this
    // one's place before it starts.
    void Write(std::string path, std::string text) { Hand({std::move(path), std::move(text), false}); }
    // Writes and waits for the write; whether it reached the device.
    bool WriteNow(std::string path, std::string text) {
        Hand({std::move(path), std::move(text), false});
        std::unique_lock lock(mutex_);
        // Both conditions are needed: job_ is empty as soon as the thread picks the job up, while
        // busy_ stays true until the file work is over. The answer belongs to the last write, so
        // it is this call's own only as long as no other thread hands over a job in between.
        idle_.wait(lock, [&] { return !job_ && !busy_; });
        return lastWriteOk_;
    }
    // Goes through the same single slot as the writes, which keeps the order: a waiting write is
    // replaced by the removal and a running one ends first, so an older save cannot bring the file
    // back afterwards.
    void Remove(std::string path) { Hand({std::move(path), {}, true}); }

    void Flush() {
        // Returns once nothing waits and nothing runs. It does not tell whether the last write
        // succeeded.
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return !job_ && !busy_; });
    }

    GameInProgress::Figures Figures() {
        std::lock_guard lock(mutex_);
        return figures_;
    }
    void NoteCapture(std::int64_t micros) {
        // Called from the game's side while the writer thread updates its own figures, so both
        // take the same lock.
        std::lock_guard lock(mutex_);
        ++figures_.saves;
        figures_.lastCaptureMicros = micros;
        figures_.maxCaptureMicros = std::max(figures_.maxCaptureMicros, micros);
    }

  private:
    // One piece of file work: text to be written to path, or, with remove set, the file at path to
    // be deleted, in which case text is not used.
    struct Job {
        std::string path;
        std::string text;
        bool remove = false;
    };

    // Puts a job in the one-place slot and wakes the thread, or does the work on the spot in a
    // build without threads. There busy_ and job_ are never set, so WriteNow and Flush find their
    // wait already satisfied.
    void Hand(Job job) {
        if constexpr (!engine::kThreadsAvailable) {
            // One thread: the write happens now, as the writer thread would do it.
            const auto start = std::chrono::steady_clock::now();
            const bool ok = Do(job);
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count();
            std::lock_guard lock(mutex_);
            // A removal leaves the write result and the write times alone, here as in Run.
            if (!job.remove) {
                lastWriteOk_ = ok;  // what WriteNow answers
                figures_.lastWriteMicros = micros;
                figures_.maxWriteMicros = std::max<std::int64_t>(figures_.maxWriteMicros, micros);
            }
            return;
        }
        {
            std::lock_guard lock(mutex_);
            // Only the newest state matters: a job not yet started is replaced.
            job_ = std::move(job);
            // Started under the lock and after job_ is set, so the new thread cannot read the slot
            // until this block ends and then finds the job waiting.
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }

    // The thread's loop. It holds the lock while it looks at or changes the shared fields and
    // gives it up only to wait and to work on the file.
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || job_.has_value(); });
            // The job is looked at before stop_, so a stop request does not drop a save that was
            // already handed over.
            if (!job_) {
                if (stop_) return;
                continue;
            }
            Job job = std::move(*job_);
            job_.reset();
            // Set under the same lock that empties job_. Otherwise a waiter could see no job and
            // no work in the moment between the two and take the save for finished.
            busy_ = true;
            lock.unlock();
            const auto start = std::chrono::steady_clock::now();
            // Done without the lock, so the game can hand over a newer state during a slow write
            // and does not stall on it.
            const bool ok = Do(job);
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count();
            lock.lock();
            busy_ = false;
            if (!job.remove) {
                lastWriteOk_ = ok;
                figures_.lastWriteMicros = micros;
                figures_.maxWriteMicros = std::max<std::int64_t>(figures_.maxWriteMicros, micros);
            }
            // Waiters check their condition again on waking: if a newer job came in during the
            // write, they go on waiting for that one too.
            idle_.notify_all();
        }
    }

    // Carries out one job and answers whether it worked. No std::exception from a write leaves
    // here: on the writer thread an uncaught one would end the whole program.
    bool Do(const Job& job) {
        if (job.remove) {
            std::error_code ec;
            // A file that is already gone is not an error: remove then returns false with ec
            // clear, nothing is logged and the job counts as done.
            if (fs::remove(job.path, ec))
                engine::Log::Info("the saved game is removed");
            else if (ec)
                engine::Log::Warn("cannot remove {}: {}", job.path, ec.message());
            return !ec;
        }
        try {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(job.text.data());
            // A failure is reported by an exception, so reaching the next line means that the text
            // was written.
            ProfileStore::WriteAtomically(job.path, {bytes, job.text.size()});
            if (failures_.Recovered()) engine::Log::Info("the game in progress is saved again");
            return true;
        } catch (const std::exception& e) {
            // It is saved at every turn: the same failure is logged once, then now and then.
            if (const auto line =
                    failures_.LineFor(ProfileStore::WithoutTemporaryName(e.what()),
                                      std::string("the game in progress could not be saved: ") + e.what()))
                engine::Log::Warn("{}", *line);
            return false;
        }
    }

    // Guards lastWriteOk_, job_, busy_, stop_, figures_ and the start of thread_. failures_ is
    // used outside it, by whichever thread carries out the jobs.
    std::mutex mutex_;
    bool lastWriteOk_ = false;
    std::condition_variable wake_, idle_;
    // The single waiting job. There is no queue, since a newer state makes an older one worthless.
    std::optional<Job> job_;
    bool busy_ = false;
    bool stop_ = false;
    GameInProgress::Figures figures_;
    engine::Log::RepeatedFailure failures_;  // the writer thread's
    std::thread thread_;
};

// Made at first use and destroyed when the program exits normally, at which point the destructor
// completes a waiting job and joins the thread.
Writer& TheWriter() {
    static Writer writer;
    return writer;
}

// What the game stood on when it began (set when the stake is taken, or by a resume).
struct GameStart {
    int gamePlayed = 0;
    std::int64_t goldAfterStake = 0;
    std::optional<std::int64_t> goldBeforeStake;
};
// Set by StakeTaken for a new game and by Restore for a resumed one. Capture copies it into each
// document, so the stake's record stays the same through the whole game, whatever the profile's
// gold does meanwhile.
GameStart gameStart;
// The text last handed to the writer, so an unchanged game is not written again, and its document.
std::string lastWritten;
// Poll compares the user's rack with this document and changes that rack in place, so it is the
// state last noted plus later rearrangements.
std::optional<GameDocument> lastDocument;

// Current time in UTC as eight digits, a hyphen and six digits: 15 characters and the closing
// zero, well within the buffer. It holds no character that is awkward in a file name.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// Turns a picture into its place in the list of its sex, which a file can keep. The answer is -1
// without a catalogue, without a picture, or for a picture that is not in that list.
int AvatarIndexOf(const Avatars* catalogue, bool female, SpriteHandle handle) {
    if (!catalogue || !HasSprite(handle)) return -1;
    const auto& list = female ? catalogue->BotFemaleAvatars : catalogue->BotMaleAvatars;
    const auto it = std::find(list.begin(), list.end(), handle);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The way back from AvatarIndexOf. An index outside the list, as when the catalogue has become
// shorter since the save, gives an empty handle and no failure.
SpriteHandle AvatarAt(const Avatars* catalogue, bool female, int index) {
    if (!catalogue || index < 0) return SpriteHandle{};
    const auto& list = female ? catalogue->BotFemaleAvatars : catalogue->BotMaleAvatars;
    return index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : SpriteHandle{};
}

}  // namespace

// --- Capture and restore ---

void GameInProgress::SetRecording(bool on) {
    // Switching either way forgets the last save and clears halted, the open stake and the mark of
    // a file left in place. A document already waiting in pending and an untaken notice are not
    // touched.
    recording = on;
    lastWritten.clear();
    lastDocument.reset();
    halted = false;
    stakeToRecord = false;
    leftInPlace.clear();
    if (!on) return;
    // Temporary files of saves that a crash stopped half-way; the file itself is never damaged.
    std::error_code ec;
    const std::string prefix = std::string(FileName) + ".tmp-";
    // With ec given, a folder that cannot be opened yields no entries. The search for the prefix
    // starts and ends at position 0, so only names beginning with it match; the saved game itself
    // and files moved aside do not.
    for (const auto& entry : fs::directory_iterator(engine::Platform::PersistentDataPath(), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry.path(), ec);
}

std::string GameInProgress::FilePath() {
    return (fs::path(engine::Platform::PersistentDataPath()) / FileName).string();
}

// Reads the game into a document without changing it, or gives the reason it cannot. It refuses
// while a tile is between two places, because such a state could not be laid out again; the caller
// simply tries at the next turn.
std::optional<GameDocument> GameInProgress::Capture(const GameManager& gm, GameMoment moment,
                                                    std::string* why) {
    auto refuse = [&](const char* reason) -> std::optional<GameDocument> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (!gm.tilePile || !gm.table || gm.playerControllers.size() != 4)
        return refuse("the table is not built");
    for (const Seat* seat : gm.seats)
        if (!seat || !seat->Board() || !seat->DropPile()) return refuse("a seat is not built");
    if (gm.tilePile->Locked()) return refuse("a tile is on its way back to the stock");
    if (gm.putPile && !gm.putPile->TilesToPut().empty()) return refuse("a tile is on its way to the table");

    GameDocument d;
    d.appVersion = appVersion;
    d.moment = moment;
    d.round = RoundOf(gm, moment);
    // Counts the tiles in the places that the round records. A tile held by a player is in none of
    // them, so the count is 105 instead of 106 and there is no save.
    if (d.round.state.TileCount() != kStockTiles) return refuse("a tile is in the hand");
    // The first Drawn() entries of the stock order are the drawn tiles. With 86 drawn, entries 0
    // to 85 go here and the other 20 are in the round's stock, so the two together give the full
    // order.
    const std::vector<int>& order = gm.roundStore.round.StockOrder();
    for (int i = 0; i < gm.roundStore.round.Drawn(); ++i)
        d.drawnOrder.push_back(rules::LiveRound::Face(order[static_cast<size_t>(i)]));

    const DataContainer* data = DataContainer::Instance();
    d.room = data ? data->RoomIndex : 0;
    d.minBet = data ? data->CurrentMinBet : 0;
    d.bet = gm.betValue;
    d.goldOnTable = gm.goldOnTable;
    d.pot = gm.potShare;
    d.potBroken = gm.isPotBroken;
    d.potBrokenByUser = gm.potBrokenByUser;
    d.totalRounds = gm.tally.totalRounds;
    d.roundNumber = gm.tally.round;
    d.startingPlayer = gm.startingPlayerIndex;
    d.gameStartingPlayer = gm.gameStartingPlayerIndex;
    d.doShowAd = gm._doShowAd;
    d.doGiveExtraJoker = gm._doGiveExtraJoker;
    d.gameScores = gm.tally.gameScores;
    d.roundHistory = gm.roundHistory;
    d.turnsInRound = gm.turnsInRound;
    d.gamesStarted = gm.gamesStarted;
    // Taken from the game's start and not from the profile as it is now: a resume needs the
    // figures from when the stake was taken.
    d.gamePlayedAtStart = gameStart.gamePlayed;
    d.goldAfterStake = gameStart.goldAfterStake;
    d.goldBeforeStake = gameStart.goldBeforeStake;
    for (size_t i = 0; i < 4; ++i)
        if (const PlayerCard* card = gm.seats[i]->PlayerCard()) d.cardStatus[i] = card->StatusString();
    if (moment == GameMoment::BetweenRounds && gm.scoreboard && gm.scoreboard->roundEnding)
        d.roundEnding = gm.scoreboard->roundEnding->text();
    d.controllers = gm.controllerTypes;
    if (data) {
        for (size_t i = 0; i < 3; ++i) {
            // An opponent that is not set keeps the defaults of SavedOpponent: no name, level 1
            // and picture -1.
            if (!data->BotInfos[i]) continue;
            const BotInfo& bot = *data->BotInfos[i];
            const bool female = bot.BotSex == BotInfo::Sex::Female;
            d.opponents[i] = {bot.BotName, bot.BotLevel, bot.BotTotalGold, female ? 1 : 0,
                              AvatarIndexOf(data->AvatarsSO, female, bot.BotAvatar)};
        }
    }
    // The positions of the three random streams go into the document so that a resumed game draws
    // the same numbers that this one would have drawn next.
    d.random = engine::Random::SaveState();
    d.cosmetic = engine::CosmeticRandom::SaveState();
    d.salts = engine::SaltRandom::SaveState();
    d.seal = gm.roundSeal;
    return d;
}

// Adds what the tile store and the tile components do not hold: the openings and the turn's state
// from the controllers, and the scores from the tally. Both ways of reading the round use it, so
// they cannot differ in these. currentPlayerIndex has to name one of the four seats.
void GameInProgress::FillSeatsAndTurn(const GameManager& gm, rules::RoundState& r) {
    for (size_t s = 0; s < 4; ++s) {
        r.seats[s].opened = gm.playerControllers[s]->RoundState();
        r.seats[s].score = gm.tally.roundScores[s];
    }
    r.turn = gm.currentPlayerIndex;
    r.turnState = gm.playerControllers[static_cast<size_t>(gm.currentPlayerIndex)]->TurnState();
}

// Reads the round from the live store. Racks and piles have their own indexes there, so each
// seat's board and drop pile first say which ones are theirs. This is the form that goes into the
// saved document.
rules::RoundState GameInProgress::RoundFromStore(const GameManager& gm) {
    std::array<int, rules::kSeats> racks{}, piles{};
    for (size_t s = 0; s < 4; ++s) {
        racks[s] = gm.seats[s]->Board()->RackIndex();
        piles[s] = gm.seats[s]->DropPile()->PileIndex();
    }
    rules::RoundState r = gm.roundStore.round.Project(racks, piles);
    // The table's sets as the table lists them, column by column, each column top to bottom.
    std::stable_sort(r.table.begin(), r.table.end(), [](const rules::LaidSet& a, const rules::LaidSet& b) {
        // A set at row 2 of column 0 comes before one at row 0 of column 1. This is the order in
        // which RoundFromComponents walks the table, so the two lists line up.
        return a.column != b.column ? a.column < b.column : a.row < b.row;
    });
    FillSeatsAndTurn(gm, r);
    return r;
}

// Reads the same state as RoundFromStore, but from the tiles that the scene's components hold.
// Needs the stock, the table and every seat's board and drop pile to be built.
rules::RoundState GameInProgress::RoundFromComponents(const GameManager& gm) {
    rules::RoundState r;
    if (gm.indicator) r.indicator = gm.indicator->Face();
    const std::vector<Tile*>& all = gm.tilePile->Tiles();
    // The undrawn tiles run from Index() to the end of the list and are taken back to front. With
    // 106 tiles and Index() at 86 that is positions 105 down to 86, which is 20 tiles.
    for (int i = static_cast<int>(all.size()) - 1; i >= gm.tilePile->Index(); --i)
        r.stock.push_back(all[static_cast<size_t>(i)]->Face());
    for (size_t s = 0; s < 4; ++s) {
        rules::SeatState& seat = r.seats[s];
        const Board& board = *gm.seats[s]->Board();
        // Empty slots are kept as empty entries, so the gaps a player left between tiles are part
        // of the state.
        for (size_t row = 0; row < 2 && row < board.Tiles().size(); ++row)
            for (const Tile* t : board.Tiles()[row])
                seat.rack.rows[row].push_back(t ? std::optional(t->Face()) : std::nullopt);
        for (const Tile* t : gm.seats[s]->DropPile()->Tiles()) seat.discards.push_back(t->Face());
    }
    const Table& table = *gm.table;
    for (int c = 0; c < table.ColumnCount(); ++c) {
        for (int v = 0; v < table.numberOfRows; ++v) {
            const Table::Row& row = table.GetRow(v, c);
            if (!row.Set || row.Type == Table::Row::EType::Empty) continue;
            rules::LaidSet laid;
            // The cast relies on the component's set types and the rules' set types having the
            // same numbers. LayOut casts the other way, so a change to one enum has to be made in
            // both.
            laid.type = static_cast<rules::SetType>(row.Set->Type());
            for (const Tile* t : row.Set->Tiles()) laid.tiles.push_back(t->Face());
            laid.row = v;
            laid.column = c;
            r.table.push_back(std::move(laid));
        }
    }
    FillSeatsAndTurn(gm, r);
    return r;
}

// Wraps the state from the store in a full rules value. The game configuration has to be loaded,
// as one of the penalties is read from it, and the table's measures are taken from the built
// table.
rules::Round GameInProgress::RoundOf(const GameManager& gm, GameMoment moment) {
    rules::RoundRules rules;
    rules.folding = gm.gameType == GameType::Folding;
    rules.okeyOnRackPoints = ConfigManager::GameConfig->PenaltyForHavingAnOkeyOnBoardOnRoundEnd;
    rules.table = {gm.table->numberOfRows, gm.table->numberOfSerialColumns, gm.table->numberOfDoubleColumns};
    // Marks seat 0 when the computer plays for the user.
    if (gm.userSeatPlayedByComputer) rules.seats[0] = rules::SeatKind::Computer;
    rules::Round round = rules::RoundFromState(RoundFromStore(gm), rules);
    // The thresholds and penalties are put in before the settling below, since SettleNow is given
    // this round to work from.
    round.minValueToOpenSerial = gm.tally.minValueToOpenSerial;
    round.minNumberToOpenDouble = gm.tally.minNumberToOpenDouble;
    round.penalties = gm.roundPenalties;
    // Only a finished round has an ending. Its settlement is worked out again from who finished
    // and how, so settledFinish and settledFinisher must still be those of this round.
    if (moment == GameMoment::BetweenRounds) {
        round.ending.over = true;
        round.ending.finish = gm.settledFinish;
        round.ending.finisher = gm.settledFinisher;
        round.ending.settled = rules::SettleNow(round, gm.settledFinisher, gm.settledFinish);
    }
    return round;
}

namespace {

// Whether the built table can hold the round: racks as long, every set in a place of this table.
std::string MisfitOnTable(const GameManager& gm, const rules::RoundState& r) {
    for (size_t s = 0; s < 4; ++s)
        if (static_cast<int>(r.seats[s].rack.rows[0].size()) > gm.seats[s]->Board()->MaxSlotsInRow())
            return "a rack row longer than the rack";
    std::vector<std::pair<int, int>> places;
    for (const rules::LaidSet& set : r.table) {
        if (set.tiles.empty()) return "an empty set on the table";
        // Neither row nor column is known, so there is no place to check; LayOut lets the table
        // find one. A set with only one of the two missing fails the next test.
        if (set.row < 0 && set.column < 0) continue;
        if (set.row < 0 || set.column < 0 || set.row >= gm.table->numberOfRows ||
            set.column >= gm.table->ColumnCount())
            return "a set outside the table";
        const bool pair = set.type == rules::SetType::Double;
        // Doubles belong in the columns from numberOfSerialColumns on, other sets in those before
        // it. With 4 serial columns, a double in column 3 is refused and so is a serial in column
        // 4.
        if (pair != (set.column >= gm.table->numberOfSerialColumns))
            return "a set in a column of the other kind";
        if (std::find(places.begin(), places.end(), std::pair(set.row, set.column)) != places.end())
            return "two sets in one place";
        places.emplace_back(set.row, set.column);
    }
    return {};
}

}  // namespace

// Has to run before the table makes its controllers, and before ResumePending, which empties
// pending. It only reads the document and leaves it waiting.
void GameInProgress::ChooseControllers(GameManager& gm) {
    if (!pending) return;
    // The user's seat is played as this run says (by the user, or by the computer with --autoplay).
    for (size_t s = 1; s < 4; ++s) {
        const std::string& kind = pending->controllers[s];
        if (kind.empty()) continue;  // not kept (an older file): this run's settings choose
        // An unregistered kind is not a reason to lose the game: the seat keeps the kind already
        // chosen for this run.
        if (!ControllerRegistry::Has(kind)) {
            engine::Log::Warn(
                "the saved game's seat {} was played by an unknown kind ({}); the table's own plays it", s,
                kind);
            continue;
        }
        gm.seatControllerTypes[s] = kind;
    }
}

// Lays a document out on a table that is already built. The checks up to the reset of the stock
// come before the game's own numbers are changed; a refusal by LayOut comes after. Then follow the
// random streams, the seal and the moment to go on from, in that order.
bool GameInProgress::Restore(GameManager& gm, const GameDocument& d, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        engine::Log::Error("the saved game cannot be laid out: {}", reason);
        return false;
    };
    if (!gm.tilePile || !gm.table || gm.playerControllers.size() != 4)
        return refuse("the table is not built");
    for (const Seat* seat : gm.seats)
        if (!seat || !seat->Board() || !seat->DropPile()) return refuse("a seat is not built");
    const rules::Round& round = d.round;
    const rules::RoundState& r = round.state;
    if (const std::string misfit = MisfitOnTable(gm, r); !misfit.empty()) return refuse(misfit);
    // Saves are made between turns, so the memory of a turn must be blank. Anything else describes
    // a state that ResumeMoment has no way to continue.
    if (round.turn != rules::TurnMemory{}) return refuse("a turn half played");

    // The stock in its saved order (the next shuffle starts from it), each face taken by one of
    // the tiles that bear it.
    const std::vector<rules::TileFace> stockOrder = d.StockOrder();
    if (!r.indicator || !r.putPile.empty() || stockOrder.size() != gm.tilePile->Tiles().size())
        return refuse("the tiles are not those of the stock");
    std::map<std::string, std::vector<Tile*>> byFace;
    for (Tile* t : gm.tilePile->Tiles()) byFace[rules::TileCode(t->Face())].push_back(t);
    std::vector<Tile*> order;
    for (const rules::TileFace& face : stockOrder) {
        std::vector<Tile*>& list = byFace[rules::TileCode(face)];
        // The two lists are known to be equally long here, so if no face runs out, every tile has
        // been used exactly once and the order is complete.
        if (list.empty()) return refuse("the tiles are not those of the stock");
        order.push_back(list.back());
        list.pop_back();
    }
    // LayOut draws from the stock, so the saved order must be in place before it runs.
    if (!gm.tilePile->PileResetInOrder(order)) return refuse("the tiles are not those of the stock");
    // The menu's state, as Play had left it.
    if (DataContainer* data = DataContainer::Instance()) {
        data->RoomIndex = d.room;
        data->CurrentMinBet = d.minBet;
        data->CurrentBet = static_cast<int>(d.bet);
        for (size_t i = 0; i < 3; ++i) {
            const SavedOpponent& o = d.opponents[i];
            BotInfo bot;
            bot.BotName = o.name;
            bot.BotLevel = o.level;
            bot.BotTotalGold = o.gold;
            // 1 stands for female, as Capture writes it; other values read as male.
            bot.BotSex = o.sex == 1 ? BotInfo::Sex::Female : BotInfo::Sex::Male;
            bot.BotAvatar = AvatarAt(data->AvatarsSO, o.sex == 1, o.avatar);
            data->BotInfos[i] = bot;
        }
    }

    // The game around the round, and the round's own numbers.
    gm.gameType = round.rules.folding ? GameType::Folding : GameType::Normal;
    gm.betValue = d.bet;
    gm.goldOnTable = d.goldOnTable;
    gm.potShare = d.pot;
    gm.isPotBroken = d.potBroken;
    // The user can only have broken the pot if it was broken at all, so the two flags are kept
    // consistent.
    gm.potBrokenByUser = d.potBroken && d.potBrokenByUser;
    gm.tally.totalRounds = d.totalRounds;
    gm.tally.round = d.roundNumber;
    gm.tally.minValueToOpenSerial = round.minValueToOpenSerial;
    gm.tally.minNumberToOpenDouble = round.minNumberToOpenDouble;
    gm.tally.gameScores = d.gameScores;
    for (size_t s = 0; s < 4; ++s) gm.tally.roundScores[s] = r.seats[s].score;
    gm.roundPenalties = round.penalties;
    gm.roundHistory = d.roundHistory;
    gm.turnsInRound = d.turnsInRound;
    gm.gamesStarted = d.gamesStarted;
    gm.startingPlayerIndex = d.startingPlayer;
    gm.gameStartingPlayerIndex = d.gameStartingPlayer;
    gm.currentPlayerIndex = r.turn;
    gm._doShowAd = d.doShowAd;
    gm._doGiveExtraJoker = d.doGiveExtraJoker;
    // Keeps a next turn from being due while the table is being rebuilt. ResumeMoment sets it
    // again if the game was saved between two turns.
    gm._doBeginNextTurn = false;
    // Carries the stake's record over, so that the saves made after the resume hold the same
    // figures as the file did.
    gameStart = {d.gamePlayedAtStart, d.goldAfterStake, d.goldBeforeStake};
    gm.SetBetTexts();
    gm.UpdateIndicators();

    // Cards and the score table as the game had them.
    gm.FillPlayerCards();
    if (Scoreboard* board = gm.scoreboard) {
        board->ResetScoreboard();
        for (const auto& row : d.roundHistory) {
            board->AddRow();
            board->SetLastRowValues({row.begin(), row.end()});
        }
        std::array<int, 4> totals = d.gameScores;
        // During a round the game totals already include the round's running score, which belongs
        // in the new row and not yet in the totals line. A seat with 250 in all and 40 from this
        // round shows 210. Between rounds the settled round is part of the history and nothing is
        // taken off.
        if (d.moment != GameMoment::BetweenRounds) {
            board->AddRow();
            for (size_t s = 0; s < 4; ++s) totals[s] -= r.seats[s].score;
        }
        if (!d.roundHistory.empty()) board->SetTotalScoreValues({totals.begin(), totals.end()});
        // The running row shows points only for seats that have drawn a penalty in this round.
        if (d.moment != GameMoment::BetweenRounds)
            for (int s = 0; s < 4; ++s)
                if (round.penalties[static_cast<size_t>(s)] > 0)
                    board->SetPoints(s, r.seats[static_cast<size_t>(s)].score,
                                     d.gameScores[static_cast<size_t>(s)]);
    }

    // The first tile of the stock order is the indicator, so it is passed on as such.
    if (!LayOut(gm, d, order.front())) return refuse("a set does not fit its place on the table");

    // Restored after the layout, so whatever that may draw does not move the streams, and before
    // ResumeMoment, so the first turn starts from the saved positions.
    engine::Random::RestoreState(d.random);
    engine::CosmeticRandom::RestoreState(d.cosmetic);
    engine::SaltRandom::RestoreState(d.salts);
    // The round's seal as it was shown, and its deal (what the racks were dealt, for the reveal).
    gm.roundSeal = d.seal;
    // The deal is not stored. It is worked out again from the seal's seed and options.
    gm.roundDeal = rules::DealRound(d.seal.seed, d.seal.options);
    gm.laidRacks = gm.roundDeal.racks;
    if (gm.dealSealText) {
        gm.dealSealText->SetText(GameManager::DealSealCaption(gm.roundSeal));
        gm.dealSealText->gameObject()->SetActive(true);
    }
    if (d.moment == GameMoment::BetweenRounds && gm.scoreboard)
        gm.scoreboard->SetDealReveal(GameManager::DealRevealText(gm.roundSeal));
    ResumeMoment(gm, d);

    // The document counts as already written, so a Note that produces the same text hands nothing
    // to the writer. Capture puts in this run's appVersion, so a save from another version of the
    // game does get written again.
    lastWritten = WriteGameDocument(d);
    lastDocument = d;
    engine::Log::Info("resumed the game in room {}: round {} of {}, seat {} {}", d.room, d.roundNumber,
                      d.totalRounds, r.turn,
                      d.moment == GameMoment::BetweenRounds ? "after the round" : "to play");
    return true;
}

// Empties the table and puts every drawn tile where the round has it. Expects the stock already
// reset to the saved order. Gives false if the table refuses a set, with the tiles placed so far
// left as they are.
bool GameInProgress::LayOut(GameManager& gm, const GameDocument& d, Tile* indicator) {
    const rules::RoundState& r = d.round.state;
    // The table, reset in the order a deal resets it, then laid out.
    gm.table->TableReset();
    for (Seat* seat : gm.seats) seat->SeatReset();
    SetManager::SetManagerReset();
    if (gm.putPile) gm.putPile->PutPileReset();
    // The drawn tiles, by face, go where the round has them: the indicator (always the first
    // drawn), every rack slot, every discard pile, every table set.
    std::map<std::string, std::vector<Tile*>> drawn;
    for (size_t i = 0; i < d.drawnOrder.size(); ++i) {
        // As many tiles are drawn as the game had drawn, which leaves the stock at the same point.
        // The indicator has to be drawn too, but it is skipped below because it is placed on its
        // own and must not be given to a rack.
        Tile* t = gm.tilePile->DrawTile();
        if (i == 0) continue;
        drawn[rules::TileCode(t->Face())].push_back(t);
    }
    auto next = [&](const rules::TileFace& face) {
        std::vector<Tile*>& list = drawn[rules::TileCode(face)];
        // Two tiles with one face are interchangeable, so the first will do. This relies on the
        // racks, discards and sets asking for exactly the drawn faces without the indicator, which
        // follows from the checks made when the document was read.
        Tile* t = list.front();
        list.erase(list.begin());
        return t;
    };
    gm.indicator = indicator;
    gm.PlaceIndicator();
    engine::SceneObject* setParent = SetManager::Instance() ? SetManager::Instance()->tileParent : nullptr;
    for (size_t s = 0; s < 4; ++s) {
        Board& board = *gm.seats[s]->Board();
        for (int row = 0; row < 2; ++row) {
            const auto& slots = r.seats[s].rack.rows[static_cast<size_t>(row)];
            // The slot number is passed on and empty slots are skipped, so the gaps in the rack
            // come back too.
            for (size_t k = 0; k < slots.size(); ++k)
                if (slots[k]) board.RegisterTileAt(next(*slots[k]), row, static_cast<int>(k), false);
        }
        for (const rules::TileFace& face : r.seats[s].discards) gm.seats[s]->DropPile()->AddTile(next(face));
    }
    for (const rules::LaidSet& laid : r.table) {
        engine::SceneObject& object = gm.gameObject()->scene()->Create("TileSet", setParent);
        TileSet& set = object.AddComponent<TileSet>(static_cast<TileSet::EType>(laid.type));
        for (size_t k = 0; k < laid.tiles.size(); ++k)
            set.RegisterTile(next(laid.tiles[k]), static_cast<int>(k));
        // A set with a recorded place goes back to exactly that place. One without is opened as if
        // newly laid, and the table chooses.
        const bool placed = laid.row >= 0 && laid.column >= 0
                                ? gm.table->RestoreSet(&set, laid.row, laid.column)
                                : gm.table->OpenSet(&set);
        if (!placed) return false;
    }
    for (Seat* seat : gm.seats) SetManager::UpdateSets(seat->Board()->SetManagerKey());
    // The tiles' fitting flags as the round had them: the table refreshes them at every change, so
    // only a table with sets on it has refreshed them (and so marked every okey as fitting); before
    // the first opening nothing fits, okeys included.
    if (!r.table.empty()) SetManager::UpdatePuttableTiles();
    for (size_t s = 0; s < 4; ++s) {
        // Every seat is put to waiting, whatever turn state was saved. ResumeMoment alone decides
        // who goes on, so no turn starts before the whole table is laid out.
        gm.playerControllers[s]->RestoreStates(r.seats[s].opened, PlayerControllerBase::ETurnState::Waiting);
        // The sets were detected above while the seat still read as not opened; an opened seat's
        // counter shows the penalty value of its tiles instead.
        Board& board = *gm.seats[s]->Board();
        board.SetScore(board.Score());
        if (PlayerCard* card = gm.seats[s]->PlayerCard(); card && !d.cardStatus[s].empty())
            card->SetStatusString(CardStatusInThisLanguage(d.cardStatus[s], r.seats[s].opened));
    }
    return true;
}

// Sets the game going again from the point where it was saved. Runs last, once the tiles, numbers
// and random streams are back, because the first case starts a turn directly.
void GameInProgress::ResumeMoment(GameManager& gm, const GameDocument& d) {
    switch (d.moment) {
        case GameMoment::FirstTurnPending:
            gm.isRoundInProgress = true;
            gm.playerControllers[static_cast<size_t>(d.CurrentPlayer())]->OnFirstTurnInRound();
            break;
        case GameMoment::TurnPending:
            gm.isRoundInProgress = true;
            // Only marks the next turn as due; unlike the case above, it does not call the
            // controller here.
            gm._doBeginNextTurn = true;
            break;
        case GameMoment::BetweenRounds: {
            gm.isRoundInProgress = false;
            gm.SwitchUserControlsOff();
            if (!gm.scoreboard) break;
            const rules::RoundEnding& end = d.round.ending;
            if (end.over) {
                // The round's line and each seat's breakdown are made again, in this run's
                // language, from how the round ended and the racks as they were left.
                gm.settledFinish = end.finish;
                // These two are needed beyond the display: RoundOf settles the round again from
                // them if the game is saved while the score table is still up.
                gm.settledFinisher = end.finisher;
                // A negative finisher means that nobody finished the round, and the line is then
                // made without a name.
                const PlayerControllerBase* finisher =
                    end.finisher >= 0 ? gm.playerControllers[static_cast<size_t>(end.finisher)] : nullptr;
                gm.scoreboard->SetRoundEnding(
                    GameManager::RoundEndingText(gm.CardName(finisher), finisher != nullptr, end.finish));
                gm.BreakDownRound(end.finish, end.finisher);
            } else {
                // Without a recorded ending there is nothing to rebuild from, so the saved line is
                // shown as it was and no breakdown is made.
                gm.scoreboard->SetRoundEnding(d.roundEnding);
            }
            gm.scoreboard->PopUp(Scoreboard::Type::EndOfRound);
            break;
        }
    }
}

// --- Hooks ---

void GameInProgress::StakeTaken(std::int64_t bet) {
    ProfileOwner* store = ProfileOwner::Inst();
    if (!store) return;
    const std::int64_t gold = store->PlayerData().CurrentGold;
    // Expects the bet to have left the profile's gold already. With 900 left after a bet of 100,
    // the record is 900 after and 1000 before.
    gameStart = {store->PlayerData().GamePlayed, gold, PlayerSaveData::SaneGoldSum(gold, bet)};
    // The profile is saved for the stake once the game's first saved game, its record, is written.
    stakeToRecord = recording;
}

// Saves the game at a turn boundary. The first save after a stake waits for the disk and then
// saves the profile; later ones are handed over and not waited for.
void GameInProgress::Note(GameManager& gm, GameMoment moment) {
    if (!recording || halted) return;
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    const auto document = Capture(gm, moment, &why);
    // Not an error: the file from an earlier turn, if there is one, stays valid and the next turn
    // tries again.
    if (!document) {
        engine::Log::Debug("game not saved at this turn: {}", why);
        return;
    }
    std::string text = WriteGameDocument(*document);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    lastDocument = document;
    if (!leftInPlace.empty()) return;  // an unreadable saved game is not saved over
    if (stakeToRecord) {
        // The record of the stake reaches the device before the profile: this waits for it. Until
        // one is written (the writer logs why not) every turn tries again, and the profile is not
        // saved for the stake.
        TheWriter().NoteCapture(micros);
        // On failure stakeToRecord stays set, which is what makes the next turn try again.
        if (!TheWriter().WriteNow(FilePath(), text)) return;
        lastWritten = text;
        stakeToRecord = false;
        // A hook that answers false stops all further saving at this point. The record is then on
        // the device while the profile has not been saved for the stake, which is the state
        // Reconcile can settle.
        if (stakeHook && !stakeHook(StakeStep::RecordWritten)) {
            halted = true;
            return;
        }
        // A failure here is not tried again in Note, as stakeToRecord is already cleared.
        // Reconcile finds the difference when the game is resumed.
        if (ProfileOwner* store = ProfileOwner::Inst(); store && !store->Save())
            engine::Log::Error(
                "the profile could not be saved after the stake; the saved game "
                "keeps the stake's record");
        if (stakeHook && !stakeHook(StakeStep::ProfileSaved)) halted = true;
        return;
    }
    if (text == lastWritten) return;
    engine::Log::Debug("game saved: round {} turn {} seat {}, {} draws, {} bytes", document->roundNumber,
                       document->turnsInRound, document->CurrentPlayer(), document->random.draws,
                       text.size());
    lastWritten = text;
    TheWriter().NoteCapture(micros);
    TheWriter().Write(FilePath(), std::move(text));
}

// Saves a new arrangement of the user's rack without waiting for the turn to end. It does not
// capture the game again, since that may be in the middle of a turn; it changes only the rack in
// the last document. The first save after a stake is left to Note.
void GameInProgress::Poll(GameManager& gm) {
    if (!recording || halted || stakeToRecord || !leftInPlace.empty() || !lastDocument ||
        gm.userSeatPlayedByComputer || !gm.seats[0] || !gm.seats[0]->Board())
        return;
    const Board& board = *gm.seats[0]->Board();
    rules::RackState& saved = lastDocument->round.state.seats[0].rack;
    if (board.Tiles().size() != 2 || board.Tiles()[0].size() != saved.rows[0].size()) return;
    bool same = true;
    // Counts each face up for the rack now and down for the saved one. Swapping two tiles brings
    // every count back to 0. A newly drawn tile leaves its face at 1, and the document then stays
    // as it was at the turn's boundary.
    std::map<std::string, int> faces;
    for (size_t row = 0; row < 2; ++row) {
        for (size_t k = 0; k < saved.rows[row].size(); ++k) {
            const Tile* t = board.Tiles()[row][k];
            const std::optional<rules::TileFace> now = t ? std::optional(t->Face()) : std::nullopt;
            if (now != saved.rows[row][k]) same = false;
            if (now) ++faces[rules::TileCode(*now)];
            if (saved.rows[row][k]) --faces[rules::TileCode(*saved.rows[row][k])];
        }
    }
    if (same) return;
    for (const auto& [code, n] : faces)
        if (n != 0) return;  // other tiles than at the save: not a rearrangement
    for (size_t row = 0; row < 2; ++row)
        for (size_t k = 0; k < saved.rows[row].size(); ++k) {
            const Tile* t = board.Tiles()[row][k];
            saved.rows[row][k] = t ? std::optional(t->Face()) : std::nullopt;
        }
    lastWritten = WriteGameDocument(*lastDocument);
    TheWriter().Write(FilePath(), lastWritten);
}

void GameInProgress::GameOver(GameManager& gm, bool saved) {
    std::string totals;
    for (int v : gm.tally.gameScores) totals += (totals.empty() ? "" : " ") + std::to_string(v);
    const ProfileOwner* store = ProfileOwner::Inst();
    engine::Log::Info("game over: totals {}; gold {}", totals,
                      store ? store->PlayerData().CurrentGold : std::int64_t{0});
    if (!recording || halted) return;
    // The file goes only when the result is saved. Until then it is the one record of the game on
    // the device, so it has to outlive a failed save of the profile.
    if (saved) {
        Discard();
    } else {
        engine::Log::Warn("the saved game stays until the result reaches the device");
    }
}

// Forgets the game in memory first, so that Poll has nothing left to write, and then removes the
// file.
void GameInProgress::Discard() {
    if (!recording || halted) return;
    lastWritten.clear();
    lastDocument.reset();
    stakeToRecord = false;
    if (!leftInPlace.empty()) return;  // not this run's game: it stays
    TheWriter().Remove(FilePath());
}

// Finds out whether the profile still lacks the stake, and takes it if so. With a bet of 100
// recorded as 1000 before and 900 after, gold of 900 means it was kept, 1000 means it is taken
// now, and 950 is left alone. A different count of finished games means that the profile has moved
// past this game.
GameInProgress::StakeCheck GameInProgress::Reconcile(const GameDocument& d) {
    ProfileOwner* store = ProfileOwner::Inst();
    if (!store) return StakeCheck::Unknown;
    PlayerSaveData& profile = store->PlayerData();
    if (profile.GamePlayed != d.gamePlayedAtStart) return StakeCheck::NotThisGame;
    const std::int64_t before =
        d.goldBeforeStake.value_or(PlayerSaveData::SaneGoldSum(d.goldAfterStake, d.bet));
    if (before - d.goldAfterStake != d.bet) {
        engine::Log::Warn(
            "the saved game's record of the stake does not add up (gold {} before, {} after, "
            "bet {}); the profile is left as it is",
            before, d.goldAfterStake, d.bet);
        return StakeCheck::Unknown;
    }
    // Tested before the comparison with the earlier gold. With a bet of 0 both figures are equal,
    // and this order answers that the stake was kept without a needless save and notice.
    if (profile.CurrentGold == d.goldAfterStake) return StakeCheck::Kept;
    if (profile.CurrentGold != before) {
        // Gold changed otherwise since (a gift, a cloud copy): nothing says whether the stake is in.
        engine::Log::Info(
            "the profile's gold {} is neither {} from before nor {} from after the saved "
            "game's stake; left as it is",
            profile.CurrentGold, before, d.goldAfterStake);
        return StakeCheck::Unknown;
    }
    // From here on the gold equals the figure after the stake, so a second call finds it kept and
    // does not take it twice.
    profile.CurrentGold = d.goldAfterStake;
    engine::Log::Warn("the stake of the saved game ({}) had not reached the profile; taken now", d.bet);
    if (!store->Save()) engine::Log::Error("the profile could not be saved after taking the stake");
    store->AddNotice({ProfileNoticeKey::StakeTaken, GoldFormatter::FormatGold(d.bet)});
    return StakeCheck::Taken;
}

// The reverse of Reconcile, for a game that cannot go on. It acts only if the gold is exactly the
// figure after the stake, so ResumePending calls Reconcile first: gold of 1000 that lacked a stake
// of 100 goes to 900 there and back to 1000 here. Gold that changed in some other way is left
// alone.
void GameInProgress::GiveStakeBack(const GameDocument& d) {
    ProfileOwner* store = ProfileOwner::Inst();
    if (!store || d.bet <= 0) return;
    PlayerSaveData& profile = store->PlayerData();
    if (profile.GamePlayed != d.gamePlayedAtStart || profile.CurrentGold != d.goldAfterStake) return;
    const std::int64_t before =
        d.goldBeforeStake.value_or(PlayerSaveData::SaneGoldSum(d.goldAfterStake, d.bet));
    if (before - d.goldAfterStake != d.bet) return;
    profile.CurrentGold = before;
    engine::Log::Warn("the saved game cannot be continued; its stake ({}) is given back", d.bet);
    if (!store->Save()) engine::Log::Error("the profile could not be saved after giving the stake back");
    store->AddNotice({ProfileNoticeKey::StakeGivenBack, GoldFormatter::FormatGold(d.bet)});
}

GameInProgress::Figures GameInProgress::SaveFigures() {
    return TheWriter().Figures();
}

void GameInProgress::Flush() {
    TheWriter().Flush();
}

// --- Start ---

GameInProgress::Found GameInProgress::Look(std::optional<int> gamePlayed) {
    Found found;
    const std::string path = FilePath();
    std::error_code ec;
    // A failed check also answers false, so it is treated like having no saved game.
    if (!fs::exists(path, ec)) return found;
    // A saved game is a few kilobytes; anything far larger is not one. A file that cannot be
    // opened or read says why (no permission is not "not valid JSON").
    const engine::SmallFileRead read = engine::ReadSmallFile(path, std::size_t{1} << 20);
    // The file may have gone between the check above and the read.
    if (read.missing) return found;
    if (!read.bytes && (read.openErrno == EACCES || read.openErrno == EPERM)) {
        // As with the profile: a file this user may not open may hold a good game (another user's
        // permissions, a restored backup); it is left where it is and nothing is saved over it.
        engine::Log::Error(
            "the saved game cannot be read ({}); it is left where it is and no game "
            "is saved over it",
            read.error);
        // This text is also the switch that Note, Poll and Discard look at: while it is not empty,
        // the file is neither written over nor removed.
        leftInPlace = read.error;
        found.kind = Found::Kind::LeftInPlace;
        found.reason = read.error;
        notice = Notice{kLeftInPlaceKey, read.error};
        return found;
    }
    std::string reason = read.bytes ? std::string() : read.error;
    std::optional<GameDocument> document;
    if (read.bytes) document = ReadGameDocument(*read.bytes, &reason);
    // Without a count from the caller the check is skipped here; ResumePending makes it again when
    // a profile is there.
    if (document && gamePlayed && *gamePlayed != document->gamePlayedAtStart) {
        // The profile has counted this game already (its result was saved, the file not yet gone).
        engine::Log::Info("the saved game was already settled in the profile; removed");
        fs::remove(path, ec);
        return found;
    }
    if (document) {
        found.kind = Found::Kind::Ready;
        found.document = std::move(*document);
        return found;
    }
    // The new name is in the same folder, so a rename is enough, and the time in it keeps files
    // put aside earlier from being replaced.
    const std::string aside = path + ".bad-" + TimeStamp();
    fs::rename(path, aside, ec);
    if (ec) {
        // It cannot be moved: it is left where it is, and never read as a game.
        engine::Log::Error("the saved game is damaged ({}) and cannot be moved aside: {}", reason,
                           ec.message());
    } else {
        engine::Log::Warn("the saved game is damaged ({}); moved aside as {}", reason, aside);
    }
    found.kind = Found::Kind::MovedAside;
    found.reason = reason;
    // An empty name tells the caller that the file could not be moved, although the kind is still
    // MovedAside.
    found.movedTo = ec ? std::string() : fs::path(aside).filename().string();
    notice = Notice{kMovedAsideKey, found.reason};
    return found;
}

void GameInProgress::SetPending(GameDocument document) {
    pending = std::move(document);
}

// Answers whether the table is taken care of. True means that the game was resumed or the player
// was sent back through leaveHook; false means that the table should start a new game.
bool GameInProgress::ResumePending(GameManager& gm) {
    if (!pending) return false;
    GameDocument document = std::move(*pending);
    // Emptied before anything else is tried, so one document is not resumed twice, whatever the
    // outcome.
    pending.reset();
    if (const ProfileOwner* store = ProfileOwner::Inst();
        store && store->PlayerData().GamePlayed != document.gamePlayedAtStart) {
        engine::Log::Info("the saved game was already settled in the profile; removed");
        std::error_code ec;
        fs::remove(FilePath(), ec);
        if (!leaveHook) return false;
        leaveHook();
        return true;
    }
    // A stake whose profile save failed or was cut short is taken now, once.
    Reconcile(document);
    if (!Restore(gm, document)) {
        // The file, which this table cannot lay out, is put aside, its stake given back, and the
        // player goes back to the menu (told why there) rather than into a new game with a new
        // stake; without a way back the table starts a new game.
        GiveStakeBack(document);
        std::error_code ec;
        const std::string path = FilePath();
        if (fs::exists(path, ec)) fs::rename(path, path + ".bad-" + TimeStamp(), ec);
        notice = Notice{kMovedAsideKey, "cannot be laid out"};
        if (!leaveHook) return false;
        leaveHook();
        return true;
    }
    return true;
}

std::optional<GameInProgress::Notice> GameInProgress::TakeNotice() {
    auto out = std::move(notice);
    // Moving from an optional leaves it still holding a value, so without this the same notice
    // would be given again.
    notice.reset();
    return out;
}

}  // namespace okey
