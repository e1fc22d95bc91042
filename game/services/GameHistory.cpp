/*
 * Turns the local event log back into totals for the statistics screen and hooks up the
 * end-of-game event that feeds it. Reading goes through the older log and then the current one,
 * line by line, and sorts each JSON object by its kind: design events count round endings,
 * progression events count games and wins, and game lines supply the gold. Lines that cannot be
 * used are counted and skipped, so one bad line costs only itself. The writing side goes through
 * the analytics controller that is live when a game ends.
 */
#include "game/services/GameHistory.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/SmallFile.h"
#include "game/flow/GameManager.h"
#include "game/profile/PlayerSaveData.h"
#include "game/services/AnalyticsController.h"
#include "game/services/AnalyticsLog.h"

namespace okey {
namespace {

// The analytics log turns over at a megabyte; a file far beyond that is not read.
constexpr std::size_t kMaxLogBytes = std::size_t{64} << 20;

// "Room 3" -> 3; anything else (a damaged label) -> -1.
int RoomNumber(const std::string& label) {
    // The number must fill the rest of the label: "Room 3x", "Room " and "Room -2" all give -1, as
    // does a number too large for int.
    const std::string prefix = "Room ";
    if (label.rfind(prefix, 0) != 0) return -1;
    int room = -1;
    const char* first = label.data() + prefix.size();
    const char* last = label.data() + label.size();
    const auto [end, ec] = std::from_chars(first, last, room);
    return ec == std::errc() && end == last && room >= 0 ? room : -1;
}

int FinishIndex(const std::string& name) {
    // The bound equals the size of GameHistory::finishes, so an index returned from here can be
    // used on that array directly. The two must change together.
    for (int i = 0; i < 6; ++i)
        if (GameManager::RoundFinishTypeName(static_cast<GameManager::RoundFinishType>(i)) == name) return i;
    return -1;
}

std::string GameTypeLabel(GameType type) {
    return type == GameType::Folding ? "Folding" : "Normal";
}

}  // namespace

bool GameHistory::empty() const {
    // Damaged lines and logFound play no part: a log that exists but holds nothing usable still
    // counts as empty.
    if (games > 0 || !goldAfterGames.empty()) return false;
    for (const int n : finishes)
        if (n > 0) return false;
    return true;
}

std::vector<std::int64_t> GameHistory::LastGold(size_t n) const {
    // The comparison comes first because the sizes are unsigned and the subtraction would wrap.
    // With 10 values and n = 3 it starts at index 7; with n = 20 it starts at 0 and returns all
    // 10.
    const size_t from = goldAfterGames.size() > n ? goldAfterGames.size() - n : 0;
    return {goldAfterGames.begin() + static_cast<std::ptrdiff_t>(from), goldAfterGames.end()};
}

GameHistory ReadGameHistory(const std::string& dataFolder) {
    GameHistory h;
    std::map<int, GameHistory::Room> rooms;
    const std::string roundPrefix = "End of round: ";
    // The older file must come first, since gold values are appended as they are read and have to
    // end up oldest first.
    for (const char* name : {AnalyticsLog::kOlderFileName, AnalyticsLog::kFileName}) {
        // Through the bounded reader: a pipe or a device in the log's place would hold the screen
        // until a writer came, or never end.
        const engine::SmallFileRead read = engine::ReadSmallFile(dataFolder + "/" + name, kMaxLogBytes);
        if (!read.bytes) continue;
        std::istringstream in(*read.bytes);
        h.logFound = true;
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            // Exceptions are turned off here, so broken JSON comes back as a discarded value. The
            // contains test must precede e["kind"], because indexing a const object with an absent
            // key is undefined.
            const nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_discarded() || !e.is_object() || !e.contains("kind") || !e["kind"].is_string()) {
                ++h.damagedLines;
                continue;
            }
            const std::string kind = e["kind"];
            // value() throws on a field of the wrong type: read strings only when they are strings.
            const auto text = [&e](const char* key) {
                const auto it = e.find(key);
                return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            if (kind == "design") {
                const std::string n = text("name");
                // Other design events are valid but not about rounds, so they are passed over
                // without counting as damaged.
                if (n.rfind(roundPrefix, 0) != 0) continue;
                // The last occurrence is taken, and 9 is the length of ": Finish ", so what
                // follows is the bare finish name. A missing marker or an unknown name makes the
                // line damaged.
                const size_t at = n.rfind(": Finish ");
                const int f = at == std::string::npos ? -1 : FinishIndex(n.substr(at + 9));
                if (f >= 0)
                    ++h.finishes[static_cast<size_t>(f)];
                else
                    ++h.damagedLines;
            } else if (kind == "progression") {
                if (text("status") != "Complete") continue;
                const std::string result = text("prog1");
                const int room = RoomNumber(text("prog2"));
                // Both fields are checked before any total changes, so a damaged line never adds a
                // game without its room or result.
                if ((result != "User won" && result != "User lost") || room < 0) {
                    ++h.damagedLines;
                    continue;
                }
                // The map creates a zeroed entry the first time a room is seen. One "User won" and
                // one "User lost" for "Room 3" leave room 3 with 2 games and 1 win, and add the
                // same to the overall totals.
                GameHistory::Room& r = rooms[room];
                r.room = room;
                ++r.games;
                ++h.games;
                if (result == "User won") {
                    ++r.wins;
                    ++h.wins;
                }
            } else if (kind == "game") {
                const auto gold = e.find("gold");
                if (gold == e.end()) continue;  // a game without a profile store
                // Gold is never negative nor beyond the profile's largest amount.
                if (!gold->is_number_integer() || gold->get<std::int64_t>() < 0 ||
                    gold->get<std::int64_t>() > PlayerSaveData::MaxGold) {
                    ++h.damagedLines;
                    continue;
                }
                h.goldAfterGames.push_back(gold->get<std::int64_t>());
            }
        }
    }
    // The map is ordered by key, which gives the rooms in ascending index.
    for (const auto& [room, r] : rooms) h.rooms.push_back(r);
    if (!h.logFound)
        engine::Log::Info("statistics: no event log in {} yet", dataFolder);
    else if (h.damagedLines > 0)
        engine::Log::Warn("statistics: skipped {} damaged line(s) of the event log in {}", h.damagedLines,
                          dataFolder);
    return h;
}

void BindGameHistory() {
    // An existing listener is kept, whoever set it, so a second call cannot record a game twice.
    if (GameManager::onGameFinished) return;
    GameManager::onGameFinished = [](const GameManager::GameResult& r) {
        // The controller is looked up at each game's end, not captured, so the listener holds no
        // pointer that could outlive it. With no controller the game is not recorded.
        if (AnalyticsController* analytics = AnalyticsController::Instance())
            analytics->SendGameResult(r.room, GameTypeLabel(r.gameType), r.won,
                                      GameManager::RoundFinishTypeName(r.lastFinish), r.rounds, r.bet,
                                      r.goldAfter);
    };
}

}  // namespace okey
