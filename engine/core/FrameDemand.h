#pragma once
// What the loop needs to know to rest between events instead of ticking: whether anything that is
// drawn changed since the frame on the screen, and whether the next frame must run even so.
//   Changed(object)  a transform, a text, a picture, a widget's look, an object shown, hidden,
//                    created or destroyed. Setters call it only when the value really changes.
//                    A change under an object drawn on top (SceneObject::SetDrawnOnTop, a dragged
//                    tile) counts for the top layer only: the still layer beneath stays cached.
//   NeedNextFrame()  the next frame must run although nothing drawn changed (a count kept in an
//                    Update by delta time, the pause of an animation).
//   Wake()           from any thread: a result for the main thread waits (a network answer, a
//                    worker's job); a resting loop wakes at once and runs a frame.
// Counters only ever grow; the loop compares them with the values of the frame it drew last.
#include <atomic>
#include <cstdint>

namespace engine {

class SceneObject;

class FrameDemand {
  public:
    static void Changed() { ++stillChanges_; }
    static void Changed(const SceneObject* where) {
        if (topObjects_ > 0 && UnderTop(where))
            ++topChanges_;
        else
            ++stillChanges_;
    }
    // A setter's assignment: the field takes the value, and a change is noted when it differs.
    template <typename T, typename U>
    static void Set(T& field, U&& value, const SceneObject* where) {
        if (field == value) return;
        field = static_cast<U&&>(value);
        Changed(where);
    }
    static uint64_t stillChanges() { return stillChanges_; }
    static uint64_t topChanges() { return topChanges_; }
    // Objects marked as drawn on top, live now (the top layer has content when > 0).
    static int topObjects() { return topObjects_; }
    static void AddTopObject(int delta) { topObjects_ += delta; }

    static void NeedNextFrame() { nextFrame_ = true; }
    // Whether a frame was asked for since the last call (the loop reads it once per frame).
    static bool TakeNextFrame() {
        const bool n = nextFrame_;
        nextFrame_ = false;
        return n;
    }

    // Thread-safe. The waker (set by the backend that owns the event queue) interrupts its wait.
    static void Wake();
    static bool TakeWake() { return woken_.exchange(false, std::memory_order_acq_rel); }
    using Waker = void (*)();
    static void SetWaker(Waker waker) { waker_.store(waker, std::memory_order_release); }

  private:
    static bool UnderTop(const SceneObject* where);
    static inline uint64_t stillChanges_ = 0, topChanges_ = 0;
    static inline int topObjects_ = 0;
    static inline bool nextFrame_ = false;
    static inline std::atomic<bool> woken_{false};
    static inline std::atomic<Waker> waker_{nullptr};
};

}  // namespace engine
