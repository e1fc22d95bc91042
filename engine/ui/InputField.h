#pragma once
// A one-line text entry (the player's name). A click focuses it; while focused it takes the typed
// UTF-8 text (Turkish letters included) at the caret, up to characterLimit code points.
// Backspace and Delete remove one code point; Left, Right, Home and End move the caret; Enter
// submits and ends editing; Escape restores the text it had when focused and ends editing; a press
// anywhere else ends editing too. onEndEdit is called whenever editing ends.
// It shows its text through its text component (rich text off, so "<" stays literal) and shows
// the placeholder graphic while the text is empty.
#include <string>
#include <string_view>

#include "engine/core/FrameDemand.h"
#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class RenderDevice;
class Text;

class InputField : public Selectable {
  public:
    explicit InputField(Text* textComponent = nullptr, Graphic* placeholder = nullptr,
                        int characterLimit = 0);
    ~InputField() override;

    const std::string& text() const { return text_; }
    // Sets the text (cleaned of control characters, cut to the limit); onValueChanged when it changes.
    void SetText(std::string_view t);
    void SetTextWithoutNotify(std::string_view t);
    int characterLimit() const { return limit_; }  // code points; 0 = no limit

    // A masked field (a password) shows one bullet per code point instead of its text.
    bool masked() const { return masked_; }
    void SetMasked(bool masked);

    Text* textComponent() const { return textComponent_; }
    Graphic* placeholder() const { return placeholder_; }

    bool isFocused() const { return focused_; }
    size_t caretPosition() const { return caret_; }  // code points from the start
    void SetCaretPosition(size_t cp);

    UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
    UIEvent<const std::string&>& onEndEdit() { return onEndEdit_; }
    UIEvent<const std::string&>& onSubmit() { return onSubmit_; }

    void ActivateInputField();
    void DeactivateInputField();

    // This frame's keys and typed text (the UI system calls it while the field is focused).
    void ProcessKeyboard();
    // Draws the caret after the field's subtree, while focused and in the visible blink phase.
    void DrawCaret(RenderDevice& device, float alpha) const;

    void OnClick() override { ActivateInputField(); }
    void Awake() override { UpdateDisplay(); }
    void OnDisable() override;

  private:
    friend class UISystem;
    void Assign(std::string t, bool notify);
    void Insert(std::string_view utf8);
    void Backspace();
    void DeleteForward();
    void UpdateDisplay();
    void EndEdit();

    std::string text_;
    std::string original_;  // the text when editing began (Escape restores it)
    size_t caret_ = 0;
    int limit_;
    bool focused_ = false;
    bool masked_ = false;
    Text* textComponent_;
    Graphic* placeholder_;
    Color caretColor_{0.1f, 0.1f, 0.1f, 1};
    UIEvent<const std::string&> onValueChanged_, onEndEdit_, onSubmit_;
};

}  // namespace engine
