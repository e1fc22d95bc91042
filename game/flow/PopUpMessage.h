#pragma once
// The box that fades a short message in and out over the table (an opening, a penalty, a refused
// move). A new message always cuts the one showing and starts again from invisible. Given the
// table, the box stands where no set lies: over the lowest rows that are empty in every column
// (two rows at its full height; one row, lower, when only one is left), else just under the table.
//
// Scene object layout: a transparency group on the box's own object and a text among its children;
// the box's rectangle is anchored at the canvas centre. The box never takes the pointer.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
class Text;
class TransparencyGroup;
}  // namespace engine

namespace okey {

class Table;

class PopUpMessage : public engine::Component {
  public:
    float fadeInDuration = 0.2f;   // seconds
    float displayDuration = 0.8f;  // seconds fully shown
    float fadeOutDuration = 0.3f;  // seconds

    // Stops the running fade, sets the text and fades it in, holds it and fades it out.
    void DisplayMessage(const std::string& message);
    // The same, the box first moved clear of the sets on the table (none: where it was built).
    void DisplayMessage(const std::string& message, const Table* keepClearOf);
    // Sets the box's transparency directly (0 invisible, 1 fully shown).
    void UpdateVisibilityAlpha(float alpha);

    // Finds the transparency group and the first text below; the box starts invisible.
    void Awake() override;

    // Read-outs.
    float Alpha() const;
    std::string Message() const;
    bool Animating() const;

  private:
    engine::FrameTask Animate();
    // Moves and sizes the box clear of the table's sets.
    void Place(const Table* table);

    engine::TransparencyGroup* group = nullptr;
    engine::Text* messageText = nullptr;
    engine::TaskId animation = 0;
    engine::RectTransform* rect = nullptr;
    engine::Vec2 homePosition, homeSize;  // as built, canvas units
};

}  // namespace okey
