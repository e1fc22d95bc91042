/*
 * Runs the UI once per frame over the registered canvases, widgets and tweens. BeginFrame raycasts
 * the pointer, handles press, drag, release, keys and wheel with that one hit, and then sets the
 * widget states; LateUpdate advances tweens and the caret; Draw paints the canvases. RayNode and
 * DrawNode walk the same tree, carrying frame, transparency and clip down from parent to child.
 * The hover, press and focus pointers do not own their widgets, so a widget must be released from
 * them before it goes away.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/FrameDemand.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"

namespace engine {

namespace {

// Rectangles that do not meet give size 0 and not a negative one: spans 0 to 10 and 20 to 30 yield
// x 20, width 0.
Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

template <typename T>
T* EnabledComponent(const SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* t = ComponentAs<T>(c.get()); t && t->enabled()) return t;
    return nullptr;
}

RectTransform::Frame CanvasFrame(const Canvas& c, int w, int h) {
    const Vec2 size = c.Size(w, h);
    return {{0, 0, size.x, size.y}, {0, 0}, 1};
}

}  // namespace

UISystem& UISystem::Get() {
    // Never destroyed: widgets that outlive static destruction order may still unregister.
    static UISystem* const instance = [] {
        auto* s = new UISystem();
        s->EnsureRegistered();
        return s;
    }();
    return *instance;
}

void UISystem::EnsureRegistered() {
    Engine::Get().AddSystem(this);
}

void UISystem::RegisterCanvas(Canvas* c) {
    canvases_.push_back(c);
}
void UISystem::UnregisterCanvas(Canvas* c) {
    std::erase(canvases_, c);
}
void UISystem::RegisterSelectable(Selectable* s) {
    selectables_.push_back(s);
}
void UISystem::UnregisterSelectable(Selectable* s) {
    // Clears hovered_ and press_, which would otherwise keep pointing to a widget that has left
    // the list.
    Release(s);
    std::erase(selectables_, s);
}
void UISystem::RegisterTween(Tween* t) {
    tweens_.push_back(t);
}
void UISystem::UnregisterTween(Tween* t) {
    std::erase(tweens_, t);
}

void UISystem::Release(Selectable* s) {
    if (hovered_ == s) hovered_ = nullptr;
    // The world still ignores the rest of a gesture that began on the UI (pressTaken_ stays).
    if (press_ == s) press_ = nullptr;
}

void UISystem::Release(ScrollList* s) {
    if (pressScroll_ == s) pressScroll_ = nullptr;
}

void UISystem::SetFocus(InputField* f) {
    if (focused_ == f) return;
    // focused_ is cleared before EndEdit, so a ClearFocus for the old field made from inside it
    // returns at once and does not end the edit twice.
    if (InputField* old = focused_) {
        focused_ = nullptr;
        old->EndEdit();
    }
    focused_ = f;
    ResetCaretBlink();
    FrameDemand::Changed();
}

void UISystem::ClearFocus(InputField* f) {
    if (!f || focused_ != f) return;
    focused_ = nullptr;
    f->EndEdit();
    FrameDemand::Changed();
}

void UISystem::ResetCaretBlink() {
    caretTime_ = 0;
    caretOn_ = true;
}

// Back to front: Draw goes through it forwards, Raycast backwards. The serial settles equal sort
// orders, as std::sort does not keep their order by itself.
std::vector<Canvas*> UISystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->gameObject() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
        return a->serial() < b->serial();
    });
    return out;
}

// ---- pointer ----

struct UISystem::RayState {
    Vec2 point;
    const Canvas* canvas;
    int w, h;
    bool hasClip = false;
    Rect clip;
    Hit best;
};

// Visits a parent before its children. sel and scroll carry the nearest widget and list down, so a
// press on a button's label reaches the button. Each later candidate under the pointer replaces
// rs.best, so the last one in tree order remains.
void UISystem::RayNode(RayState& rs, const SceneObject& o, const RectTransform::Frame& frame,
                       TransparencyGroup::Effect inherited, Selectable* sel, bool selOk,
                       ScrollList* scroll) const {
    if (!o.activeSelf()) return;
    const TransparencyGroup::Effect fx = TransparencyGroup::Apply(inherited, o);
    // Nothing of a fully faded subtree can be seen, so nothing of it can be hit.
    if (fx.alpha <= 0) return;
    // One pass over the object's components for what the pointer cares about: the first enabled
    // widget, the first enabled scroll list, and whether an enabled graphic takes raycasts.
    Selectable* own = nullptr;
    ScrollList* ownScroll = nullptr;
    bool raycastGraphic = false;
    for (const auto& c : o.components()) {
        Component* raw = c.get();
        if (!raw->enabled()) continue;
        if (!own) own = ComponentAs<Selectable>(raw);
        if (!ownScroll) ownScroll = ComponentAs<ScrollList>(raw);
        if (!raycastGraphic)
            if (const Graphic* g = ComponentAs<Graphic>(static_cast<const Component*>(raw)))
                raycastGraphic = g->raycastTarget();
    }
    if (own) {
        sel = own;
        // The nearest widget decides: an interactable one inside a disabled one can still be hit,
        // unless a group has locked the subtree.
        selOk = own->interactable() && fx.interactable;
    }
    if (ownScroll) scroll = fx.interactable ? ownScroll : nullptr;

    const Rect px = rs.canvas->CanvasToScreenRect(frame.CanvasRect(), rs.w, rs.h);
    // Under a widget that is not interactable everything lets the pointer through.
    const bool candidate = fx.blocksRaycasts && (!sel || selOk) && (own || ownScroll || raycastGraphic);
    if (candidate && px.Contains(rs.point) && (!rs.hasClip || rs.clip.Contains(rs.point)))
        rs.best = Hit{const_cast<SceneObject*>(&o), selOk ? sel : nullptr, scroll};

    // The list itself was tested against the outer clip; its own rectangle narrows the clip for
    // the children, and the old one comes back for the siblings that follow.
    const bool hadClip = rs.hasClip;
    const Rect oldClip = rs.clip;
    if (ownScroll) {
        rs.clip = hadClip ? Intersect(rs.clip, px) : px;
        rs.hasClip = true;
    }
    for (const Transform* ch : o.transform().children()) {
        const SceneObject& child = *ch->gameObject();
        RayNode(rs, child, RectTransform::ChildFrame(frame, child), fx, sel, selOk, scroll);
    }
    rs.hasClip = hadClip;
    rs.clip = oldClip;
}

UISystem::Hit UISystem::Raycast(Vec2 screen) const {
    const std::vector<Canvas*> canvases = SortedCanvases();
    const int w = Screen::width(), h = Screen::height();
    // Front canvas first; one without a blocking hit lets the pointer through to the canvas
    // behind.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas* c = *it;
        RayState rs{screen, c, w, h, false, {}, {}};
        RayNode(rs, *c->gameObject(), CanvasFrame(*c, w, h), {}, nullptr, false, nullptr);
        if (rs.best.blocking()) return rs.best;
    }
    return {};
}

void UISystem::BeginFrame() {
    const Vec2 pos = Input::pointerPosition();
    const Hit hit = Raycast(pos);
    hovered_ = hit.selectable;

    if (Input::GetPointerDown()) {
        if (hit.blocking()) Input::SetPointerOverUI(true);
        // A press anywhere but on the focused field ends its editing.
        if (focused_ && hit.selectable != static_cast<Selectable*>(focused_)) ClearFocus(focused_);
        press_ = hit.selectable;
        pressScroll_ = hit.scroll;
        pressTaken_ = hit.blocking();
        // For a scroll, lastPos_ stays here until the threshold is passed, so the first step
        // covers the whole way from the press: if that happens 12 pixels out, OnDrag gets all 12.
        pressPos_ = lastPos_ = pos;
        dragging_ = false;
        clickEligible_ = true;
        if (press_) press_->OnPointerDown(pos);
    }

    // The release frame counts too, so movement that arrives with it can still become a scroll and
    // cancel the click.
    const bool tracking = Input::GetPointer() || Input::GetPointerUp();
    if (tracking && pos != lastPos_) {
        if (press_ && press_->WantsDrag()) {
            press_->OnDrag(pos);
            lastPos_ = pos;
        } else if (pressScroll_) {
            if (!dragging_ && Vec2::Distance(pos, pressPos_) >= kDragThreshold) {
                // The press turns into a scroll: the widget under it will not be clicked.
                dragging_ = true;
                clickEligible_ = false;
            }
            if (dragging_) {
                pressScroll_->OnDrag(pos - lastPos_);
                lastPos_ = pos;
            }
        }
    }
    if (Input::GetPointer() && pressTaken_) Input::SetPointerOverUI(true);

    if (Input::GetPointerUp()) {
        if (hit.blocking() || pressTaken_) Input::SetPointerOverUI(true);
        // The press is copied out and cleared before the callbacks, so they already see the
        // gesture as finished. A click needs press and release on the same widget with no scroll
        // between.
        Selectable* target = press_;
        const bool click = target && clickEligible_ && hit.selectable == target;
        press_ = nullptr;
        pressScroll_ = nullptr;
        pressTaken_ = false;
        dragging_ = false;
        if (target) target->OnPointerUp(pos);
        if (click && target->IsInteractable()) target->OnClick();
    }

    // Comes after the press handling, so a field that has just lost the focus gets no keys from
    // this frame.
    if (focused_) focused_->ProcessKeyboard();
    if (wheel_ != 0) {
        if (hit.scroll) hit.scroll->OnWheel(wheel_);
        // Reset even when no list was under the pointer, so old wheel movement does not reach a
        // list met later.
        wheel_ = 0;
    }
    UpdateStates(hit);
}

// The first matching case wins. Press a button and slide off: it goes back to Normal, and the
// widget now under the pointer is not highlighted until press_ is cleared.
void UISystem::UpdateStates(const Hit& hit) {
    for (Selectable* s : selectables_) {
        Selectable::State st = Selectable::State::Normal;
        if (!s->IsInteractable())
            st = Selectable::State::Disabled;
        else if (s == press_ && hit.selectable == s && Input::GetPointer())
            st = Selectable::State::Pressed;
        else if (s == hovered_ && !press_)
            st = Selectable::State::Highlighted;
        s->SetState(st);
    }
}

void UISystem::LateUpdate() {
    const float dt = Time::deltaTime();
    // Copy: a completion callback may create tweens (they start next frame) or hide objects.
    for (Tween* t : std::vector<Tween*>(tweens_)) {
        // An earlier callback may have unregistered this tween, and the copy would still hold its
        // pointer.
        if (std::find(tweens_.begin(), tweens_.end(), t) == tweens_.end()) continue;
        if (t->isActiveAndEnabled()) t->Advance(dt);
    }
    // A running tween (one still in its delay too) needs the next frame.
    for (const Tween* t : tweens_)
        if (t->runningCount() > 0 && t->isActiveAndEnabled()) {
            FrameDemand::NeedNextFrame();
            break;
        }
    if (focused_) {
        // The caret blinks, and what is typed shows at once.
        FrameDemand::NeedNextFrame();
        if (Input::AnyEventThisFrame()) FrameDemand::Changed();
        // Unscaled time, so the blink does not follow the game's time scale. A frame of 2.4 half
        // periods flips the caret twice and carries 0.4 over.
        caretTime_ += Time::unscaledDeltaTime();
        while (caretTime_ >= kCaretBlinkHalfPeriod) {
            caretTime_ -= kCaretBlinkHalfPeriod;
            caretOn_ = !caretOn_;
            FrameDemand::Changed();
        }
    } else {
        ResetCaretBlink();
    }
}

void UISystem::OnSceneUnload() {
    hovered_ = nullptr;
    press_ = nullptr;
    pressScroll_ = nullptr;
    pressTaken_ = false;
    dragging_ = false;
    if (focused_) {
        // The flag is cleared directly, without the EndEdit that SetFocus and ClearFocus call.
        focused_->focused_ = false;
        focused_ = nullptr;
    }
    wheel_ = 0;
}

// ---- drawing ----

struct UISystem::DrawState {
    RenderDevice& device;
    const Canvas* canvas;
    int w, h;
    float scale;
    bool hasClip = false;
    Rect clip;
    Part part = Part::All;
};

// Own graphics come first, then the children over them, then the caret. The own graphics are drawn
// before the new clip is set, so a list's clip applies to what is below it and not to itself.
void UISystem::DrawNode(DrawState& ds, const SceneObject& o, const RectTransform::Frame& frame,
                        TransparencyGroup::Effect inherited, bool onTop) const {
    if (!o.activeSelf()) return;
    onTop = onTop || o.drawnOnTop();
    // The still pass leaves out the subtrees drawn on top; the top pass walks the same tree (for
    // the layout and the transparency above them) and draws only those.
    if (onTop && ds.part == Part::Still) return;
    // All draws every node it reaches, Still those not on top and Top those that are. In the Top
    // pass a node not on top is walked without drawing, since a descendant may be on top.
    const bool emit = ds.part == Part::All || onTop == (ds.part == Part::Top);
    const TransparencyGroup::Effect fx = TransparencyGroup::Apply(inherited, o);
    if (fx.alpha <= 0) return;
    const Rect px = ds.canvas->CanvasToScreenRect(frame.CanvasRect(), ds.w, ds.h);
    const Graphic::DrawContext ctx{ds.device, px, fx.alpha, ds.scale, frame.scale};
    if (emit)
        for (const auto& c : o.components())
            if (auto* g = ComponentAs<Graphic>(static_cast<const Component*>(c.get())); g && g->enabled())
                g->DrawGraphic(ctx);

    const bool hadClip = ds.hasClip;
    const Rect oldClip = ds.clip;
    const bool clips = EnabledComponent<ScrollList>(o) != nullptr;
    if (clips) {
        ds.clip = hadClip ? Intersect(ds.clip, px) : px;
        ds.hasClip = true;
        ds.device.SetClip(&ds.clip);
    }
    for (const Transform* ch : o.transform().children()) {
        const SceneObject& child = *ch->gameObject();
        DrawNode(ds, child, RectTransform::ChildFrame(frame, child), fx, onTop);
    }
    if (auto* field = EnabledComponent<InputField>(o); emit && field && field == focused_ && caretOn_)
        field->DrawCaret(ds.device, fx.alpha);
    if (clips) {
        ds.hasClip = hadClip;
        ds.clip = oldClip;
        ds.device.SetClip(hadClip ? &ds.clip : nullptr);
    }
}

// With nothing on top, the Still call draws everything and the Top call returns, so a caller
// making both paints each canvas once.
void UISystem::Draw(RenderDevice& device, Part part) {
    // Split only while something is drawn on top.
    if (FrameDemand::topObjects() == 0) {
        if (part == Part::Top) return;
        part = Part::All;
    }
    const int w = device.width(), h = device.height();
    for (const Canvas* c : SortedCanvases()) {
        DrawState ds{device, c, w, h, c->ScaleFactor(w, h), false, {}, part};
        DrawNode(ds, *c->gameObject(), CanvasFrame(*c, w, h), {}, false);
    }
}

}  // namespace engine
