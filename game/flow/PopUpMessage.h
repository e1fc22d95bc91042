#pragma once
// The box that fades a short message in and out over the table (an opening, a penalty, a refused
// move). A new message always cuts the one showing and starts again from invisible.
//
// Scene object layout: a transparency group on the box's own object and a text among its children.
// The box never takes the pointer.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
class TransparencyGroup;
}  // namespace engine

namespace okey {

class PopUpMessage : public engine::Component {
  public:
    float fadeInDuration = 0.2f;   // seconds
    float displayDuration = 0.8f;  // seconds fully shown
    float fadeOutDuration = 0.3f;  // seconds

    // Stops the running fade, sets the text and fades it in, holds it and fades it out.
    void DisplayMessage(const std::string& message);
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

    engine::TransparencyGroup* group = nullptr;
    engine::Text* messageText = nullptr;
    engine::TaskId animation = 0;
};

}  // namespace okey
