#pragma once
// A whole round (rules::Round) as one JSON value and back, and the facts every round holds. The
// reader checks every member's kind and range and then the round as a whole (CheckRound), so a
// damaged or edited value gives no round and the reason; nothing is half read or guessed.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "game/rules/Round.h"

namespace okey::rules {

// Version of the JSON form of a Round (its "state" member carries RoundState's own version).
constexpr int kRoundValueVersion = 1;

// The round: its state (RoundState's JSON form), rules, thresholds, penalties, this turn's memory
// and how it ended.
nlohmann::json RoundToJson(const Round& round);
// The round written by RoundToJson; none, and why in `error`, for anything malformed, out of range
// or breaking one of CheckRound's facts.
std::optional<Round> RoundFromJson(const nlohmann::json& value, std::string* error = nullptr);

// What holds for every round the rules can reach; empty when it holds, else the first fact broken:
// exactly the 106 tiles of one stock with an indicator; racks of two rows of equal length; every
// laid set a set of its kind under the round's okey, in a place of the table's shape for its kind
// (or not placed), no two in one place; sets on the table only once a seat opened, and an opened
// seat only with sets on the table; this turn's memory naming tiles that are where it says (the
// taken discard on the seat's rack, each laid tile in its set); an ended round with a finisher
// whose finish is not Regular (or the stock run out, with none) and the settlement the rules give.
std::string CheckRound(const Round& round);

}  // namespace okey::rules
