#pragma once
// Shows whose turn it is: the glow behind the card of the seat that plays, and, while the user may
// draw, a soft light under the stock and under the pile the user draws from (the previous seat's
// discard pile, when it holds a tile). The lights are plain objects that this component switches
// on and off; they sit behind the pieces and take no pointer, so the highlights the pieces show
// themselves (a pile lit under a dragged tile) stay as they are.
#include <array>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace okey {

class TableContext;

class TurnIndicator : public engine::Component {
  public:
    // By seat index: the glow behind each player card and the light under each discard pile.
    std::array<engine::SceneObject*, 4> cardGlows{};
    std::array<engine::SceneObject*, 4> pileLights{};
    engine::SceneObject* stockLight = nullptr;

    // The table it shows (bound when the scene is built); the detached context until then.
    void BindTable(TableContext& table) { context = &table; }

    // The seat whose card glows (-1 between rounds) and whether the user may draw now.
    int LitSeat() const;
    bool UserMayDraw() const;

    // Follows the table at the end of every frame, after the turn hand-over of that frame.
    void Start() override;
    void Refresh();

  private:
    TableContext* context = nullptr;
};

}  // namespace okey
