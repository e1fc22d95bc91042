/*
 * Turns a Round into a JSON value and back, refusing a value that does not describe a round the
 * rules could hold. Reading goes through small typed readers that throw a BadValue naming the key
 * at fault. RoundFrom fills the Round part by part, then passes the whole to CheckRound, and
 * RoundFromJson turns a throw into an empty result and an error text. CheckRound tests tiles,
 * racks, table, turn memory and ending in that order, since later tests index by what earlier ones
 * have proved. The writer and the reader share no table of keys, so a field has to be changed in
 * both.
 */
#include "game/rules/RoundCodec.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace okey::rules {

namespace {

using nlohmann::json;

// Thrown by the readers below and caught in RoundFromJson. It does not derive from std::exception,
// so a handler for that type would let it through.
struct BadValue {
    std::string reason;
};

// The limit is for one row, not the whole rack: CheckRound compares it with the length of a row.
constexpr int kMaxRackSlots = 64;
constexpr int kMaxTableSide = 100;  // a set lies in rows and columns 0..99
// Bounds seat scores and settled points in both directions, from minus to plus this value.
constexpr int kMaxPoints = 10000000;

// The reference points into the given object, so it is good only as long as that JSON value lives.
// A key that is present with null counts as found; the caller decides whether null is acceptable.
const json& Member(const json& object, const char* key) {
    if (!object.is_object()) throw BadValue{std::string(key) + ": expected inside an object"};
    const auto it = object.find(key);
    if (it == object.end()) throw BadValue{std::string(key) + ": missing"};
    return *it;
}

int IntFrom(const json& object, const char* key, int low, int high) {
    const json& v = Member(object, key);
    // A number written as 3.0 is a float to the JSON library and is refused here, even though its
    // value is whole.
    if (!v.is_number_integer()) throw BadValue{std::string(key) + ": expected a whole number"};
    // The range is tested on the wide type before the cast, so 5000000000 is reported as out of
    // range instead of being cut down to some other int.
    const auto value = v.get<long long>();
    if (value < low || value > high)
        throw BadValue{std::string(key) + ": " + std::to_string(value) + " is out of range"};
    return static_cast<int>(value);
}

bool BoolFrom(const json& object, const char* key) {
    const json& v = Member(object, key);
    if (!v.is_boolean()) throw BadValue{std::string(key) + ": expected true or false"};
    return v.get<bool>();
}

// Takes the tile's value itself, not the object around it; the key serves only the error text. A
// value that is not a string ends as nullopt and gets the same message as a code that does not
// parse.
TileFace FaceFrom(const json& value, const char* key) {
    const auto face = value.is_string() ? ParseTileCode(value.get<std::string>()) : std::nullopt;
    if (!face) throw BadValue{std::string(key) + ": bad tile code"};
    return *face;
}

// The key must be there even when there is no tile: null means none, while a missing key is an
// error.
std::optional<TileFace> OptionalFaceFrom(const json& object, const char* key) {
    const json& v = Member(object, key);
    if (v.is_null()) return std::nullopt;
    return FaceFrom(v, key);
}

std::array<int, kSeats> FourFrom(const json& object, const char* key, int low, int high) {
    const json& v = Member(object, key);
    if (!v.is_array() || v.size() != kSeats) throw BadValue{std::string(key) + ": expected four numbers"};
    std::array<int, kSeats> out{};
    for (size_t i = 0; i < kSeats; ++i) {
        if (!v[i].is_number_integer()) throw BadValue{std::string(key) + ": expected whole numbers"};
        const auto n = v[i].get<long long>();
        if (n < low || n > high) throw BadValue{std::string(key) + ": out of range"};
        out[i] = static_cast<int>(n);
    }
    return out;
}

json OptionalFace(const std::optional<TileFace>& face) {
    return face ? json(TileCode(*face)) : json(nullptr);
}

Round RoundFrom(const json& root) {
    if (!root.is_object()) throw BadValue{"expected a JSON object"};
    // The version is tested before the other members, so a value of another version is refused for
    // that reason and not for some field it lacks or shapes differently.
    const json& version = Member(root, "version");
    if (!version.is_number_integer() || version.get<long long>() != kRoundValueVersion)
        throw BadValue{"version: not a version this game reads"};
    Round round;
    std::string stateError;
    const auto state = FromJson(Member(root, "state"), &stateError);
    if (!state) throw BadValue{"state: " + stateError};
    round.state = *state;

    const json& rules = Member(root, "rules");
    round.rules.folding = BoolFrom(rules, "folding");
    round.rules.okeyOnRackPoints = IntFrom(rules, "okeyOnRackPoints", 0, 100000);
    const json& table = Member(rules, "table");
    round.rules.table.rows = IntFrom(table, "rows", 1, kMaxTableSide);
    round.rules.table.serialColumns = IntFrom(table, "serialColumns", 0, kMaxTableSide);
    round.rules.table.doubleColumns = IntFrom(table, "doubleColumns", 0, kMaxTableSide);
    const json& seats = Member(rules, "seats");
    if (!seats.is_array() || seats.size() != kSeats) throw BadValue{"seats: expected four"};
    for (size_t s = 0; s < kSeats; ++s) {
        // Comparing a JSON value with text is false for a number or null, so entries of the wrong
        // type fall through to the throw without a type test of their own.
        if (seats[s] == "user")
            round.rules.seats[s] = SeatKind::User;
        else if (seats[s] == "computer")
            round.rules.seats[s] = SeatKind::Computer;
        else
            throw BadValue{"seats: expected \"user\" or \"computer\""};
    }

    round.minValueToOpenSerial = IntFrom(root, "minValueToOpenSerial", 0, 100000);
    round.minNumberToOpenDouble = IntFrom(root, "minNumberToOpenDouble", 0, 100);
    round.penalties = FourFrom(root, "penalties", 0, 100000);

    const json& turn = Member(root, "turnMemory");
    round.turn.takenDiscard = OptionalFaceFrom(turn, "takenDiscard");
    round.turn.openedThisTurn = BoolFrom(turn, "openedThisTurn");
    round.turn.undoneThisTurn = BoolFrom(turn, "undoneThisTurn");
    const json& laid = Member(turn, "laid");
    if (!laid.is_array() || laid.size() > static_cast<size_t>(kTilesInRound))
        throw BadValue{"laid: expected a list of tiles"};
    for (const json& entry : laid) {
        LaidTile tile;
        // These bounds are coarse, as the table's real size is tested later in CheckTurn. The
        // lower bound of 0 matters here, because CheckTurn tests only the upper ends before it
        // uses both numbers as indexes.
        tile.set = IntFrom(entry, "set", 0, kTilesInRound);
        tile.index = IntFrom(entry, "index", 0, kTilesInRound);
        tile.tile = FaceFrom(Member(entry, "tile"), "tile");
        tile.okey = OptionalFaceFrom(entry, "okey");
        round.turn.laid.push_back(tile);
    }

    const json& ending = Member(root, "ending");
    round.ending.over = BoolFrom(ending, "over");
    // The cast itself would accept any number, so the range 0..5 is enforced first. The numbers
    // are the enum's own values, which ties stored rounds to their present numbering.
    round.ending.finish = static_cast<FinishType>(IntFrom(ending, "finish", 0, 5));
    round.ending.finisher = IntFrom(ending, "finisher", -1, kSeats - 1);
    round.ending.settled = FourFrom(ending, "settled", -kMaxPoints, kMaxPoints);

    // Runs last because its tests compare parts with each other, such as the undo stack with the
    // table and the settlement with the racks.
    if (std::string broken = CheckRound(round); !broken.empty()) throw BadValue{std::move(broken)};
    return round;
}

// A face as a number 0..52 (jokers 52), for counting.
int Kind(const TileFace& face) {
    // All jokers share the last index, whatever colour or number the face carries.
    if (face.IsJoker()) return kColors * kHighestNumber;
    // With 13 numbers to a colour, the tile of colour 2 and number 5 becomes 2 x 13 + 4 = 30.
    return static_cast<int>(face.color) * kHighestNumber + (face.number - 1);
}

// Gathers the indicator, stock, put pile, racks, discards and laid sets into one count per face. A
// full round has two of each of the 53 kinds, so a lost tile and a doubled one are both found,
// even when they cancel out in the total.
std::string CheckTiles(const RoundState& state) {
    if (!state.indicator) return "no indicator";
    std::array<int, kColors * kHighestNumber + 1> count{};
    auto add = [&](const TileFace& f) { ++count[static_cast<size_t>(Kind(f))]; };
    add(*state.indicator);
    for (const TileFace& f : state.stock) add(f);
    for (const TileFace& f : state.putPile) add(f);
    for (const SeatState& seat : state.seats) {
        for (const auto& row : seat.rack.rows)
            for (const auto& slot : row)
                if (slot) add(*slot);
        for (const TileFace& f : seat.discards) add(f);
    }
    for (const LaidSet& set : state.table)
        for (const TileFace& f : set.tiles) add(f);
    if (state.TileCount() != kTilesInRound)
        return std::to_string(state.TileCount()) + " tiles instead of " + std::to_string(kTilesInRound);
    for (size_t k = 0; k < count.size(); ++k)
        if (count[k] != 2) {
            // Undoes Kind to name the face in the message: index 30 gives colour 30 / 13 = 2 and
            // number 30 % 13 + 1 = 5. The last index is the joker, whose colour and number here
            // are mere fillers.
            const TileFace face = k + 1 == count.size()
                                      ? TileFace{TileEColor::Black, TileEType::Joker, 1}
                                      : TileFace{static_cast<TileEColor>(k / kHighestNumber),
                                                 TileEType::Number, static_cast<int>(k % kHighestNumber) + 1};
            return std::to_string(count[k]) + " of " + TileCode(face) + " instead of 2";
        }
    return {};
}

std::string CheckTable(const Round& round) {
    const OkeyRule rule = round.Rule();
    const TableShape& shape = round.rules.table;
    std::vector<std::pair<int, int>> places;
    for (size_t i = 0; i < round.state.table.size(); ++i) {
        const LaidSet& set = round.state.table[i];
        const std::string which = "set " + std::to_string(i);
        std::vector<SetTile> read;
        for (const TileFace& f : set.tiles) read.push_back(ReadForSet(rule, f));
        // ValidSet gets a copy, so the column test below still goes by the type stored in the set.
        SetType type = set.type;
        if (!ValidSet(read, 0, static_cast<int>(read.size()), type, true))
            return which + " is not a set of its kind";
        // A row and column both below zero mean the set has no place yet, so the place tests are
        // skipped. With just one of them negative it goes on and is refused below.
        if (set.row < 0 && set.column < 0) continue;
        const bool pair = set.type == SetType::Double;
        // The column range is half open. With the default shape of 2 serial and 3 pair columns,
        // runs and groups may lie in columns 0 and 1, pairs in 2 to 4.
        const int first = pair ? shape.serialColumns : 0;
        const int last = pair ? shape.serialColumns + shape.doubleColumns : shape.serialColumns;
        if (set.row < 0 || set.row >= shape.rows || set.column < first || set.column >= last)
            return which + " lies outside the table's places for its kind";
        if (std::find(places.begin(), places.end(), std::pair(set.row, set.column)) != places.end())
            return which + " lies where another set lies";
        places.emplace_back(set.row, set.column);
    }
    const bool opened = std::any_of(round.state.seats.begin(), round.state.seats.end(),
                                    [](const SeatState& s) { return s.opened != OpenState::NotOpen; });
    // The two facts must agree: sets lie on the table exactly when at least one seat has opened.
    if (opened != !round.state.table.empty())
        return opened ? "a seat opened but the table is empty" : "sets on the table but no seat opened";
    return {};
}

// Indexes the seats by the turn number without testing it, so CheckRound has to prove that number
// first.
std::string CheckTurn(const Round& round) {
    const TurnMemory& turn = round.turn;
    const SeatState& seat = round.state.seats[static_cast<size_t>(round.state.turn)];
    if (turn.takenDiscard) {
        if (round.state.turnState != TurnState::DrawedFromDrop)
            return "a discard taken in a turn that did not take one";
        bool onRack = false;
        // The optional tile holds a value here, so an empty slot cannot match it. Only faces are
        // compared: the other tile with the same face would do as well.
        for (const auto& row : seat.rack.rows)
            for (const auto& slot : row) onRack = onRack || slot == turn.takenDiscard;
        if (!onRack) return "the taken discard is not on the seat's rack";
    }
    if (turn.openedThisTurn && seat.opened == OpenState::NotOpen)
        return "the seat opened this turn but is not open";
    for (const LaidTile& laid : turn.laid) {
        // The set index is tested before it is used, and the tile index before the face is read.
        // Undo relies on each entry still pointing at the very face it laid.
        if (laid.set >= static_cast<int>(round.state.table.size())) return "a laid tile names no set";
        const LaidSet& set = round.state.table[static_cast<size_t>(laid.set)];
        if (laid.index >= static_cast<int>(set.tiles.size()) ||
            set.tiles[static_cast<size_t>(laid.index)] != laid.tile)
            return "a laid tile is not where its set has it";
    }
    return {};
}

std::string CheckEnding(const Round& round) {
    const RoundEnding& end = round.ending;
    // A round still in play must carry the default ending, so that equal positions also compare
    // equal as values.
    if (!end.over) {
        if (end.finisher != -1 || end.finish != FinishType::Regular ||
            end.settled != std::array<int, kSeats>{})
            return "an ending recorded for a round not over";
        return {};
    }
    // A finisher of -1 goes with Regular, the stock running out; a seat number goes with one of
    // the other finishes.
    if ((end.finisher < 0) != (end.finish == FinishType::Regular))
        return "the round's finisher and finish disagree";
    // The settlement is worked out again from the round instead of being believed, so stored
    // points that do not match the racks are refused.
    if (end.settled != SettleNow(round, end.finisher, end.finish))
        return "the settlement is not what the rules give for the racks left";
    if (!round.turn.laid.empty() || round.turn.takenDiscard)
        return "a turn in progress in a round that ended";
    return {};
}

}  // namespace

json RoundToJson(const Round& round) {
    json seats = json::array();
    for (const SeatKind kind : round.rules.seats)
        seats.push_back(kind == SeatKind::User ? "user" : "computer");
    json laid = json::array();
    // Written oldest first and read back with push_back in the same order, so the newest tile is
    // again the last, the one undo takes first.
    for (const LaidTile& tile : round.turn.laid)
        laid.push_back({{"set", tile.set},
                        {"index", tile.index},
                        {"tile", TileCode(tile.tile)},
                        {"okey", OptionalFace(tile.okey)}});
    json root;
    root["version"] = kRoundValueVersion;
    root["state"] = ToJson(round.state);
    root["rules"] = {{"folding", round.rules.folding},
                     {"okeyOnRackPoints", round.rules.okeyOnRackPoints},
                     {"table",
                      {{"rows", round.rules.table.rows},
                       {"serialColumns", round.rules.table.serialColumns},
                       {"doubleColumns", round.rules.table.doubleColumns}}},
                     {"seats", std::move(seats)}};
    root["minValueToOpenSerial"] = round.minValueToOpenSerial;
    root["minNumberToOpenDouble"] = round.minNumberToOpenDouble;
    root["penalties"] = round.penalties;
    root["turnMemory"] = {{"takenDiscard", OptionalFace(round.turn.takenDiscard)},
                          {"openedThisTurn", round.turn.openedThisTurn},
                          {"undoneThisTurn", round.turn.undoneThisTurn},
                          {"laid", std::move(laid)}};
    root["ending"] = {{"over", round.ending.over},
                      {"finish", static_cast<int>(round.ending.finish)},
                      {"finisher", round.ending.finisher},
                      {"settled", round.ending.settled}};
    return root;
}

// On success the error text is left untouched, so the caller should judge by the result and not by
// the text. The pointer may be null. Exceptions other than the two kinds caught here pass on to
// the caller.
std::optional<Round> RoundFromJson(const json& value, std::string* error) {
    try {
        return RoundFrom(value);
    } catch (const BadValue& bad) {
        if (error) *error = bad.reason;
    } catch (const json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

// Returns the first fault found, with the part it belongs to in front, or an empty string when the
// round holds together.
std::string CheckRound(const Round& round) {
    if (std::string broken = CheckTiles(round.state); !broken.empty()) return "tiles: " + broken;
    for (int s = 0; s < kSeats; ++s) {
        const RackState& rack = round.state.seats[static_cast<size_t>(s)].rack;
        // Both rows must have the same length, from 1 to 64 slots.
        if (rack.rows[0].size() != rack.rows[1].size() || rack.rows[0].empty() ||
            rack.rows[0].size() > static_cast<size_t>(kMaxRackSlots))
            return "rack of seat " + std::to_string(s) + ": rows of another shape";
        if (std::abs(round.state.seats[static_cast<size_t>(s)].score) > kMaxPoints)
            return "score of seat " + std::to_string(s) + " out of range";
    }
    // Must come before CheckTurn, which uses this number as an index.
    if (round.state.turn < 0 || round.state.turn >= kSeats) return "turn: no such seat";
    if (std::string broken = CheckTable(round); !broken.empty()) return "table: " + broken;
    if (std::string broken = CheckTurn(round); !broken.empty()) return "turn: " + broken;
    if (std::string broken = CheckEnding(round); !broken.empty()) return "ending: " + broken;
    return {};
}

}  // namespace okey::rules
