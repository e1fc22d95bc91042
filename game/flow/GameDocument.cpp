/*
 * Saves a running game as JSON text and reads it back, refusing a document whose parts do not fit
 * together. Reading goes from ReadGameDocument through DocumentFrom to the reader of the
 * document's version; both readers share GameFrom for the game around the round and end in
 * CheckStockOrder. The small typed readers throw BadDocument at the first bad value, and
 * ReadGameDocument turns that into an empty result with a reason. Writing uses the current version
 * only, so a change to a key or a limit has to be made in the writer and in the readers alike.
 */
#include "game/flow/GameDocument.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/rules/RoundCodec.h"
#include "game/rules/TileFace.h"

namespace okey {

namespace {

using nlohmann::json;

constexpr int kStockTiles = rules::kTilesInRound;
// Half the positive range of int64, so an amount at this limit can still grow by almost as much
// again before it overflows.
constexpr std::int64_t kMaxGold = std::int64_t{1} << 62;

// Carries the reason for a refusal out of the nested readers; it is caught in ReadGameDocument and
// goes no further.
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

json Faces(const std::vector<rules::TileFace>& faces) {
    json out = json::array();
    for (const rules::TileFace& f : faces) out.push_back(rules::TileCode(f));
    return out;
}

// Reads back the 64-bit values that the writer stores as decimal text; a plain JSON number is
// refused here.
uint64_t U64From(const json& value, const char* where) {
    if (!value.is_string()) throw BadDocument{std::string(where) + ": expected a number in a string"};
    const std::string text = value.get<std::string>();
    // Digits only, because stoull would also take leading spaces and a sign, and would wrap "-1"
    // to the largest value. Twenty digits are enough for 18446744073709551615; a larger number of
    // the same length passes this test and is refused through out_of_range below.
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

// The reference points into the given object, so that object must outlive it. On a value that is
// not an object find returns end, so the member is reported as missing and nothing is
// dereferenced.
const json& Member(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) throw BadDocument{std::string(key) + ": missing"};
    return *it;
}

std::int64_t IntFrom(const json& object, const char* key, std::int64_t low, std::int64_t high) {
    const json& v = Member(object, key);
    // The test looks at how the number was written, so 5 passes and 5.0 is refused.
    if (!v.is_number_integer()) throw BadDocument{std::string(key) + ": expected a whole number"};
    const auto value = v.get<std::int64_t>();
    if (value < low || value > high)
        throw BadDocument{std::string(key) + ": " + std::to_string(value) + " is out of range"};
    return value;
}

// The cast loses nothing, since the value has already been held between two bounds that are ints
// themselves.
int Int(const json& object, const char* key, int low, int high) {
    return static_cast<int>(IntFrom(object, key, low, high));
}

bool BoolFrom(const json& object, const char* key) {
    const json& v = Member(object, key);
    if (!v.is_boolean()) throw BadDocument{std::string(key) + ": expected true or false"};
    return v.get<bool>();
}

// The limit counts bytes, not letters, so a name with letters outside ASCII reaches it sooner.
std::string StringFrom(const json& object, const char* key, size_t maxLength = 200) {
    const json& v = Member(object, key);
    if (!v.is_string()) throw BadDocument{std::string(key) + ": expected a text"};
    std::string s = v.get<std::string>();
    if (s.size() > maxLength) throw BadDocument{std::string(key) + ": too long"};
    return s;
}

// Exactly four entries, each within maxLength bytes; one bad entry refuses the whole list.
std::array<std::string, 4> FourTextsFrom(const json& object, const char* key, size_t maxLength) {
    const json& v = Member(object, key);
    if (!v.is_array() || v.size() != 4) throw BadDocument{std::string(key) + ": expected four texts"};
    std::array<std::string, 4> out;
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].is_string() || v[i].get<std::string>().size() > maxLength)
            throw BadDocument{std::string(key) + ": expected texts"};
        out[i] = v[i].get<std::string>();
    }
    return out;
}

engine::RandomState RandomFrom(const json& object, const char* key) {
    const json& v = Member(object, key);
    const json& words = Member(v, "words");
    if (!words.is_array() || words.size() != 4) throw BadDocument{std::string(key) + ": expected four words"};
    engine::RandomState state;
    // The generator's own key is passed on, so a bad word is reported as, say, "cosmetic: not a
    // number" and shows which of the three generators was damaged.
    for (size_t i = 0; i < 4; ++i) state.words[i] = U64From(words[i], key);
    state.draws = U64From(Member(v, "draws"), key);
    if (state.words == std::array<uint64_t, 4>{}) throw BadDocument{std::string(key) + ": all words zero"};
    return state;
}

// Negative numbers are allowed here because scores use it too; a caller that needs a narrower
// range checks again, as version 1 does for penalties.
std::array<int, 4> FourFrom(const json& value, const char* key) {
    if (!value.is_array() || value.size() != 4)
        throw BadDocument{std::string(key) + ": expected four numbers"};
    std::array<int, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number_integer()) throw BadDocument{std::string(key) + ": expected whole numbers"};
        const auto v = value[i].get<std::int64_t>();
        // Compared while still in 64 bits, before the cast, so that a huge number cannot shrink
        // into an acceptable int.
        if (v < -10000000 || v > 10000000) throw BadDocument{std::string(key) + ": out of range"};
        out[i] = static_cast<int>(v);
    }
    return out;
}

// Accepts any number of tiles up to a full stock, even none; whether the count is right is left to
// the caller. A single unreadable code refuses the list.
std::vector<rules::TileFace> FacesFrom(const json& value, const char* key) {
    if (!value.is_array() || value.size() > static_cast<size_t>(kStockTiles))
        throw BadDocument{std::string(key) + ": expected a list of tiles"};
    std::vector<rules::TileFace> out;
    for (const json& code : value) {
        const auto face = code.is_string() ? rules::ParseTileCode(code.get<std::string>()) : std::nullopt;
        if (!face) throw BadDocument{std::string(key) + ": bad tile code"};
        out.push_back(*face);
    }
    return out;
}

// The game around the round, as both versions write it.
void GameFrom(const json& root, GameDocument& d) {
    // Values go straight into d, so a throw leaves it half filled; both callers hold it as a local
    // and lose it with the exception.
    const json& game = Member(root, "game");
    if (!game.is_object()) throw BadDocument{"game: expected an object"};
    d.room = Int(game, "room", 0, 1000);
    d.minBet = Int(game, "minBet", 0, 2000000000);
    d.bet = IntFrom(game, "bet", 0, 2000000000);
    d.goldOnTable = IntFrom(game, "goldOnTable", 0, kMaxGold);
    d.pot = IntFrom(game, "pot", 0, kMaxGold);
    d.potBroken = BoolFrom(game, "potBroken");
    // Saved games written before the user's pot was told apart read as broken by somebody else.
    d.potBrokenByUser = game.contains("potBrokenByUser") && BoolFrom(game, "potBrokenByUser");
    d.totalRounds = Int(game, "totalRounds", 1, 1000);
    // Needs totalRounds read first, as that is its upper bound: a game of 5 rounds refuses round
    // 6. The history check below relies on this number in turn.
    d.roundNumber = Int(game, "round", 1, d.totalRounds);
    d.startingPlayer = Int(game, "startingPlayer", 0, 3);
    d.gameStartingPlayer = Int(game, "gameStartingPlayer", 0, 3);
    d.doShowAd = BoolFrom(game, "doShowAd");
    d.doGiveExtraJoker = BoolFrom(game, "doGiveExtraJoker");
    d.gameScores = FourFrom(Member(game, "gameScores"), "gameScores");
    const json& history = Member(game, "roundHistory");
    // Fewer rows than rounds are accepted, more are not: in round 3 the history may hold 0 to 3
    // rows.
    if (!history.is_array() || history.size() > static_cast<size_t>(d.roundNumber))
        throw BadDocument{"roundHistory: expected at most one row per round"};
    for (const json& row : history) d.roundHistory.push_back(FourFrom(row, "roundHistory"));
    d.turnsInRound = Int(game, "turnsInRound", 0, 100000);
    d.gamesStarted = Int(game, "gamesStarted", 1, 1000000);
    d.gamePlayedAtStart = Int(game, "gamePlayedAtStart", 0, 2147483647);
    d.goldAfterStake = IntFrom(game, "goldAfterStake", 0, kMaxGold);
    // Stays empty when the key is absent, which matches the writer, who leaves the key out when
    // there is no value.
    if (game.contains("goldBeforeStake")) d.goldBeforeStake = IntFrom(game, "goldBeforeStake", 0, kMaxGold);
    d.cardStatus = FourTextsFrom(game, "cardStatus", 200);
    d.roundEnding = StringFrom(game, "roundEnding", 400);

    const json& opponents = Member(root, "opponents");
    if (!opponents.is_array() || opponents.size() != 3) throw BadDocument{"opponents: expected three"};
    for (size_t i = 0; i < 3; ++i) {
        const json& o = opponents[i];
        if (!o.is_object()) throw BadDocument{"opponents: expected objects"};
        SavedOpponent& out = d.opponents[i];
        out.name = StringFrom(o, "name");
        out.level = Int(o, "level", 1, 1000000);
        out.gold = IntFrom(o, "gold", 0, kMaxGold);
        out.sex = Int(o, "sex", 0, 1);
        // Here -1 is accepted as well as an index from 0 up.
        out.avatar = Int(o, "avatar", -1, 10000);
    }

    d.random = RandomFrom(root, "random");
    d.cosmetic = RandomFrom(root, "cosmetic");
    d.salts = RandomFrom(root, "salts");
    const json& seal = Member(root, "seal");
    if (!seal.is_object()) throw BadDocument{"seal: expected an object"};
    const uint64_t seed = U64From(Member(seal, "seed"), "seal seed");
    // The length limit of 64 only bounds the text; ParseHex decides whether it is the 16 bytes,
    // that is 32 hex digits.
    const auto salt = rules::ParseHex<16>(StringFrom(seal, "salt", 64));
    if (!salt) throw BadDocument{"seal salt: expected 32 hex digits"};
    rules::DealOptions options;
    options.startingSeat = Int(seal, "startingSeat", 0, 3);
    options.okeyForSeat0 = BoolFrom(seal, "okeyForSeat0");
    // The upper bound leaves at least two tiles undealt: with 106 tiles it is (106 - 2) / 4 = 26,
    // and four hands of 26 take 104.
    options.tilesPerSeat = Int(seal, "tilesPerSeat", 0, (rules::kTilesInRound - 2) / 4);
    // The seal is made again from seed, options and salt, the same three things the writer stores,
    // so nothing else about it is taken from the document.
    d.seal = rules::MakeRoundSeal(seed, options, *salt);
}

// The drawn tiles and the round's stock make one stock order beginning with the indicator.
void CheckStockOrder(const GameDocument& d) {
    const std::vector<rules::TileFace> order = d.StockOrder();
    // The total comes first because its message can name both counts; 60 tiles drawn beside 40 in
    // the stock make 100 and are refused here.
    if (order.size() != static_cast<size_t>(kStockTiles))
        throw BadDocument{"drawnOrder: " + std::to_string(d.drawnOrder.size()) + " tiles drawn beside " +
                          std::to_string(d.round.state.stock.size()) + " in the stock"};
    // The test for an empty list must stay in front, since front() on an empty vector is
    // undefined.
    if (d.drawnOrder.empty() || d.drawnOrder.front() != *d.round.state.indicator)
        throw BadDocument{"drawnOrder: does not begin with the indicator"};
    // One counter for each colour and number, and a last one shared by the jokers. Number 1 of
    // colour 0 falls on index 0, number 1 of colour 1 on index kHighestNumber.
    std::array<int, rules::kColors * rules::kHighestNumber + 1> count{};
    for (const rules::TileFace& f : order) {
        const size_t k = f.IsJoker() ? count.size() - 1
                                     : static_cast<size_t>(f.color) * rules::kHighestNumber +
                                           static_cast<size_t>(f.number - 1);
        ++count[k];
    }
    // The right total is not enough: a tile present three times and another present once still add
    // up to 106, and only these counts reveal it.
    if (std::any_of(count.begin(), count.end(), [](int n) { return n != 2; }))
        throw BadDocument{"drawnOrder: not the tiles of one stock"};
}

// Version 2: the round as the rules' value.
GameDocument DocumentFromVersion2(const json& root) {
    GameDocument d;
    d.appVersion = StringFrom(root, "appVersion");
    // The range check comes before the cast, so no number outside 0 to 2 becomes a GameMoment.
    d.moment = static_cast<GameMoment>(Int(root, "moment", 0, 2));
    GameFrom(root, d);
    // Read here and not in GameFrom because version 1 documents are not asked for it; a document
    // of that version keeps the member's default.
    d.controllers = FourTextsFrom(Member(root, "game"), "controllers", 64);
    std::string roundError;
    const auto round = rules::RoundFromJson(Member(root, "round"), &roundError);
    if (!round) throw BadDocument{"round: " + roundError};
    d.round = *round;
    // Between rounds the round has ended; only a round converted from a version 1 file written
    // before the finish was kept may not say how (the score table then shows roundEnding).
    if (d.round.ending.over && d.moment != GameMoment::BetweenRounds)
        throw BadDocument{"round: ended, but the game was saved with a turn to come"};
    // A game is saved only between turns.
    if (d.round.turn != rules::TurnMemory{}) throw BadDocument{"round: a turn half played"};
    // Comes after the round, because the check that follows joins these tiles to the round's
    // stock.
    d.drawnOrder = FacesFrom(Member(root, "drawnOrder"), "drawnOrder");
    CheckStockOrder(d);
    return d;
}

// Version 1: the round's state and the numbers of the round (type, thresholds, penalties, the
// finish between rounds, whose turn) among the game's, and the stock's whole order. Read into the
// round's value; the table's shape and the okey-on-rack points were not kept and are the rules'
// defaults (the table lays the sets out in its own shape and refuses those that do not fit).
GameDocument DocumentFromVersion1(const json& root) {
    GameDocument d;
    d.appVersion = StringFrom(root, "appVersion");
    d.moment = static_cast<GameMoment>(Int(root, "moment", 0, 2));
    GameFrom(root, d);
    const json& game = Member(root, "game");
    std::string roundError;
    const auto state = rules::FromJson(Member(root, "round"), &roundError);
    if (!state) throw BadDocument{"round: " + roundError};
    rules::RoundRules rules;
    rules.folding = Int(game, "type", 0, 1) == 1;
    // Sets in places beyond the default shape are left to the table to accept or refuse.
    for (const rules::LaidSet& set : state->table) {
        // Rows and columns count from 0, so a set in row 5 needs six rows. Taking the maximum
        // means the default shape can grow but never shrink.
        rules.table.rows = std::max(rules.table.rows, set.row + 1);
        // Columns of double sets are numbered on from the serial ones: with 10 serial columns, a
        // double set in column 12 needs 12 + 1 - 10 = 3 double columns.
        if (set.type == rules::SetType::Double)
            rules.table.doubleColumns =
                std::max(rules.table.doubleColumns, set.column + 1 - rules.table.serialColumns);
        else
            rules.table.serialColumns = std::max(rules.table.serialColumns, set.column + 1);
    }
    d.round = rules::RoundFromState(*state, rules);
    // These numbers are not part of the version 1 state, so they are set over whatever
    // RoundFromState put there.
    d.round.minValueToOpenSerial = Int(game, "minValueToOpenSerial", 0, 100000);
    d.round.minNumberToOpenDouble = Int(game, "minNumberToOpenDouble", 0, 100);
    const std::array<int, 4> penalties = FourFrom(Member(game, "roundPenalties"), "roundPenalties");
    for (size_t s = 0; s < 4; ++s) {
        // Stricter than FourFrom, which would let a negative penalty through.
        if (penalties[s] < 0 || penalties[s] > 100000) throw BadDocument{"roundPenalties: out of range"};
        d.round.penalties[s] = penalties[s];
    }
    // Between rounds: how the round ended (absent from files written before it was kept; the
    // score table then shows roundEnding as it was saved).
    const int finish = game.contains("roundFinish") ? Int(game, "roundFinish", -1, 5) : -1;
    const int finisher = game.contains("roundFinisher") ? Int(game, "roundFinisher", -1, 3) : -1;
    // In any other moment a stored finish is ignored and the round stays open, as it does when the
    // finish is -1.
    if (d.moment == GameMoment::BetweenRounds && finish >= 0) {
        d.round.ending.over = true;
        d.round.ending.finish = static_cast<rules::FinishType>(finish);
        d.round.ending.finisher = finisher;
        // The settlement is worked out again, not read, and is called only after the ending's
        // other fields are set because it is given the whole round.
        d.round.ending.settled = rules::SettleNow(d.round, finisher, d.round.ending.finish);
    }
    // Waits until thresholds, penalties and ending are in place, so that the round is judged as a
    // whole and not half converted.
    if (std::string broken = rules::CheckRound(d.round); !broken.empty())
        throw BadDocument{"round: " + broken};
    if (d.round.state.turn != Int(game, "currentPlayer", 0, 3))
        throw BadDocument{"round: the turn is not the current player's"};
    // The order's undrawn end is the round's stock, the next tile drawn first.
    const std::vector<rules::TileFace> order = FacesFrom(Member(root, "pileOrder"), "pileOrder");
    if (order.size() != static_cast<size_t>(kStockTiles)) throw BadDocument{"pileOrder: expected 106 tiles"};
    // The drawn part is what the stock does not account for: with 50 tiles left of 106, the first
    // 56 of the order were drawn.
    const size_t drawn = order.size() - d.round.state.stock.size();
    d.drawnOrder.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(drawn));
    // Joining the drawn tiles to the stock must give back the saved order exactly, which proves
    // that its tail and the round's stock agree tile by tile.
    if (d.StockOrder() != order) throw BadDocument{"pileOrder: does not end with the stock"};
    CheckStockOrder(d);
    return d;
}

GameDocument DocumentFrom(const json& root) {
    if (!root.is_object()) throw BadDocument{"expected a JSON object"};
    // The format is checked before the version, so some other JSON file is reported as not a saved
    // game and not as an unknown version.
    if (StringFrom(root, "format") != GameDocument::kFormat) throw BadDocument{"format: not a saved game"};
    const json& version = Member(root, "version");
    if (version.is_number_integer() && version.get<std::int64_t>() == GameDocument::kVersion)
        return DocumentFromVersion2(root);
    if (version.is_number_integer() && version.get<std::int64_t>() == 1) return DocumentFromVersion1(root);
    throw BadDocument{"version: not a version this game reads"};
}

}  // namespace

// The stock keeps its next tile at the back, so it is added in reverse: drawn A B with stock E D C
// gives A B C D E.
std::vector<rules::TileFace> GameDocument::StockOrder() const {
    std::vector<rules::TileFace> order = drawnOrder;
    order.insert(order.end(), round.state.stock.rbegin(), round.state.stock.rend());
    return order;
}

// --- The document as text ---

std::string WriteGameDocument(const GameDocument& d) {
    // Nothing is checked on the way out; a value outside the readers' limits is written as it
    // stands and refused only when the text is read.
    json game;
    game["room"] = d.room;
    game["minBet"] = d.minBet;
    game["bet"] = d.bet;
    game["goldOnTable"] = d.goldOnTable;
    game["pot"] = d.pot;
    game["potBroken"] = d.potBroken;
    game["potBrokenByUser"] = d.potBrokenByUser;
    game["totalRounds"] = d.totalRounds;
    game["round"] = d.roundNumber;
    game["startingPlayer"] = d.startingPlayer;
    game["gameStartingPlayer"] = d.gameStartingPlayer;
    game["doShowAd"] = d.doShowAd;
    game["doGiveExtraJoker"] = d.doGiveExtraJoker;
    game["gameScores"] = d.gameScores;
    game["roundHistory"] = d.roundHistory;
    game["turnsInRound"] = d.turnsInRound;
    game["gamesStarted"] = d.gamesStarted;
    game["gamePlayedAtStart"] = d.gamePlayedAtStart;
    game["goldAfterStake"] = d.goldAfterStake;
    if (d.goldBeforeStake) game["goldBeforeStake"] = *d.goldBeforeStake;
    game["cardStatus"] = d.cardStatus;
    game["roundEnding"] = d.roundEnding;
    // Sits inside "game", where the version 2 reader looks for it, although GameFrom does not read
    // it.
    game["controllers"] = d.controllers;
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
    // The seed is written as text like the generator words, because it too uses all 64 bits.
    root["seal"] = {{"seed", std::to_string(d.seal.seed)},
                    {"salt", rules::ToHex(d.seal.salt)},
                    {"startingSeat", d.seal.options.startingSeat},
                    {"okeyForSeat0", d.seal.options.okeyForSeat0},
                    {"tilesPerSeat", d.seal.options.tilesPerSeat}};
    root["round"] = rules::RoundToJson(d.round);
    root["drawnOrder"] = Faces(d.drawnOrder);
    // Indented by one space per level. Text that is not valid UTF-8 makes dump throw, and that
    // exception passes on to the caller.
    return root.dump(1);
}

// On failure the result is empty and error, when given, holds the reason; on success error is left
// untouched.
std::optional<GameDocument> ReadGameDocument(std::string_view text, std::string* error) {
    // With exceptions switched off, broken text gives a discarded value, which has to be tested
    // before anything is read from it.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    // The library's own exceptions are caught beside BadDocument, so a type mismatch the readers
    // did not test for also ends as a refusal.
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
