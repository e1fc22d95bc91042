#pragma once
// Help for a newcomer at the table: the okey's face beside the indicator while a round is played,
// and, in the first round of a profile that has played no game yet, a short note that the
// face-down tile on the rack (blank in the classic deck, the back's pattern in the others) is the
// okey; only while the user's rack holds an okey. The note goes away when it is clicked (for the
// rest of the process) or when the round ends; after the first game it is not shown again.
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace okey {

class TableContext;

class TableHints : public engine::Component {
  public:
    engine::SceneObject* okeyHint = nullptr;     // the note (a UI panel with a button)
    engine::SpriteRenderer* okeyFace = nullptr;  // the okey's face beside the indicator
    engine::SceneObject* okeyFaceCaption = nullptr;

    // The table it helps at (bound when the scene is built); the detached context until then.
    void BindTable(TableContext& table) { context = &table; }

    void Update() override;
    // The note's button.
    static void Dismiss();
    static void ResetDismissed() { dismissed = false; }
    // Whether an okey lies on the user's rack.
    bool UserHoldsOkey() const;

  private:
    static inline bool dismissed = false;
    TableContext& Context() const;
    TableContext* context = nullptr;
    int shownFace = -1;  // number * 4 + colour of the face shown, -1 when none
};

}  // namespace okey
