/*
 * Turns a round into JSON and back, and counts its tiles. Writing runs from WriteJson through
 * ToJson, with TileCode making the tile strings. Reading runs from ReadJson through FromJson to
 * RoundFrom, whose helpers throw at the first fault; FromJson catches that, so a caller gets a
 * complete state or none. Both directions rely on the same keys, enum numbers and colour letters,
 * so a change on one side needs its match on the other.
 */
#include "game/rules/RoundState.h"

#include <nlohmann/json.hpp>

namespace okey::rules {

namespace {

using nlohmann::json;

// Indexed by the numeric value of TileEColor in both TileCode and ParseTileCode. Changing the
// order would give codes already stored a different colour.
constexpr std::array<char, kColors> kColorLetters = {'K', 'B', 'R', 'Y'};

// A reading error carried out of the nested readers; ReadJson turns it into its result.
struct BadRound {
    std::string reason;
};

json Faces(const std::vector<TileFace>& faces) {
    json out = json::array();
    for (const TileFace& face : faces) out.push_back(TileCode(face));
    return out;
}

TileFace FaceFrom(const json& value, const char* where) {
    if (!value.is_string()) throw BadRound{std::string(where) + ": a tile code must be a string"};
    const auto face = ParseTileCode(value.get<std::string>());
    if (!face) throw BadRound{std::string(where) + ": bad tile code \"" + value.get<std::string>() + "\""};
    return *face;
}

// The list order is kept, because it carries meaning: the last stock tile is the next one drawn
// and the last discard is the top of its pile.
std::vector<TileFace> FacesFrom(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        throw BadRound{std::string(key) + ": expected a list of tiles"};
    std::vector<TileFace> out;
    out.reserve(it->size());
    for (const json& value : *it) out.push_back(FaceFrom(value, key));
    return out;
}

int IntFrom(const json& object, const char* key, int low, int high) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        throw BadRound{std::string(key) + ": expected a whole number"};
    // The range test runs on the wide value, before the cast to int. 4294967297 is therefore
    // refused as out of range, where narrowing it first would typically give 1.
    const auto value = it->get<long long>();
    if (value < low || value > high)
        throw BadRound{std::string(key) + ": " + std::to_string(value) + " is out of range"};
    return static_cast<int>(value);
}

RackState RackFrom(const json& value) {
    if (!value.is_array() || value.size() != kRackRows) throw BadRound{"rack: expected two rows"};
    RackState rack;
    for (int r = 0; r < kRackRows; ++r) {
        const json& row = value[static_cast<std::size_t>(r)];
        if (!row.is_array()) throw BadRound{"rack: a row must be a list"};
        // A null slot is kept as an empty optional instead of being skipped, so the tiles after it
        // stay in their places on the rack.
        for (const json& slot : row)
            rack.rows[static_cast<std::size_t>(r)].push_back(
                slot.is_null() ? std::nullopt : std::optional(FaceFrom(slot, "rack")));
    }
    // Checked once both rows are read. Any length passes as long as the two agree, including two
    // empty rows.
    if (rack.rows[0].size() != rack.rows[1].size()) throw BadRound{"rack: rows of unequal length"};
    return rack;
}

RoundState RoundFrom(const json& root) {
    if (!root.is_object()) throw BadRound{"expected a JSON object"};
    RoundState state;
    // A missing version is accepted, since the first form had none; one that is present must be a
    // whole number from 1 to kRoundStateVersion.
    if (const auto version = root.find("version"); version != root.end()) {
        if (!version->is_number_integer() || version->get<long long>() < 1 ||
            version->get<long long>() > kRoundStateVersion)
            throw BadRound{"version: not a version this game reads"};
    }
    const auto indicator = root.find("indicator");
    if (indicator == root.end()) throw BadRound{"indicator: missing"};
    // Null is a valid value meaning no indicator yet, while a missing key has already been refused
    // above.
    if (!indicator->is_null()) state.indicator = FaceFrom(*indicator, "indicator");
    state.stock = FacesFrom(root, "stock");
    state.putPile = FacesFrom(root, "putPile");
    state.turn = IntFrom(root, "turn", 0, kSeats - 1);
    // The bounds match the first and last TurnState values, so the cast cannot give an unnamed
    // state. A new state needs the upper bound raised with it, as does a new OpenState below.
    state.turnState = static_cast<TurnState>(IntFrom(root, "turnState", 0, 3));

    const auto seats = root.find("seats");
    if (seats == root.end() || !seats->is_array() || seats->size() != kSeats)
        throw BadRound{"seats: expected four seats"};
    for (int s = 0; s < kSeats; ++s) {
        const json& seat = (*seats)[static_cast<std::size_t>(s)];
        if (!seat.is_object()) throw BadRound{"seats: a seat must be an object"};
        SeatState& out = state.seats[static_cast<std::size_t>(s)];
        const auto rack = seat.find("rack");
        if (rack == seat.end()) throw BadRound{"rack: missing"};
        out.rack = RackFrom(*rack);
        out.discards = FacesFrom(seat, "discards");
        out.opened = static_cast<OpenState>(IntFrom(seat, "opened", 0, 2));
        out.score = IntFrom(seat, "score", -1000000, 1000000);
    }

    const auto table = root.find("table");
    if (table == root.end() || !table->is_array()) throw BadRound{"table: expected a list of sets"};
    for (const json& set : *table) {
        if (!set.is_object()) throw BadRound{"table: a set must be an object"};
        LaidSet laid;
        laid.type = static_cast<SetType>(IntFrom(set, "type", 0, 3));
        laid.tiles = FacesFrom(set, "tiles");
        // Positions came with version 2; a set without them is laid where it fits.
        if (set.contains("row") || set.contains("column")) {
            // Either key alone makes both required, because IntFrom throws on a missing one. A set
            // with neither keeps -1 for both.
            laid.row = IntFrom(set, "row", -1, 99);
            laid.column = IntFrom(set, "column", -1, 99);
        }
        state.table.push_back(std::move(laid));
    }
    return state;
}

}  // namespace

int RackState::TileCount() const {
    int count = 0;
    for (const auto& row : rows)
        for (const auto& slot : row) count += slot.has_value() ? 1 : 0;
    return count;
}

int RoundState::TileCount() const {
    // The rack part counts filled slots only, so the sum does not depend on how long the racks
    // are.
    int count = (indicator ? 1 : 0) + static_cast<int>(stock.size() + putPile.size());
    for (const SeatState& seat : seats)
        count += seat.rack.TileCount() + static_cast<int>(seat.discards.size());
    for (const LaidSet& set : table) count += static_cast<int>(set.tiles.size());
    return count;
}

std::string TileCode(const TileFace& face) {
    if (face.IsJoker()) return "J";
    const int c = static_cast<int>(face.color);
    // A colour outside the table is written as '?', a letter ParseTileCode refuses, so such a face
    // can be written but not read back.
    std::string code(1, c >= 0 && c < kColors ? kColorLetters[static_cast<std::size_t>(c)] : '?');
    return code + std::to_string(face.number);
}

std::optional<TileFace> ParseTileCode(std::string_view code) {
    // The code holds no colour or number for a joker, so each one reads back as black 1, whatever
    // its face held when written.
    if (code == "J") return TileFace{TileEColor::Black, TileEType::Joker, 1};
    // Refusing a zero right after the letter leaves each tile one spelling: R5 is read, R05 is
    // not. The length limit allows two digits at most.
    if (code.size() < 2 || code.size() > 3 || code[1] == '0') return std::nullopt;
    int color = -1;
    for (int c = 0; c < kColors; ++c)
        if (kColorLetters[static_cast<std::size_t>(c)] == code[0]) color = c;
    if (color < 0) return std::nullopt;
    int number = 0;
    for (char d : code.substr(1)) {
        if (d < '0' || d > '9') return std::nullopt;
        // For K13 the number goes from 0 to 1, then to 1 * 10 + 3 = 13.
        number = number * 10 + (d - '0');
    }
    if (number < 1 || number > kHighestNumber) return std::nullopt;
    return TileFace{static_cast<TileEColor>(color), TileEType::Number, number};
}

std::string WriteJson(const RoundState& state) {
    return ToJson(state).dump();
}

json ToJson(const RoundState& state) {
    json root;
    root["version"] = kRoundStateVersion;
    // Both branches are wrapped in json because the conditional operator needs them to have a
    // common type.
    root["indicator"] = state.indicator ? json(TileCode(*state.indicator)) : json(nullptr);
    root["stock"] = Faces(state.stock);
    json seats = json::array();
    for (const SeatState& seat : state.seats) {
        json rack = json::array();
        for (const auto& row : seat.rack.rows) {
            json slots = json::array();
            for (const auto& slot : row) slots.push_back(slot ? json(TileCode(*slot)) : json(nullptr));
            rack.push_back(std::move(slots));
        }
        seats.push_back({{"rack", std::move(rack)},
                         {"discards", Faces(seat.discards)},
                         {"opened", static_cast<int>(seat.opened)},
                         {"score", seat.score}});
    }
    root["seats"] = std::move(seats);
    json table = json::array();
    for (const LaidSet& set : state.table)
        table.push_back({{"type", static_cast<int>(set.type)},
                         {"tiles", Faces(set.tiles)},
                         {"row", set.row},
                         {"column", set.column}});
    root["table"] = std::move(table);
    root["putPile"] = Faces(state.putPile);
    root["turn"] = state.turn;
    root["turnState"] = static_cast<int>(state.turnState);
    return root;
}

std::optional<RoundState> ReadJson(std::string_view text, std::string* error) {
    // With exceptions turned off, the parser reports broken text as a discarded value, which has
    // to be tested before the value is used.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    return FromJson(root, error);
}

std::optional<RoundState> FromJson(const json& root, std::string* error) {
    // Two kinds of failure end here: BadRound from the readers' own checks and exceptions from the
    // JSON library. Both become an empty result, with the reason stored only if the caller passed
    // a string. On success the error string is left untouched, so the result tells whether reading
    // worked, not the string.
    try {
        return RoundFrom(root);
    } catch (const BadRound& bad) {
        if (error) *error = bad.reason;
    } catch (const json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

}  // namespace okey::rules
