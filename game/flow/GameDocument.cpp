#include "game/flow/GameDocument.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/rules/TileFace.h"

namespace okey {

namespace {

using nlohmann::json;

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
    // Saved games written before the user's pot was told apart read as broken by somebody else.
    d.potBrokenByUser = game.contains("potBrokenByUser") && BoolFrom(game, "potBrokenByUser");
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
    if (game.contains("goldBeforeStake"))
        d.goldBeforeStake = IntFrom(game, "goldBeforeStake", 0, std::int64_t{1} << 62);
    const json& cards = Member(game, "cardStatus");
    if (!cards.is_array() || cards.size() != 4) throw BadDocument{"cardStatus: expected four texts"};
    for (size_t i = 0; i < 4; ++i) {
        if (!cards[i].is_string() || cards[i].get<std::string>().size() > 200)
            throw BadDocument{"cardStatus: expected texts"};
        d.cardStatus[i] = cards[i].get<std::string>();
    }
    d.roundEnding = StringFrom(game, "roundEnding", 400);
    // Absent from files written before they were kept.
    if (game.contains("roundFinish")) d.roundFinish = Int(game, "roundFinish", -1, 5);
    if (game.contains("roundFinisher")) d.roundFinisher = Int(game, "roundFinisher", -1, 3);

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
    game["potBrokenByUser"] = d.potBrokenByUser;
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
    if (d.goldBeforeStake) game["goldBeforeStake"] = *d.goldBeforeStake;
    game["cardStatus"] = d.cardStatus;
    game["roundEnding"] = d.roundEnding;
    game["roundFinish"] = d.roundFinish;
    game["roundFinisher"] = d.roundFinisher;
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

}  // namespace okey
