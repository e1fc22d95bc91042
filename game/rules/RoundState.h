#pragma once
// One round of a four-seat table as plain values: the indicator, the stock in drawing order, every
// rack's slots, the table's rows of laid sets, each seat's discard pile, the put pile, the scores
// and whose turn it is in which state. It can be copied, compared, written to JSON and read back,
// so a position can be stored, replayed or handed to a search without any scene.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/SetRules.h"
#include "game/rules/TileFace.h"
#include "game/rules/Turn.h"

namespace okey::rules {

// A rack: two rows of slots, each empty or holding one tile. Rows all have the same length.
struct RackState {
    std::array<std::vector<std::optional<TileFace>>, kRackRows> rows;

    int TileCount() const;
    bool operator==(const RackState&) const = default;
};

// A set laid on the table, its tiles in lying order, and where it lies: the table's row and
// column (-1 when not known; the table then lays it in the first empty row of its kind).
struct LaidSet {
    SetType type = SetType::SequentialAscending;
    std::vector<TileFace> tiles;
    int row = -1;
    int column = -1;
    bool operator==(const LaidSet&) const = default;
};

struct SeatState {
    RackState rack;
    std::vector<TileFace> discards;  // the seat's discard pile, the top last
    OpenState opened = OpenState::NotOpen;
    int score = 0;  // the round's score so far (penalties included)
    bool operator==(const SeatState&) const = default;
};

// Version of the JSON form. 1 had no version member and no set positions; it still reads.
constexpr int kRoundStateVersion = 2;

struct RoundState {
    std::optional<TileFace> indicator;  // none before the deal
    std::vector<TileFace> stock;        // the next tile drawn is the last
    std::array<SeatState, kSeats> seats;
    std::vector<LaidSet> table;  // the sets laid out (a captured round lists them by place: column, then row)
    std::vector<TileFace> putPile;  // tiles finished with (the winning discard)
    int turn = 0;                   // seat index 0-3
    TurnState turnState = TurnState::Waiting;

    // Every tile the round holds, wherever it lies (the indicator included).
    int TileCount() const;
    bool operator==(const RoundState&) const = default;
};

// The round as one JSON object (tile faces as codes "R5", "K13", "J"; empty slots as null), with
// its "version".
std::string WriteJson(const RoundState& state);
// The same as a JSON value, for documents that hold a round among other things.
nlohmann::json ToJson(const RoundState& state);
// The round written by WriteJson. Anything malformed (broken JSON, a bad tile code, a seat index
// out of range, rows of unequal length, a wrong number of seats) gives no state and a reason in
// `error`; nothing is guessed.
std::optional<RoundState> ReadJson(std::string_view text, std::string* error = nullptr);
std::optional<RoundState> FromJson(const nlohmann::json& value, std::string* error = nullptr);

// "R5", "K13", "J"; and back (nothing for a malformed code).
std::string TileCode(const TileFace& face);
std::optional<TileFace> ParseTileCode(std::string_view code);

}  // namespace okey::rules
