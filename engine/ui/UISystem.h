#pragma once
// The screen-space UI as an engine system: pointer routing at the start of each frame, tweens and
// the caret blink after Update, and drawing of every active canvas over the world.
//
// Pointer routing (BeginFrame): the pointer is tested against the widgets of all active canvases,
// topmost first (the last drawn wins). Inactive objects, disabled graphics, widgets that are not
// interactable (with everything under them), subtrees under a transparency group that does not
// block raycasts, and fully faded groups (alpha 0) let the pointer through. Whenever the pointer
// is over a blocking element on a press or release frame, and while a press the UI took is held,
// Input::SetPointerOverUI(true) tells the world to ignore it. A press goes to the nearest
// interactable widget at or above the element hit; a click fires on release over that same widget,
// unless the press became a drag of a scroll list. Sliders follow the pointer while held.
//
// The system registers itself with the engine when first used (creating any canvas does that).
// It reads the pointer as the app loop sampled it before Engine::Tick. The app draws it with an
// overlay pass: Application::AddOverlayPass([](RenderDevice& d) { UISystem::Get().Draw(d); }).
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TransparencyGroup.h"

namespace engine {

class Canvas;
class InputField;
class RenderDevice;
class ScrollList;
class Selectable;
class Tween;

class UISystem : public EngineSystem {
  public:
    static UISystem& Get();
    // Adds the system to the engine's loop if it is not there (idempotent).
    void EnsureRegistered();

    void BeginFrame() override;
    void LateUpdate() override;
    void OnSceneUnload() override;
    // Draws every active root canvas in sort order; children after parents in sibling order.
    // While something is drawn on top (SceneObject::drawnOnTop), Part::Still leaves those subtrees
    // out and Part::Top draws only them (in the same order and with the same clips).
    enum class Part { All, Still, Top };
    void Draw(RenderDevice& device, Part part = Part::All);

    // What the pointer would hit at a screen point.
    struct Hit {
        SceneObject* object = nullptr;     // the topmost blocking element (null: nothing, the world)
        Selectable* selectable = nullptr;  // the interactable widget that takes a press there
        ScrollList* scroll = nullptr;      // the scroll list around it
        bool blocking() const { return object != nullptr; }
    };
    Hit Raycast(Vec2 screen) const;

    // Backend hooks: wheel notches this frame (positive = away from the user), and the focused
    // field (the backend turns text input on while there is one).
    void AddWheel(float notches) { wheel_ += notches; }
    InputField* focusedInput() const { return focused_; }
    bool caretVisible() const { return caretOn_; }
    void ResetCaretBlink();

    Selectable* pressed() const { return press_; }

    static constexpr float kDragThreshold = 10.0f;  // screen pixels before a press becomes a drag
    static constexpr float kCaretBlinkHalfPeriod = 0.5f;

    // Widget bookkeeping (called by the widgets themselves).
    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);
    void RegisterSelectable(Selectable* s);
    void UnregisterSelectable(Selectable* s);
    void RegisterTween(Tween* t);
    void UnregisterTween(Tween* t);
    void Release(Selectable* s);  // forget a widget that is going away
    void Release(ScrollList* s);
    void SetFocus(InputField* f);
    void ClearFocus(InputField* f);

  private:
    UISystem() = default;
    std::vector<Canvas*> SortedCanvases() const;
    void UpdateStates(const Hit& hit);

    struct DrawState;
    // onTop: the node is inside a subtree drawn on top.
    void DrawNode(DrawState& ds, const SceneObject& o, const RectTransform::Frame& frame,
                  TransparencyGroup::Effect inherited, bool onTop) const;
    struct RayState;
    void RayNode(RayState& rs, const SceneObject& o, const RectTransform::Frame& frame,
                 TransparencyGroup::Effect fx, Selectable* sel, bool selOk, ScrollList* scroll) const;

    std::vector<Canvas*> canvases_;
    std::vector<Selectable*> selectables_;
    std::vector<Tween*> tweens_;

    Selectable* hovered_ = nullptr;
    Selectable* press_ = nullptr;
    ScrollList* pressScroll_ = nullptr;
    bool pressTaken_ = false;  // the press landed on the UI
    bool dragging_ = false;
    bool clickEligible_ = false;
    Vec2 pressPos_{}, lastPos_{};
    InputField* focused_ = nullptr;
    float wheel_ = 0;
    float caretTime_ = 0;
    bool caretOn_ = true;
};

}  // namespace engine
