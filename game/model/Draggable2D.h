#pragma once
// The common base of everything the user can drag (tiles, the mascot). It knows the player that
// owns it and declares the three drag steps the user's controller calls with world points: the
// press that picks it up, every frame the pointer is held, and the release.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace okey {

class SeatController;

class Draggable2D : public engine::Component {
  public:
    // For a tile: the player whose rack holds it, none otherwise. None for the mascot.
    SeatController* OwningPlayer() const { return owningPlayer; }

    // The pointer picked the object up at point (world units).
    virtual void OnDragBegin(engine::Vec2 point) = 0;
    // The pointer is held at point.
    virtual void OnDrag(engine::Vec2 point) = 0;
    // The pointer let go at point. The object does not choose where it goes next; the controller
    // puts it somewhere.
    virtual void OnDragEnd(engine::Vec2 point) = 0;

  protected:
    SeatController* owningPlayer = nullptr;
};

}  // namespace okey
