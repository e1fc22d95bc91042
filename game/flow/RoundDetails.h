#pragma once
// The score table's details view of one seat: the tiles left on its rack, drawn as tiles with what
// each counts, and the lines that make up the round's score (the basis, the okeys' points, the
// factor of a special finish, the penalties), ending in the score the table shows. The numbers
// come from the rules' breakdown (rules::BreakDownSeat); this view only lays them out.
//
// Scene data: a title text, a container for the tiles (tiles are laid out in one row, centred),
// a column of line texts, one per possible line, and the deal's two lines: its opened seal and
// how to check it with the tool.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/rules/RoundBreakdown.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace okey {

class RoundDetails : public engine::Component {
  public:
    // Size of a drawn tile and the gap between tiles, in canvas units.
    static constexpr float kTileWidth = 30.0f;
    static constexpr float kTileHeight = 48.0f;
    static constexpr float kTileGap = 3.0f;

    // --- Scene data ---
    engine::Text* title = nullptr;
    engine::RectTransform* tileRow = nullptr;
    std::vector<engine::Text*> lines;
    // Under the lines: the round's opened deal seal and the command that checks it (either may be
    // missing).
    engine::Text* dealReveal = nullptr;
    engine::SceneObject* dealCheck = nullptr;

    // Shows the seat's breakdown; `name` is shown literally.
    void Show(const std::string& name, int round, const rules::RoundBreakdown& breakdown);
    // The opened seal of the round (empty: the deal lines are hidden, nothing was sealed).
    void ShowDeal(const std::string& reveal);
    void Hide();
    bool IsShown() const;

    // The localized lines of a breakdown, in the order shown.
    static std::vector<std::string> Lines(const rules::RoundBreakdown& breakdown, rules::FinishType finish);

    // Read-outs for tests: the lines shown, and each drawn tile's value text.
    std::vector<std::string> ShownLines() const;
    std::vector<std::string> TileValues() const;
    int TileCount() const { return static_cast<int>(tileObjects.size()); }

    // The round's finish type (for the factor's line); set with the breakdowns.
    rules::FinishType finish = rules::FinishType::Regular;

  private:
    void ClearTiles();

    std::vector<engine::SceneObject*> tileObjects;
    std::vector<engine::Text*> tileValueTexts;
};

}  // namespace okey
