#pragma once
// Base of the widgets the pointer works (Button, Toggle, Slider, InputField). The UI system
// routes the pointer to them and keeps their state; the state tints the target graphic (by
// default the Graphic on the same object). A widget takes input only when it is interactable,
// enabled, on an active object and no TransparencyGroup above it turns interaction off.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;

class Selectable : public Component {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normal = Color::White();
        Color highlighted{0.96f, 0.96f, 0.96f, 1};
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    Selectable();
    ~Selectable() override;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool i) { interactable_ = i; }
    // Interactable, enabled, active, and allowed by every transparency group above.
    bool IsInteractable() const;

    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g) { target_ = g; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    State state() const { return state_; }

    // Pointer events from the UI system (screen pixels). A drag goes to a widget that wants drags
    // (a slider) from the first move; otherwise to the scroll list around it, which cancels the click.
    virtual void OnPointerDown(Vec2 /*screen*/) {}
    virtual void OnDrag(Vec2 /*screen*/) {}
    virtual void OnPointerUp(Vec2 /*screen*/) {}
    virtual void OnClick() {}
    virtual bool WantsDrag() const { return false; }

    void OnDisable() override;
    // Called by the UI system once per frame.
    void SetState(State s);

  private:
    bool interactable_ = true;
    Graphic* target_ = nullptr;
    ColorBlock colors_;
    State state_ = State::Normal;
};

}  // namespace engine
