#include "game/flow/GameInProgress.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/config/DataContainer.h"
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
#include "game/profile/ProfileStore.h"
#include "game/profile/UltimateScript.h"

namespace okey {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kStockTiles = 106;

struct BadDocument {
    std::string reason;
};

// --- JSON ---

json RandomToJson(const engine::RandomState& state) {
    // Words as decimal strings: JSON readers elsewhere may hold numbers as doubles.
    json words = json::array();
    for (uint64_t w : state.words) words.push_back(std::to_string(w));
    return {{"words", words}, {"draws", std::to_string(state.draws)}};
}

uint64_t U64From(const json& value, const char* where) {
    if (!value.is_string()) throw BadDocument{std::string(where) + ": expected a number in a string"};
    const std::string text = value.get<std::string>();
    if (text.empty() || text.size() > 20 || !std::all_of(text.begin(), text.end(), ::isdigit))
        throw BadDocument{std::string(where) + ": not a number"};
    try {
        size_t used = 0;
        const unsigned long long v = std::stoull(text, &used);
        if (used != text.size()) throw BadDocument{std::string(where) + ": not a number"};
        return v;
    } catch (const std::out_of_range&) {
        throw BadDocument{std::string(where) + ": out of range"};
    }
}

const json& Member(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) throw BadDocument{std::string(key) + ": missing"};
    return *it;
}

std::int64_t IntFrom(const json& object, const char* key, std::int64_t low, std::int64_t high) {
    const json& v = Member(object, key);
    if (!v.is_number_integer()) throw BadDocument{std::string(key) + ": expected a whole number"};
    const auto value = v.get<std::int64_t>();
    if (value < low || value > high)
        throw BadDocument{std::string(key) + ": " + std::to_string(value) + " is out of range"};
    return value;
}

int Int(const json& object, const char* key, int low, int high) {
    return static_cast<int>(IntFrom(object, key, low, high));
}

bool BoolFrom(const json& object, const char* key) {
    const json& v = Member(object, key);
    if (!v.is_boolean()) throw BadDocument{std::string(key) + ": expected true or false"};
    return v.get<bool>();
}

std::string StringFrom(const json& object, const char* key, size_t maxLength = 200) {
    const json& v = Member(object, key);
    if (!v.is_string()) throw BadDocument{std::string(key) + ": expected a text"};
    std::string s = v.get<std::string>();
    if (s.size() > maxLength) throw BadDocument{std::string(key) + ": too long"};
    return s;
}

engine::RandomState RandomFrom(const json& object, const char* key) {
    const json& v = Member(object, key);
    const json& words = Member(v, "words");
    if (!words.is_array() || words.size() != 4) throw BadDocument{std::string(key) + ": expected four words"};
    engine::RandomState state;
    for (size_t i = 0; i < 4; ++i) state.words[i] = U64From(words[i], key);
    state.draws = U64From(Member(v, "draws"), key);
    if (state.words == std::array<uint64_t, 4>{}) throw BadDocument{std::string(key) + ": all words zero"};
    return state;
}

std::array<int, 4> FourFrom(const json& value, const char* key) {
    if (!value.is_array() || value.size() != 4)
        throw BadDocument{std::string(key) + ": expected four numbers"};
    std::array<int, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number_integer()) throw BadDocument{std::string(key) + ": expected whole numbers"};
        const auto v = value[i].get<std::int64_t>();
        if (v < -10000000 || v > 10000000) throw BadDocument{std::string(key) + ": out of range"};
        out[i] = static_cast<int>(v);
    }
    return out;
}

// Exactly the tiles of one stock: two of every number face and two jokers.
void CheckTiles(const rules::RoundState& round) {
    std::map<std::string, int> count;
    auto add = [&](const rules::TileFace& face) { ++count[rules::TileCode(face)]; };
    if (round.indicator) add(*round.indicator);
    for (const auto& f : round.stock) add(f);
    for (const auto& f : round.putPile) add(f);
    for (const rules::SeatState& seat : round.seats) {
        for (const auto& row : seat.rack.rows)
            for (const auto& slot : row)
                if (slot) add(*slot);
        for (const auto& f : seat.discards) add(f);
    }
    for (const rules::LaidSet& set : round.table)
        for (const auto& f : set.tiles) add(f);
    if (round.TileCount() != kStockTiles)
        throw BadDocument{"tiles: " + std::to_string(round.TileCount()) + " tiles instead of 106"};
    if (!round.indicator) throw BadDocument{"tiles: no indicator"};
    for (const auto& [code, n] : count)
        if (n != 2) throw BadDocument{"tiles: " + std::to_string(n) + " of " + code + " instead of 2"};
    if (count.size() != 53) throw BadDocument{"tiles: not the faces of one stock"};
}

GameDocument DocumentFrom(const json& root) {
    if (!root.is_object()) throw BadDocument{"expected a JSON object"};
    if (StringFrom(root, "format") != GameDocument::kFormat) throw BadDocument{"format: not a saved game"};
    const json& version = Member(root, "version");
    if (!version.is_number_integer() || version.get<std::int64_t>() != GameDocument::kVersion)
        throw BadDocument{"version: not a version this game reads"};
    GameDocument d;
    d.appVersion = StringFrom(root, "appVersion");
    d.moment = static_cast<GameMoment>(Int(root, "moment", 0, 2));

    const json& game = Member(root, "game");
    if (!game.is_object()) throw BadDocument{"game: expected an object"};
    d.gameType = Int(game, "type", 0, 1);
    d.room = Int(game, "room", 0, 1000);
    d.minBet = Int(game, "minBet", 0, 2000000000);
    d.bet = IntFrom(game, "bet", 0, 2000000000);
    d.goldOnTable = IntFrom(game, "goldOnTable", 0, std::int64_t{1} << 62);
    d.pot = IntFrom(game, "pot", 0, std::int64_t{1} << 62);
    d.potBroken = BoolFrom(game, "potBroken");
    d.totalRounds = Int(game, "totalRounds", 1, 1000);
    d.round = Int(game, "round", 1, d.totalRounds);
    d.startingPlayer = Int(game, "startingPlayer", 0, 3);
    d.gameStartingPlayer = Int(game, "gameStartingPlayer", 0, 3);
    d.currentPlayer = Int(game, "currentPlayer", 0, 3);
    d.doShowAd = BoolFrom(game, "doShowAd");
    d.doGiveExtraJoker = BoolFrom(game, "doGiveExtraJoker");
    d.minValueToOpenSerial = Int(game, "minValueToOpenSerial", 0, 100000);
    d.minNumberToOpenDouble = Int(game, "minNumberToOpenDouble", 0, 100);
    d.gameScores = FourFrom(Member(game, "gameScores"), "gameScores");
    d.roundPenalties = FourFrom(Member(game, "roundPenalties"), "roundPenalties");
    const json& history = Member(game, "roundHistory");
    if (!history.is_array() || history.size() > static_cast<size_t>(d.round))
        throw BadDocument{"roundHistory: expected at most one row per round"};
    for (const json& row : history) d.roundHistory.push_back(FourFrom(row, "roundHistory"));
    d.turnsInRound = Int(game, "turnsInRound", 0, 100000);
    d.gamesStarted = Int(game, "gamesStarted", 1, 1000000);
    d.gamePlayedAtStart = Int(game, "gamePlayedAtStart", 0, 2147483647);
    d.goldAfterStake = IntFrom(game, "goldAfterStake", 0, std::int64_t{1} << 62);
    const json& cards = Member(game, "cardStatus");
    if (!cards.is_array() || cards.size() != 4) throw BadDocument{"cardStatus: expected four texts"};
    for (size_t i = 0; i < 4; ++i) {
        if (!cards[i].is_string() || cards[i].get<std::string>().size() > 200)
            throw BadDocument{"cardStatus: expected texts"};
        d.cardStatus[i] = cards[i].get<std::string>();
    }
    d.roundEnding = StringFrom(game, "roundEnding", 400);

    const json& opponents = Member(root, "opponents");
    if (!opponents.is_array() || opponents.size() != 3) throw BadDocument{"opponents: expected three"};
    for (size_t i = 0; i < 3; ++i) {
        const json& o = opponents[i];
        if (!o.is_object()) throw BadDocument{"opponents: expected objects"};
        SavedOpponent& out = d.opponents[i];
        out.name = StringFrom(o, "name");
        out.level = Int(o, "level", 1, 1000000);
        out.gold = IntFrom(o, "gold", 0, std::int64_t{1} << 62);
        out.sex = Int(o, "sex", 0, 1);
        out.avatar = Int(o, "avatar", -1, 10000);
    }

    d.random = RandomFrom(root, "random");
    d.cosmetic = RandomFrom(root, "cosmetic");
    d.salts = RandomFrom(root, "salts");
    {
        const json& seal = Member(root, "seal");
        if (!seal.is_object()) throw BadDocument{"seal: expected an object"};
        const uint64_t seed = U64From(Member(seal, "seed"), "seal seed");
        const auto salt = rules::ParseHex<16>(StringFrom(seal, "salt", 64));
        if (!salt) throw BadDocument{"seal salt: expected 32 hex digits"};
        rules::DealOptions options;
        options.startingSeat = Int(seal, "startingSeat", 0, 3);
        options.okeyForSeat0 = BoolFrom(seal, "okeyForSeat0");
        options.tilesPerSeat = Int(seal, "tilesPerSeat", 0, (rules::kTilesInRound - 2) / 4);
        d.seal = rules::MakeRoundSeal(seed, options, *salt);
    }
    std::string roundError;
    const auto round = rules::FromJson(Member(root, "round"), &roundError);
    if (!round) throw BadDocument{"round: " + roundError};
    d.table = *round;
    CheckTiles(d.table);
    const json& order = Member(root, "pileOrder");
    if (!order.is_array() || order.size() != kStockTiles) throw BadDocument{"pileOrder: expected 106 tiles"};
    for (const json& code : order) {
        const auto face = code.is_string() ? rules::ParseTileCode(code.get<std::string>()) : std::nullopt;
        if (!face) throw BadDocument{"pileOrder: bad tile code"};
        d.pileOrder.push_back(*face);
    }
    // The undrawn end of the order is the round's stock, the next tile drawn first.
    const size_t drawn = kStockTiles - d.table.stock.size();
    for (size_t i = drawn; i < kStockTiles; ++i)
        if (!(d.pileOrder[i] == d.table.stock[kStockTiles - 1 - i]))
            throw BadDocument{"pileOrder: does not end with the stock"};
    if (drawn == 0 || !(d.pileOrder[0] == *d.table.indicator))
        throw BadDocument{"pileOrder: does not begin with the indicator"};
    std::map<std::string, int> faces;
    for (const rules::TileFace& f : d.pileOrder) ++faces[rules::TileCode(f)];
    if (faces.size() != 53 ||
        std::any_of(faces.begin(), faces.end(), [](const auto& e) { return e.second != 2; }))
        throw BadDocument{"pileOrder: not the tiles of one stock"};
    if (d.table.turn != d.currentPlayer) throw BadDocument{"round: the turn is not the current player's"};
    return d;
}

// --- The writer thread ---

class Writer {
  public:
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Write(std::string path, std::string text) { Hand({std::move(path), std::move(text), false}); }
    void Remove(std::string path) { Hand({std::move(path), {}, true}); }

    void Flush() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return !job_ && !busy_; });
    }

    GameInProgress::Figures Figures() {
        std::lock_guard lock(mutex_);
        return figures_;
    }
    void NoteCapture(std::int64_t micros) {
        std::lock_guard lock(mutex_);
        ++figures_.saves;
        figures_.lastCaptureMicros = micros;
        figures_.maxCaptureMicros = std::max(figures_.maxCaptureMicros, micros);
    }

  private:
    struct Job {
        std::string path;
        std::string text;
        bool remove = false;
    };

    void Hand(Job job) {
        {
            std::lock_guard lock(mutex_);
            // Only the newest state matters: a job not yet started is replaced.
            job_ = std::move(job);
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || job_.has_value(); });
            if (!job_) {
                if (stop_) return;
                continue;
            }
            Job job = std::move(*job_);
            job_.reset();
            busy_ = true;
            lock.unlock();
            const auto start = std::chrono::steady_clock::now();
            Do(job);
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count();
            lock.lock();
            busy_ = false;
            if (!job.remove) {
                figures_.lastWriteMicros = micros;
                figures_.maxWriteMicros = std::max<std::int64_t>(figures_.maxWriteMicros, micros);
            }
            idle_.notify_all();
        }
    }

    static void Do(const Job& job) {
        if (job.remove) {
            std::error_code ec;
            if (fs::remove(job.path, ec))
                engine::Log::Info("the saved game is removed");
            else if (ec)
                engine::Log::Warn("cannot remove {}: {}", job.path, ec.message());
            return;
        }
        try {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(job.text.data());
            ProfileStore::WriteAtomically(job.path, {bytes, job.text.size()});
        } catch (const std::exception& e) {
            engine::Log::Warn("the game in progress could not be saved: {}", e.what());
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> job_;
    bool busy_ = false;
    bool stop_ = false;
    GameInProgress::Figures figures_;
    std::thread thread_;
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

// What the game stood on when it began (set when the stake is taken, or by a resume).
struct GameStart {
    int gamePlayed = 0;
    std::int64_t goldAfterStake = 0;
};
GameStart gameStart;
// The text last handed to the writer, so an unchanged game is not written again, and its document.
std::string lastWritten;
std::optional<GameDocument> lastDocument;

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

int AvatarIndexOf(const Avatars* catalogue, bool female, SpriteHandle handle) {
    if (!catalogue || !HasSprite(handle)) return -1;
    const auto& list = female ? catalogue->BotFemaleAvatars : catalogue->BotMaleAvatars;
    const auto it = std::find(list.begin(), list.end(), handle);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

SpriteHandle AvatarAt(const Avatars* catalogue, bool female, int index) {
    if (!catalogue || index < 0) return SpriteHandle{};
    const auto& list = female ? catalogue->BotFemaleAvatars : catalogue->BotMaleAvatars;
    return index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : SpriteHandle{};
}

}  // namespace

// --- The document as text ---

std::string WriteGameDocument(const GameDocument& d) {
    json game;
    game["type"] = d.gameType;
    game["room"] = d.room;
    game["minBet"] = d.minBet;
    game["bet"] = d.bet;
    game["goldOnTable"] = d.goldOnTable;
    game["pot"] = d.pot;
    game["potBroken"] = d.potBroken;
    game["totalRounds"] = d.totalRounds;
    game["round"] = d.round;
    game["startingPlayer"] = d.startingPlayer;
    game["gameStartingPlayer"] = d.gameStartingPlayer;
    game["currentPlayer"] = d.currentPlayer;
    game["doShowAd"] = d.doShowAd;
    game["doGiveExtraJoker"] = d.doGiveExtraJoker;
    game["minValueToOpenSerial"] = d.minValueToOpenSerial;
    game["minNumberToOpenDouble"] = d.minNumberToOpenDouble;
    game["gameScores"] = d.gameScores;
    game["roundPenalties"] = d.roundPenalties;
    game["roundHistory"] = d.roundHistory;
    game["turnsInRound"] = d.turnsInRound;
    game["gamesStarted"] = d.gamesStarted;
    game["gamePlayedAtStart"] = d.gamePlayedAtStart;
    game["goldAfterStake"] = d.goldAfterStake;
    game["cardStatus"] = d.cardStatus;
    game["roundEnding"] = d.roundEnding;
    json opponents = json::array();
    for (const SavedOpponent& o : d.opponents)
        opponents.push_back(
            {{"name", o.name}, {"level", o.level}, {"gold", o.gold}, {"sex", o.sex}, {"avatar", o.avatar}});
    json root;
    root["format"] = GameDocument::kFormat;
    root["version"] = GameDocument::kVersion;
    root["appVersion"] = d.appVersion;
    root["moment"] = static_cast<int>(d.moment);
    root["game"] = std::move(game);
    root["opponents"] = std::move(opponents);
    root["random"] = RandomToJson(d.random);
    root["cosmetic"] = RandomToJson(d.cosmetic);
    root["salts"] = RandomToJson(d.salts);
    root["seal"] = {{"seed", std::to_string(d.seal.seed)},
                    {"salt", rules::ToHex(d.seal.salt)},
                    {"startingSeat", d.seal.options.startingSeat},
                    {"okeyForSeat0", d.seal.options.okeyForSeat0},
                    {"tilesPerSeat", d.seal.options.tilesPerSeat}};
    root["round"] = rules::ToJson(d.table);
    json order = json::array();
    for (const rules::TileFace& f : d.pileOrder) order.push_back(rules::TileCode(f));
    root["pileOrder"] = std::move(order);
    return root.dump(1);
}

std::optional<GameDocument> ReadGameDocument(std::string_view text, std::string* error) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    try {
        return DocumentFrom(root);
    } catch (const BadDocument& bad) {
        if (error) *error = bad.reason;
    } catch (const json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

// --- Capture and restore ---

void GameInProgress::SetRecording(bool on) {
    recording = on;
    lastWritten.clear();
    lastDocument.reset();
    if (!on) return;
    // Temporary files of saves that a crash stopped half-way; the file itself is never damaged.
    std::error_code ec;
    const std::string prefix = std::string(FileName) + ".tmp-";
    for (const auto& entry : fs::directory_iterator(engine::Platform::PersistentDataPath(), ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry.path(), ec);
}

std::string GameInProgress::FilePath() {
    return (fs::path(engine::Platform::PersistentDataPath()) / FileName).string();
}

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
    d.gameType = static_cast<int>(gm.gameType);
    const DataContainer* data = DataContainer::Instance();
    d.room = data ? data->RoomIndex : 0;
    d.minBet = data ? data->CurrentMinBet : 0;
    d.bet = gm.betValue;
    d.goldOnTable = gm.goldOnTable;
    d.pot = gm.potShare;
    d.potBroken = gm.isPotBroken;
    d.totalRounds = GameManager::totalRoundCount;
    d.round = GameManager::roundCount;
    d.startingPlayer = gm.startingPlayerIndex;
    d.gameStartingPlayer = gm.gameStartingPlayerIndex;
    d.currentPlayer = gm.currentPlayerIndex;
    d.doShowAd = gm._doShowAd;
    d.doGiveExtraJoker = gm._doGiveExtraJoker;
    d.minValueToOpenSerial = GameManager::minValueToOpenSerial;
    d.minNumberToOpenDouble = GameManager::minNumberToOpenDouble;
    d.gameScores = GameManager::playerGameScores;
    d.roundPenalties = gm.roundPenalties;
    d.roundHistory = gm.roundHistory;
    d.turnsInRound = gm.turnsInRound;
    d.gamesStarted = gm.gamesStarted;
    d.gamePlayedAtStart = gameStart.gamePlayed;
    d.goldAfterStake = gameStart.goldAfterStake;
    for (size_t i = 0; i < 4; ++i)
        if (const PlayerCard* card = gm.seats[i]->PlayerCard()) d.cardStatus[i] = card->StatusString();
    if (moment == GameMoment::BetweenRounds && gm.scoreboard && gm.scoreboard->roundEnding)
        d.roundEnding = gm.scoreboard->roundEnding->text();
    if (data) {
        for (size_t i = 0; i < 3; ++i) {
            if (!data->BotInfos[i]) continue;
            const BotInfo& bot = *data->BotInfos[i];
            const bool female = bot.BotSex == BotInfo::Sex::Female;
            d.opponents[i] = {bot.BotName, bot.BotLevel, bot.BotTotalGold, female ? 1 : 0,
                              AvatarIndexOf(data->AvatarsSO, female, bot.BotAvatar)};
        }
    }
    d.random = engine::Random::SaveState();
    d.cosmetic = engine::CosmeticRandom::SaveState();
    d.salts = engine::SaltRandom::SaveState();
    d.seal = gm.roundSeal;

    rules::RoundState& r = d.table;
    if (gm.indicator) r.indicator = gm.indicator->Face();
    const std::vector<Tile*>& all = gm.tilePile->Tiles();
    for (int i = static_cast<int>(all.size()) - 1; i >= gm.tilePile->Index(); --i)
        r.stock.push_back(all[static_cast<size_t>(i)]->Face());
    for (const Tile* t : all) d.pileOrder.push_back(t->Face());
    for (size_t s = 0; s < 4; ++s) {
        rules::SeatState& seat = r.seats[s];
        const Board& board = *gm.seats[s]->Board();
        for (size_t row = 0; row < 2 && row < board.Tiles().size(); ++row)
            for (const Tile* t : board.Tiles()[row])
                seat.rack.rows[row].push_back(t ? std::optional(t->Face()) : std::nullopt);
        for (const Tile* t : gm.seats[s]->DropPile()->Tiles()) seat.discards.push_back(t->Face());
        seat.opened = gm.playerControllers[s]->RoundState();
        seat.score = GameManager::playerRoundScores[s];
    }
    const Table& table = *gm.table;
    for (int c = 0; c < table.ColumnCount(); ++c) {
        for (int v = 0; v < table.numberOfRows; ++v) {
            const Table::Row& row = table.GetRow(v, c);
            if (!row.Set || row.Type == Table::Row::EType::Empty) continue;
            rules::LaidSet laid;
            laid.type = static_cast<rules::SetType>(row.Set->Type());
            for (const Tile* t : row.Set->Tiles()) laid.tiles.push_back(t->Face());
            laid.row = v;
            laid.column = c;
            r.table.push_back(std::move(laid));
        }
    }
    r.turn = gm.currentPlayerIndex;
    r.turnState = gm.playerControllers[static_cast<size_t>(gm.currentPlayerIndex)]->TurnState();
    if (r.TileCount() != kStockTiles) return refuse("a tile is in the hand");
    return d;
}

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
    for (size_t s = 0; s < 4; ++s)
        if (static_cast<int>(d.table.seats[s].rack.rows[0].size()) > gm.seats[s]->Board()->MaxSlotsInRow())
            return refuse("a rack row longer than the rack");
    // Every set's place: inside the table, in a column of its kind, no two in one place.
    std::vector<std::pair<int, int>> places;
    for (const rules::LaidSet& set : d.table.table) {
        if (set.tiles.empty()) return refuse("an empty set on the table");
        if (set.row < 0 && set.column < 0) continue;
        if (set.row < 0 || set.column < 0 || set.row >= gm.table->numberOfRows ||
            set.column >= gm.table->ColumnCount())
            return refuse("a set outside the table");
        const bool pair = set.type == rules::SetType::Double;
        if (pair != (set.column >= gm.table->numberOfSerialColumns))
            return refuse("a set in a column of the other kind");
        if (std::find(places.begin(), places.end(), std::pair(set.row, set.column)) != places.end())
            return refuse("two sets in one place");
        places.emplace_back(set.row, set.column);
    }

    // The stock in its saved order (the next shuffle starts from it), each face taken by one of
    // the tiles that bear it.
    const rules::RoundState& r = d.table;
    if (!r.indicator || !r.putPile.empty() || d.pileOrder.size() != gm.tilePile->Tiles().size())
        return refuse("the tiles are not those of the stock");
    std::map<std::string, std::vector<Tile*>> byFace;
    for (Tile* t : gm.tilePile->Tiles()) byFace[rules::TileCode(t->Face())].push_back(t);
    std::vector<Tile*> order;
    for (const rules::TileFace& face : d.pileOrder) {
        std::vector<Tile*>& list = byFace[rules::TileCode(face)];
        if (list.empty()) return refuse("the tiles are not those of the stock");
        order.push_back(list.back());
        list.pop_back();
    }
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
            bot.BotSex = o.sex == 1 ? BotInfo::Sex::Female : BotInfo::Sex::Male;
            bot.BotAvatar = AvatarAt(data->AvatarsSO, o.sex == 1, o.avatar);
            data->BotInfos[i] = bot;
        }
    }

    // The game.
    gm.gameType = static_cast<GameType>(d.gameType);
    gm.betValue = d.bet;
    gm.goldOnTable = d.goldOnTable;
    gm.potShare = d.pot;
    gm.isPotBroken = d.potBroken;
    GameManager::totalRoundCount = d.totalRounds;
    GameManager::roundCount = d.round;
    GameManager::minValueToOpenSerial = d.minValueToOpenSerial;
    GameManager::minNumberToOpenDouble = d.minNumberToOpenDouble;
    GameManager::playerGameScores = d.gameScores;
    for (size_t s = 0; s < 4; ++s) GameManager::playerRoundScores[s] = r.seats[s].score;
    gm.roundPenalties = d.roundPenalties;
    gm.roundHistory = d.roundHistory;
    gm.turnsInRound = d.turnsInRound;
    gm.gamesStarted = d.gamesStarted;
    gm.startingPlayerIndex = d.startingPlayer;
    gm.gameStartingPlayerIndex = d.gameStartingPlayer;
    gm.currentPlayerIndex = d.currentPlayer;
    gm._doShowAd = d.doShowAd;
    gm._doGiveExtraJoker = d.doGiveExtraJoker;
    gm._doBeginNextTurn = false;
    gameStart = {d.gamePlayedAtStart, d.goldAfterStake};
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
        if (d.moment != GameMoment::BetweenRounds) {
            board->AddRow();
            for (size_t s = 0; s < 4; ++s) totals[s] -= r.seats[s].score;
        }
        if (!d.roundHistory.empty()) board->SetTotalScoreValues({totals.begin(), totals.end()});
        if (d.moment != GameMoment::BetweenRounds)
            for (int s = 0; s < 4; ++s)
                if (d.roundPenalties[static_cast<size_t>(s)] > 0)
                    board->SetPoints(s, r.seats[static_cast<size_t>(s)].score,
                                     d.gameScores[static_cast<size_t>(s)]);
    }

    // The table, reset in the order a deal resets it, then laid out.
    gm.table->TableReset();
    for (Seat* seat : gm.seats) seat->SeatReset();
    SetManager::SetManagerReset();
    if (gm.putPile) gm.putPile->PutPileReset();
    // The drawn tiles, by face, go where the document has them: the indicator (always the first
    // drawn), every rack slot, every discard pile, every table set.
    const size_t drawnCount = d.pileOrder.size() - r.stock.size();
    std::map<std::string, std::vector<Tile*>> drawn;
    for (size_t i = 0; i < drawnCount; ++i) {
        Tile* t = gm.tilePile->DrawTile();
        if (i == 0) continue;
        drawn[rules::TileCode(t->Face())].push_back(t);
    }
    auto next = [&](const rules::TileFace& face) {
        std::vector<Tile*>& list = drawn[rules::TileCode(face)];
        Tile* t = list.front();
        list.erase(list.begin());
        return t;
    };
    gm.indicator = order.front();
    gm.PlaceIndicator();
    engine::SceneObject* setParent = SetManager::Instance() ? SetManager::Instance()->tileParent : nullptr;
    for (size_t s = 0; s < 4; ++s) {
        Board& board = *gm.seats[s]->Board();
        for (int row = 0; row < 2; ++row) {
            const auto& slots = r.seats[s].rack.rows[static_cast<size_t>(row)];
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
        const bool placed = laid.row >= 0 && laid.column >= 0
                                ? gm.table->RestoreSet(&set, laid.row, laid.column)
                                : gm.table->OpenSet(&set);
        if (!placed) return refuse("a set does not fit its place on the table");
    }
    for (Seat* seat : gm.seats) SetManager::UpdateSets(seat->Board()->SetManagerKey());
    SetManager::UpdatePuttableTiles();
    for (size_t s = 0; s < 4; ++s) {
        gm.playerControllers[s]->RestoreStates(r.seats[s].opened, PlayerControllerBase::ETurnState::Waiting);
        if (PlayerCard* card = gm.seats[s]->PlayerCard(); card && !d.cardStatus[s].empty())
            card->SetStatusString(d.cardStatus[s]);
    }

    engine::Random::RestoreState(d.random);
    engine::CosmeticRandom::RestoreState(d.cosmetic);
    engine::SaltRandom::RestoreState(d.salts);
    // The round's seal as it was shown, and its deal (what the racks were dealt, for the reveal).
    gm.roundSeal = d.seal;
    gm.roundDeal = rules::DealRound(d.seal.seed, d.seal.options);
    gm.laidRacks = gm.roundDeal.racks;
    if (gm.dealSealText) {
        gm.dealSealText->SetText(GameManager::DealSealCaption(gm.roundSeal));
        gm.dealSealText->gameObject()->SetActive(true);
    }
    if (d.moment == GameMoment::BetweenRounds && gm.scoreboard)
        gm.scoreboard->SetDealReveal(GameManager::DealRevealText(gm.roundSeal));

    switch (d.moment) {
        case GameMoment::FirstTurnPending:
            gm.isRoundInProgress = true;
            gm.playerControllers[static_cast<size_t>(d.currentPlayer)]->OnFirstTurnInRound();
            break;
        case GameMoment::TurnPending:
            gm.isRoundInProgress = true;
            gm._doBeginNextTurn = true;
            break;
        case GameMoment::BetweenRounds:
            gm.isRoundInProgress = false;
            gm.SwitchUserControlsOff();
            if (gm.scoreboard) {
                gm.scoreboard->SetRoundEnding(d.roundEnding);
                gm.scoreboard->PopUp(Scoreboard::Type::EndOfRound);
            }
            break;
    }
    lastWritten = WriteGameDocument(d);
    lastDocument = d;
    engine::Log::Info("resumed the game in room {}: round {} of {}, seat {} {}", d.room, d.round,
                      d.totalRounds, d.currentPlayer,
                      d.moment == GameMoment::BetweenRounds ? "after the round" : "to play");
    return true;
}

// --- Hooks ---

void GameInProgress::StakeTaken() {
    UltimateScript* store = UltimateScript::Inst();
    if (!store) return;
    gameStart = {store->PlayerData().GamePlayed, store->PlayerData().CurrentGold};
    if (!recording) return;
    if (!store->Save()) engine::Log::Error("the profile could not be saved after the stake");
}

void GameInProgress::Note(GameManager& gm, GameMoment moment) {
    if (!recording) return;
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    const auto document = Capture(gm, moment, &why);
    if (!document) {
        engine::Log::Debug("game not saved at this turn: {}", why);
        return;
    }
    std::string text = WriteGameDocument(*document);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    lastDocument = document;
    if (text == lastWritten) return;
    engine::Log::Debug("game saved: round {} turn {} seat {}, {} draws, {} bytes", document->round,
                       document->turnsInRound, document->currentPlayer, document->random.draws, text.size());
    lastWritten = text;
    TheWriter().NoteCapture(micros);
    TheWriter().Write(FilePath(), std::move(text));
}

void GameInProgress::Poll(GameManager& gm) {
    if (!recording || !lastDocument || gm.userSeatPlayedByComputer || !gm.seats[0] || !gm.seats[0]->Board())
        return;
    const Board& board = *gm.seats[0]->Board();
    rules::RackState& saved = lastDocument->table.seats[0].rack;
    if (board.Tiles().size() != 2 || board.Tiles()[0].size() != saved.rows[0].size()) return;
    bool same = true;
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
    for (int v : GameManager::playerGameScores) totals += (totals.empty() ? "" : " ") + std::to_string(v);
    const UltimateScript* store = UltimateScript::Inst();
    engine::Log::Info("game over: totals {}; gold {}", totals,
                      store ? store->PlayerData().CurrentGold : std::int64_t{0});
    (void)gm;
    if (!recording) return;
    if (saved) {
        Discard();
    } else {
        engine::Log::Warn("the saved game stays until the result reaches the device");
    }
}

void GameInProgress::Discard() {
    if (!recording) return;
    lastWritten.clear();
    lastDocument.reset();
    TheWriter().Remove(FilePath());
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
    if (!fs::exists(path, ec)) return found;
    std::string text, reason;
    {
        std::ifstream in(path, std::ios::binary);
        // A saved game is a few kilobytes; anything far larger is not one.
        constexpr std::streamsize kLimit = 1 << 20;
        text.resize(static_cast<size_t>(kLimit) + 1);
        in.read(text.data(), kLimit + 1);
        text.resize(static_cast<size_t>(in.gcount()));
        if (!in.eof() && in.gcount() > kLimit)
            reason = "larger than a saved game";
        else if (in.bad())
            reason = "cannot be read";
    }
    std::optional<GameDocument> document;
    if (reason.empty()) document = ReadGameDocument(text, &reason);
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
    found.movedTo = ec ? std::string() : fs::path(aside).filename().string();
    notice = found.reason;
    return found;
}

void GameInProgress::SetPending(GameDocument document) {
    pending = std::move(document);
}

bool GameInProgress::ResumePending(GameManager& gm) {
    if (!pending) return false;
    GameDocument document = std::move(*pending);
    pending.reset();
    if (const UltimateScript* store = UltimateScript::Inst();
        store && store->PlayerData().GamePlayed != document.gamePlayedAtStart) {
        engine::Log::Info("the saved game was already settled in the profile; removed");
        std::error_code ec;
        fs::remove(FilePath(), ec);
        if (!leaveHook) return false;
        leaveHook();
        return true;
    }
    if (!Restore(gm, document)) {
        // Nothing of the profile was touched. The file, which this table cannot lay out, is put
        // aside, and the player goes back to the menu (told why there) rather than into a new
        // game with a new stake; without a way back the table starts a new game.
        std::error_code ec;
        const std::string path = FilePath();
        if (fs::exists(path, ec)) fs::rename(path, path + ".bad-" + TimeStamp(), ec);
        notice = "cannot be laid out";
        if (!leaveHook) return false;
        leaveHook();
        return true;
    }
    return true;
}

std::optional<std::string> GameInProgress::TakeNotice() {
    auto out = std::move(notice);
    notice.reset();
    return out;
}

}  // namespace okey
