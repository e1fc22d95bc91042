#include "game/services/AnalyticsSummary.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/platform/SmallFile.h"
#include "game/profile/PlayerSaveData.h"
#include "game/services/AnalyticsLog.h"

namespace okey {
namespace {

// The analytics log turns over at a megabyte; a file far beyond that is not read.
constexpr std::size_t kMaxLogBytes = std::size_t{64} << 20;

void Count(nlohmann::ordered_json& obj, const std::string& key) {
    // The right side is evaluated first, so contains() is asked before obj[key] on the left
    // creates the entry; a new key starts at 1.
    obj[key] = obj.contains(key) ? obj[key].get<long long>() + 1 : 1;
}

// "Room 3" -> "3", "Type Folding" -> "Folding".
std::string After(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0 ? s.substr(prefix.size()) : s;
}

// A field's text, or `fallback` when it is missing or not a string (json::value would throw, and
// one damaged line must not stop the summary).
std::string Text(const nlohmann::json& e, const char* key, const char* fallback = "") {
    const auto it = e.find(key);
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
}

}  // namespace

nlohmann::ordered_json SummarizeAnalytics(const std::string& dataFolder) {
    nlohmann::ordered_json perRoom = nlohmann::ordered_json::object(),
                           perType = nlohmann::ordered_json::object(),
                           finishes = nlohmann::ordered_json::object();
    long long started = 0, won = 0, lost = 0, quit = 0, sessions = 0, events = 0, skipped = 0;
    double earned = 0, spent = 0;
    const std::string roundPrefix = "End of round: ";
    for (const char* name : {AnalyticsLog::kOlderFileName, AnalyticsLog::kFileName}) {
        // Through the bounded reader: a pipe or a device in the log's place would hold the summary
        // until a writer came, or never end.
        const engine::SmallFileRead read = engine::ReadSmallFile(dataFolder + "/" + name, kMaxLogBytes);
        if (!read.bytes) continue;
        std::istringstream in(*read.bytes);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_discarded() || !e.is_object() || !e.contains("kind") || !e["kind"].is_string()) {
                ++skipped;
                continue;
            }
            ++events;
            const std::string kind = e["kind"];
            if (kind == "design") {
                const std::string n = Text(e, "name");
                if (n == "Session_Start") ++sessions;
                if (n.rfind(roundPrefix, 0) == 0)
                    if (const size_t at = n.rfind(": Finish "); at != std::string::npos)
                        Count(finishes, n.substr(at + 9));
            } else if (kind == "progression") {
                const std::string status = Text(e, "status"), p1 = Text(e, "prog1");
                if (status == "Start" && p1 == "New game") {
                    ++started;
                    Count(perRoom, After(Text(e, "prog2", "?"), "Room "));
                    Count(perType, After(Text(e, "prog3", "?"), "Type "));
                } else if (status == "Complete") {
                    (p1 == "User won" ? won : lost) += 1;
                } else if (status == "Fail") {
                    ++quit;
                }
            } else if (kind == "resource" && Text(e, "currency") == "Gold" && e.contains("amount") &&
                       e["amount"].is_number()) {
                // An amount no profile could hold is damage: it would swamp the sums (or overflow
                // them on the way to whole numbers).
                const double amount = e["amount"].get<double>();
                if (!(amount >= 0 && amount <= static_cast<double>(PlayerSaveData::MaxGold))) {
                    --events;
                    ++skipped;
                    continue;
                }
                if (Text(e, "flow") == "Source") earned += amount;
                if (Text(e, "flow") == "Sink") spent += amount;
            }
        }
    }
    nlohmann::ordered_json out;
    out["sessions"] = sessions;
    out["gamesStarted"] = started;
    out["gamesPerRoom"] = perRoom;
    out["gamesPerType"] = perType;
    out["gamesWon"] = won;
    out["gamesLost"] = lost;
    out["gamesQuit"] = quit;
    out["finishTypes"] = finishes;
    // Each amount is at most MaxGold (2^62), but enough of them still pass the largest whole number.
    const auto whole = [](double sum) {
        return sum < 9.2e18 ? static_cast<long long>(sum) : std::numeric_limits<long long>::max();
    };
    out["goldEarned"] = whole(earned);
    out["goldSpent"] = whole(spent);
    out["events"] = events;
    out["skippedLines"] = skipped;
    return out;
}

}  // namespace okey
