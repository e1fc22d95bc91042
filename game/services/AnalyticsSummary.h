#pragma once
// Reads the local event log (analytics.1.jsonl, then analytics.jsonl) and sums it up: games
// started per room and per game type, games won and lost, abandoned games, round finish types,
// and gold earned and spent. Damaged lines are counted and skipped.
#include <nlohmann/json.hpp>
#include <string>

namespace okey {

nlohmann::ordered_json SummarizeAnalytics(const std::string& dataFolder);

}  // namespace okey
