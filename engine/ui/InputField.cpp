/*
 * Edits one line of UTF-8 text, with the caret counted in code points and turned into byte offsets
 * just for the edit. Typing, deleting, Escape and SetText all go through Assign, which cleans and
 * cuts the text, refreshes the display and reports a change. Focus is shared with the UI system:
 * ActivateInputField asks for it, DeactivateInputField gives it up, and EndEdit tells the
 * listeners. DrawCaret works from the text component's last placement, so the caret follows what
 * was drawn.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/FrameDemand.h"
#include "engine/platform/Input.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

InputField::InputField(Text* textComponent, Graphic* placeholder, int characterLimit)
    : limit_(std::max(0, characterLimit)), textComponent_(textComponent), placeholder_(placeholder) {
    UpdateDisplay();
}

InputField::~InputField() {
    focused_ = false;  // no end-of-edit callback from a dying field
    UISystem::Get().ClearFocus(this);
}

void InputField::Assign(std::string t, bool notify) {
    t = Utf8::Sanitize(t, true);
    if (limit_ > 0 && Utf8::CodePointCount(t) > static_cast<size_t>(limit_))
        t = Utf8::Prefix(t, static_cast<size_t>(limit_));
    // Clamped before the change is reported, so a listener doesn't see a caret beyond the new
    // text.
    caret_ = std::min(caret_, Utf8::CodePointCount(t));
    // Unchanged text raises no event, even when notify is set; typing into a full field is silent
    // too.
    if (t == text_) {
        UpdateDisplay();
        return;
    }
    text_ = std::move(t);
    UpdateDisplay();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::SetText(std::string_view t) {
    Assign(std::string(t), true);
    // Outside editing the caret goes to the end. While the field is focused it keeps its place,
    // apart from the clamp in Assign.
    if (!focused_) caret_ = Utf8::CodePointCount(text_);
}

void InputField::SetTextWithoutNotify(std::string_view t) {
    Assign(std::string(t), false);
    if (!focused_) caret_ = Utf8::CodePointCount(text_);
}

void InputField::SetCaretPosition(size_t cp) {
    FrameDemand::Set(caret_, std::min(cp, Utf8::CodePointCount(text_)), gameObject());
}

void InputField::SetMasked(bool masked) {
    masked_ = masked;
    UpdateDisplay();
}

void InputField::UpdateDisplay() {
    if (textComponent_) {
        textComponent_->SetRichText(false);
        textComponent_->SetWordWrap(false);
        if (masked_) {
            std::string bullets;
            for (size_t i = Utf8::CodePointCount(text_); i > 0; --i) bullets += "\u2022";
            textComponent_->SetText(std::move(bullets));
        } else {
            textComponent_->SetText(text_);
        }
    }
    if (placeholder_) placeholder_->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    UISystem::Get().SetFocus(this);
    focused_ = true;
    // Kept for Escape, so it must be taken before any key is handled.
    original_ = text_;
    caret_ = Utf8::CodePointCount(text_);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // focused_ stays set here, because EndEdit returns early without it and onEndEdit would not be
    // called.
    UISystem::Get().ClearFocus(this);
}

void InputField::EndEdit() {
    // Called by the UI system when focus moves away.
    if (!focused_) return;
    // Cleared before the listeners run, so they see a field that is no longer focused and a second
    // EndEdit does nothing.
    focused_ = false;
    onEndEdit_.Invoke(text_);
}

void InputField::OnDisable() {
    // A hidden field stops editing quietly: its screen is going away.
    focused_ = false;
    UISystem::Get().ClearFocus(this);
    Selectable::OnDisable();
}

void InputField::Insert(std::string_view utf8) {
    std::string add = Utf8::Sanitize(utf8, true);
    if (add.empty()) return;
    const size_t have = Utf8::CodePointCount(text_);
    size_t addCount = Utf8::CodePointCount(add);
    if (limit_ > 0) {
        // The comparison keeps the unsigned subtraction from wrapping. With limit 10 and 8 code
        // points present, room is 2, and a paste of 5 keeps its first 2.
        const size_t room = have >= static_cast<size_t>(limit_) ? 0 : static_cast<size_t>(limit_) - have;
        if (addCount > room) {
            add = Utf8::Prefix(add, room);
            addCount = room;
        }
    }
    if (add.empty()) return;
    std::string t = text_;
    t.insert(Utf8::ByteOffset(t, caret_), add);
    const size_t newCaret = caret_ + addCount;
    Assign(std::move(t), true);
    caret_ = newCaret;
}

void InputField::Backspace() {
    if (caret_ == 0) return;
    std::string t = text_;
    // Two offsets are needed because a code point can take several bytes. In "aşk" with the caret
    // at 2 they are 1 and 3, so both bytes of "ş" go.
    const size_t from = Utf8::ByteOffset(t, caret_ - 1), to = Utf8::ByteOffset(t, caret_);
    t.erase(from, to - from);
    // Worked out before Assign, which may already clamp caret_ at the end of the text; subtracting
    // afterwards could move it twice.
    const size_t newCaret = caret_ - 1;
    Assign(std::move(t), true);
    caret_ = newCaret;
}

void InputField::DeleteForward() {
    if (caret_ >= Utf8::CodePointCount(text_)) return;
    std::string t = text_;
    const size_t from = Utf8::ByteOffset(t, caret_), to = Utf8::ByteOffset(t, caret_ + 1);
    t.erase(from, to - from);
    // The caret stays, as the text after it moves up to it.
    Assign(std::move(t), true);
}

void InputField::ProcessKeyboard() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const size_t before = caret_;
    // Typed text goes in before the editing keys, so a Backspace in the same frame removes the
    // last character typed.
    if (!Input::TypedText().empty()) Insert(Input::TypedText());
    if (Input::GetKeyDown(Key::Backspace)) Backspace();
    if (Input::GetKeyDown(Key::Delete)) DeleteForward();
    // caret_ is unsigned, so the test stops it from wrapping below 0. Right relies on the clamp in
    // SetCaretPosition instead.
    if (Input::GetKeyDown(Key::Left) && caret_ > 0) --caret_;
    if (Input::GetKeyDown(Key::Right)) SetCaretPosition(caret_ + 1);
    if (Input::GetKeyDown(Key::Home)) caret_ = 0;
    if (Input::GetKeyDown(Key::End)) caret_ = Utf8::CodePointCount(text_);
    if (caret_ != before) UISystem::Get().ResetCaretBlink();
    if (Input::GetKeyDown(Key::Escape)) {
        Assign(original_, true);
        caret_ = Utf8::CodePointCount(text_);
        DeactivateInputField();
        // Returns so that Enter in the same frame doesn't submit the restored text.
        return;
    }
    if (Input::GetKeyDown(Key::Enter)) {
        onSubmit_.Invoke(text_);
        DeactivateInputField();
    }
}

void InputField::DrawCaret(RenderDevice& device, float alpha) const {
    if (!focused_ || !textComponent_ || !textComponent_->isActiveAndEnabled()) return;
    const Text::Placement& pl = textComponent_->lastPlacement();
    if (!pl.valid) return;
    // Layout works in pixels before widget scaling, so the scale is divided out here and put back
    // in the caret rect. A 300 pixel wide rect at scale 1.5 gives a box 200 wide.
    const Vec2 box{pl.pixelRect.width / pl.widgetScale, pl.pixelRect.height / pl.widgetScale};
    const RichText::Layout& layout = textComponent_->LayoutFor(box, pl.pixelsPerUnit);
    TextRasterizer& fonts = Fonts::Get();
    const int px = layout.pieces.empty() ? RichText::PixelSize(textComponent_->fontSize(), pl.pixelsPerUnit)
                                         : layout.pieces.front().pixelSize;
    const bool bold = textComponent_->bold();
    float lineH = static_cast<float>(fonts.LineHeight(px, bold));
    float lineX = 0, lineY = 0;
    if (!layout.lines.empty()) {
        lineX = layout.lines.front().x;
        lineY = layout.lines.front().y;
        lineH = layout.lines.front().height;
    } else {
        // No text: the caret stands where the alignment would start a line.
        const int a = static_cast<int>(textComponent_->alignment());
        // Alignment values run row by row, three to a row: 4 gives column 1 and row 1, the centre.
        // In a 200x40 box with a line height of 20 the caret then starts at (100, 10).
        const int col = a % 3, row = a / 3;
        lineX = col == 0 ? 0 : (col == 1 ? box.x / 2 : box.x);
        lineY = row == 0 ? 0 : (row == 1 ? (box.y - lineH) / 2 : box.y - lineH);
    }
    // Measured on what is shown, so a masked field's caret follows its bullets.
    std::string prefix;
    if (masked_)
        for (size_t i = 0; i < caret_; ++i) prefix += "\u2022";
    else
        prefix = Utf8::Prefix(text_, caret_);
    const float prefixW = prefix.empty() ? 0.0f : fonts.Measure(prefix, px, bold).x;
    const float ws = pl.widgetScale;
    // Two canvas units wide, but at least one pixel, so it doesn't vanish in a small window.
    const float w = std::max(1.0f, 2.0f * pl.pixelsPerUnit * ws);
    const Rect caret{pl.pixelRect.x + (lineX + prefixW) * ws, pl.pixelRect.y + lineY * ws, w, lineH * ws};
    device.FillRect(caret, {caretColor_.r, caretColor_.g, caretColor_.b, caretColor_.a * alpha});
}

}  // namespace engine
