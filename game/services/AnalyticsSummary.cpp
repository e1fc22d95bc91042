/*
 * Rebuilds totals by reading the event log line by line and sorting events by kind. Design events
 * give sessions and round finishes, progression events give games, and resource events in "Gold"
 * give the sums. Other kinds add only to the event total.
 */
#include "game/services/AnalyticsSummary.h"

#include <fstream>

#include "game/services/AnalyticsLog.h"

namespace okey {
namespace {

void Count(nlohmann::ordered_json& obj, const std::string& key) {
    // The right side is evaluated first, so contains() is asked before obj[key] on the left
    // creates the entry; a new key starts at 1.
    obj[key] = obj.contains(key) ? obj[key].get<long long>() + 1 : 1;
}

// "Room 3" -> "3", "Type Folding" -> "Folding".
std::string After(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0 ? s.substr(prefix.size()) : s;
}

}  // namespace

nlohmann::ordered_json SummarizeAnalytics(const std::string& dataFolder) {
    nlohmann::ordered_json perRoom = nlohmann::ordered_json::object(),
                           perType = nlohmann::ordered_json::object(),
                           finishes = nlohmann::ordered_json::object();
    long long started = 0, won = 0, lost = 0, quit = 0, sessions = 0, events = 0, skipped = 0;
    double earned = 0, spent = 0;
    const std::string roundPrefix = "End of round: ";
    // Older file first, so the per-room, per-type and finish keys keep the order in which they
    // first occurred. A file that can't be opened adds nothing.
    for (const char* name : {AnalyticsLog::kOlderFileName, AnalyticsLog::kFileName}) {
        std::ifstream in(dataFolder + "/" + name);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            // Parsing without exceptions marks a broken line, such as one cut off mid-write, as
            // discarded.
            const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_discarded() || !e.is_object() || !e.contains("kind") || !e["kind"].is_string()) {
                ++skipped;
                continue;
            }
            ++events;
            const std::string kind = e["kind"];
            if (kind == "design") {
                const std::string n = e.value("name", "");
                if (n == "Session_Start") ++sessions;
                // "End of round: 2: Finish Double" counts under "Double"; 9 is the length of ":
                // Finish ".
                if (n.rfind(roundPrefix, 0) == 0)
                    if (const size_t at = n.rfind(": Finish "); at != std::string::npos)
                        Count(finishes, n.substr(at + 9));
            } else if (kind == "progression") {
                const std::string status = e.value("status", ""), p1 = e.value("prog1", "");
                if (status == "Start" && p1 == "New game") {
                    ++started;
                    // A start without a room is counted under "?", which After leaves unchanged.
                    Count(perRoom, After(e.value("prog2", "?"), "Room "));
                    Count(perType, After(e.value("prog3", "?"), "Type "));
                } else if (status == "Complete") {
                    (p1 == "User won" ? won : lost) += 1;
                } else if (status == "Fail") {
                    ++quit;
                }
            } else if (kind == "resource" && e.value("currency", "") == "Gold" && e.contains("amount") &&
                       e["amount"].is_number()) {
                const double amount = e["amount"].get<double>();
                if (e.value("flow", "") == "Source") earned += amount;
                if (e.value("flow", "") == "Sink") spent += amount;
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
    // Summed as doubles and cut toward zero only here, so 250.5 and 100.25 give 350.
    out["goldEarned"] = static_cast<long long>(earned);
    out["goldSpent"] = static_cast<long long>(spent);
    out["events"] = events;
    out["skippedLines"] = skipped;
    return out;
}

}  // namespace okey
