#pragma once
// The player's statistics as pictures, opened from the profile screen: games and wins per room
// (pairs of bars), how the rounds ended (one bar per finish type) and the gold after each of the
// last games (a line chart with labelled axes, amounts through GoldFormatter). It reads the event
// log (GameHistory) and the profile each time it opens; with no game recorded it shows a note
// instead of the charts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/services/GameHistory.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
class Text;
class UIImage;
class UIPolyline;
}  // namespace engine

namespace okey {

class StatisticsController : public engine::Component {
  public:
    static constexpr int kRoomSlots = 10;  // the highest rooms played are shown
    static constexpr int kGoldGames = 20;  // games on the gold line
    static constexpr int kGoldTicks = 3;   // labelled gold values on the vertical axis

    void OnEnable() override { Refresh(); }
    // Reads the history of the data folder (or the one given) and the live profile, and redraws.
    void Refresh();
    void Show(const GameHistory& history);
    const GameHistory& history() const { return history_; }

    // Set by the builder.
    engine::SceneObject* layer = nullptr;
    engine::SceneObject* charts = nullptr;  // hidden when nothing was recorded
    engine::Text* emptyText = nullptr;
    engine::Text* summary = nullptr;
    struct RoomSlot {
        engine::SceneObject* root = nullptr;
        engine::UIImage* games = nullptr;  // bars filled from the bottom
        engine::UIImage* wins = nullptr;
        engine::Text* label = nullptr;
        engine::Text* gamesValue = nullptr;
        engine::Text* winsValue = nullptr;
    };
    std::array<RoomSlot, kRoomSlots> rooms{};
    engine::Text* roomsMax = nullptr;  // the value at the top of the bars' axis
    struct FinishRow {
        engine::UIImage* bar = nullptr;  // filled from the left
        engine::Text* value = nullptr;
    };
    std::array<FinishRow, 6> finishes{};
    engine::UIPolyline* goldLine = nullptr;
    std::array<engine::UIPolyline*, kGoldGames> goldDots{};  // one dot per game on the line
    std::array<engine::Text*, kGoldTicks> goldTicks{};       // bottom, middle, top
    std::array<engine::Text*, 2> gameTicks{};                // the first and the last game on the line
    engine::Text* noGoldText = nullptr;
    // The data folder read by Refresh (empty: the platform's persistent data folder).
    std::string dataFolder;

  private:
    GameHistory history_;
};

struct StatisticsParts {
    engine::SceneObject* layer = nullptr;  // shown and hidden; starts hidden
    engine::SceneObject* panel = nullptr;
    StatisticsController* controller = nullptr;
    engine::Button* close = nullptr;
};

// Builds the screen as the last child of canvas (a 1280x720 Fit canvas), hidden.
StatisticsParts BuildStatisticsScreen(engine::Scene& scene, engine::SceneObject& canvas);

// The gold line's points for gold values (oldest first): x from 0 to 1 in steps, y from 0 at
// bottom to 1 at top between the range's ends (GoldAxis).
struct GoldAxis {
    std::int64_t low = 0, high = 0;  // the axis' ends, low < high
};
GoldAxis GoldAxisFor(const std::vector<std::int64_t>& gold);
std::vector<engine::Vec2> GoldLinePoints(const std::vector<std::int64_t>& gold, GoldAxis axis);

}  // namespace okey
