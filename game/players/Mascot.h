#pragma once
// The mascot: a decorative figure on the table that the user may drag anywhere, in or out of turn.
// Its picture is the catalogue entry of the profile's MascotID and its place is kept in the
// profile (MascotPos). An ID the catalogue does not know becomes "empty", which has no picture:
// the mascot is then hidden.
//
// Scene object layout: a sprite renderer (_spriteRenderer) and a box collider on the mascot's own
// object, layer "Mascot", tag "Mascot".
#include <string>

#include "engine/core/Math.h"
#include "game/model/Draggable2D.h"

namespace engine {
class SpriteRenderer;
class BoxCollider;
}  // namespace engine

namespace okey {

class MascotContainer;

class Mascot : public Draggable2D {
  public:
    // Scale factor while held.
    float _highlightFactor = 1.1f;
    // The figure's display (set in the scene).
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    // The catalogue to read (set in the scene); none: the one DataContainer carries, else the
    // standard catalogue (MascotArt).
    const MascotContainer* catalogue = nullptr;
    // Height of the figure in world units; the width follows the picture's aspect.
    float figureHeight = 1.3f;

    // Places the mascot from the profile and shows the chosen figure (or hides the mascot).
    void Start() override;

    void OnDragBegin(engine::Vec2 point) override;
    void OnDrag(engine::Vec2 point) override;
    void OnDragEnd(engine::Vec2 point) override;

  private:
    std::string shownId;
};

}  // namespace okey
