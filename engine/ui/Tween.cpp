/*
 * Runs timed changes as a list of tracks in one component per object, registered with the UI
 * system while it exists. The static starters build a track and hand it to Add on the target's
 * component, which is created on demand. Advance then steps the tracks, eases their progress,
 * applies the result, removes the finished ones and runs their completion callbacks last. A
 * callback may change the list at any point, so tracks are found again by id and not held across
 * such calls.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
Tween::Id NextTweenId() {
    // One counter serves all objects, so an id never matches a track of another object. It starts
    // at 1, as 0 is the placeholder a track carries until Add.
    static Tween::Id next = 1;
    return next++;
}
}  // namespace

Tween::Tween() {
    UISystem::Get().RegisterTween(this);
}
Tween::~Tween() {
    UISystem::Get().UnregisterTween(this);
}

Tween& Tween::On(SceneObject& o) {
    if (auto* t = o.GetComponent<Tween>()) return *t;
    return o.AddComponent<Tween>();
}

Tween::Id Tween::Add(Track t) {
    // Two moves or two scales would fight over the same property, while Value tracks may drive
    // different things and so run side by side.
    if (t.kind != Kind::Value) std::erase_if(tracks_, [&](const Track& x) { return x.kind == t.kind; });
    t.id = NextTweenId();
    // Written as a negation so that NaN also becomes 0. Such a track finishes at its first
    // Advance.
    if (!(t.duration > 0)) t.duration = 0;
    tracks_.push_back(std::move(t));
    return tracks_.back().id;
}

Tween::Id Tween::Move(RectTransform& target, Vec2 to, float seconds, Ease ease,
                      std::function<void()> onComplete) {
    // The start is read from the target now, so a move that replaces a running one carries on from
    // where the widget is, without a jump.
    Track t{0, Kind::Move, target.anchoredPosition(), to, seconds, 0, ease, {}, std::move(onComplete)};
    return On(*target.gameObject()).Add(std::move(t));
}

Tween::Id Tween::Scale(SceneObject& target, float to, float seconds, Ease ease,
                       std::function<void()> onComplete) {
    const float from = target.transform().localScale();
    Track t{0, Kind::Scale, {from, 0}, {to, 0}, seconds, 0, ease, {}, std::move(onComplete)};
    return On(target).Add(std::move(t));
}

Tween::Id Tween::Value(SceneObject& owner, float from, float to, float seconds,
                       std::function<void(float)> apply, Ease ease, std::function<void()> onComplete) {
    Track t{0, Kind::Value, {from, 0}, {to, 0}, seconds, 0, ease, std::move(apply), std::move(onComplete)};
    return On(owner).Add(std::move(t));
}

void Tween::CancelAll(SceneObject& target) {
    if (auto* t = target.GetComponent<Tween>()) t->tracks_.clear();
}

bool Tween::IsTweening(const SceneObject& target) {
    const auto* t = target.GetComponent<Tween>();
    return t && !t->tracks_.empty();
}

void Tween::Cancel(Id id) {
    std::erase_if(tracks_, [id](const Track& t) { return t.id == id; });
}

bool Tween::IsRunning(Id id) const {
    return std::any_of(tracks_.begin(), tracks_.end(), [id](const Track& t) { return t.id == id; });
}

void Tween::Apply(const Track& t, float k) {
    switch (t.kind) {
        case Kind::Move:
            if (auto* rt = GetComponent<RectTransform>())
                rt->SetAnchoredPosition({math::Lerp(t.from.x, t.to.x, k), math::Lerp(t.from.y, t.to.y, k)});
            break;
        case Kind::Scale:
            gameObject()->transform().SetLocalScale(math::Lerp(t.from.x, t.to.x, k));
            break;
        case Kind::Value:
            if (t.apply) t.apply(math::Lerp(t.from.x, t.to.x, k));
            break;
    }
}

void Tween::Advance(float dt) {
    if (tracks_.empty()) return;
    // Only the tweens present now advance: one started by a Value tween's apply begins next frame.
    std::vector<Id> ids;
    for (const Track& t : tracks_) ids.push_back(t.id);
    std::vector<std::function<void()>> done;
    for (Id id : ids) {
        auto it = std::find_if(tracks_.begin(), tracks_.end(), [id](const Track& x) { return x.id == id; });
        if (it == tracks_.end()) continue;  // cancelled meanwhile
        it->elapsed += dt;
        const bool finished = it->elapsed >= it->duration;
        // Using 1 for a finished track ends it at the target despite a late frame, and avoids
        // dividing by a zero duration. Half a second into a two-second tween, the ease is given
        // 0.25.
        const float k = finished ? 1.0f : Evaluate(it->ease, it->elapsed / it->duration);
        // Apply may change tracks_ (a Value tween's callback), so it works on a copy.
        const Track snapshot = *it;
        Apply(snapshot, k);
        if (!finished) continue;
        // Searched again because the callback may have cancelled this track, or added others and
        // so moved the vector's storage, leaving the old iterator invalid.
        it = std::find_if(tracks_.begin(), tracks_.end(), [id](const Track& x) { return x.id == id; });
        if (it == tracks_.end()) continue;
        // Moved out first, as the erase below destroys the track.
        if (it->onComplete) done.push_back(std::move(it->onComplete));
        tracks_.erase(it);
    }
    // Callbacks run after the bookkeeping, so they may start new tweens on this very object.
    for (auto& cb : done) cb();
}

// Maps progress to eased progress; up to rounding, each curve starts at 0 and ends at 1, and input
// outside that range is clamped.
float Tween::Evaluate(Ease e, float t) {
    t = math::Clamp01(t);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The halves meet in the middle: at 0.5 both formulas give 0.5, so there is no jump.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            // With u running from -1 to 0, the curve overshoots before it settles: at t = 0.5 it
            // gives about 1.09, so the target must bear values slightly past its end.
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutSine:
            return -(std::cos(math::kPi * t) - 1) / 2;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace engine
