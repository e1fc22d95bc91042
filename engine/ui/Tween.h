#pragma once
// Tweens of a widget: move its anchoredPosition, scale it (transform localScale) or drive any value
// over a time with an ease, then call a completion callback once. The tweens live in one Tween
// component on the widget's object, so they stop with it: a destroyed widget's tweens are gone and
// its callbacks never run; while the object is inactive they wait. They advance in the UI system's
// LateUpdate by Time::deltaTime(). A new move (or scale) of an object replaces its running move
// (or scale) without calling the replaced one's callback.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

class Tween : public Component {
  public:
    enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InOutSine };
    using Id = uint64_t;

    Tween();
    ~Tween() override;

    static Id Move(RectTransform& target, Vec2 to, float seconds, Ease ease = Ease::Linear,
                   std::function<void()> onComplete = {});
    static Id Scale(SceneObject& target, float to, float seconds, Ease ease = Ease::Linear,
                    std::function<void()> onComplete = {});
    // Calls apply with values from `from` to `to` every frame (a fade, a counter).
    static Id Value(SceneObject& owner, float from, float to, float seconds, std::function<void(float)> apply,
                    Ease ease = Ease::Linear, std::function<void()> onComplete = {});
    // Stops every tween of the object, without their callbacks.
    static void CancelAll(SceneObject& target);
    static bool IsTweening(const SceneObject& target);

    void Cancel(Id id);
    bool IsRunning(Id id) const;
    size_t runningCount() const { return tracks_.size(); }

    // Advances every tween by dt seconds; completed ones are removed, then their callbacks run.
    void Advance(float dt);
    static float Evaluate(Ease ease, float t);

  private:
    enum class Kind { Move, Scale, Value };
    struct Track {
        Id id;
        Kind kind;
        Vec2 from, to;  // Scale and Value use x only
        float duration, elapsed = 0;
        Ease ease;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
    };
    static Tween& On(SceneObject& o);
    Id Add(Track t);
    void Apply(const Track& t, float k);

    std::vector<Track> tracks_;
};

}  // namespace engine
