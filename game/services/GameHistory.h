#pragma once
// The player's recorded games, read back from the local event log (analytics.1.jsonl, then
// analytics.jsonl) for the statistics screen:
//   - games and wins per room, from the end-of-game progression events ("User won" / "User lost");
//   - rounds by how they ended, from the end-of-round design events;
//   - the user's gold after each game, from the "game" lines (AnalyticsController::SendGameResult).
// A missing log gives an empty history; damaged lines are skipped and counted; both are logged,
// nothing throws. BindGameHistory has the game manager's end of every game recorded in the log.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace okey {

struct GameHistory {
    struct Room {
        int room = 0;  // index into GameDynamics::ROOMS
        int games = 0;
        int wins = 0;
    };
    std::vector<Room> rooms;  // rooms with at least one game, by room index
    // Rounds by finish type, indexed by the finish type's value (Regular 0 .. FromHandAndOkey 5).
    std::array<int, 6> finishes{};
    // The user's gold after each recorded game, oldest first.
    std::vector<std::int64_t> goldAfterGames;
    int games = 0, wins = 0;
    bool logFound = false;
    int damagedLines = 0;

    // Nothing to draw: no game and no round recorded.
    bool empty() const;
    // The last n gold values (all when fewer), oldest first.
    std::vector<std::int64_t> LastGold(size_t n) const;
};

// The history in the data folder's event log.
GameHistory ReadGameHistory(const std::string& dataFolder);

// Records every finished game through the live AnalyticsController (idempotent).
void BindGameHistory();

}  // namespace okey
