/*
 * Keeps the strings and sprite of one seat's card and pushes them to the child displays that Awake
 * looks up by object name. Setters may run before Awake: they store the value and skip a display
 * not found yet, and Show later applies what was stored. Name and gold text go through a fitting
 * step that measures the string against the room left on the card and sets the text size from it.
 */
#include "game/model/PlayerCard.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Fonts.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Utf8.h"
#include "game/model/Layout.h"

namespace okey {

namespace {

template <typename T>
T* ChildNamed(const engine::SceneObject& root, const std::string& name) {
    for (T* c : root.GetComponentsInChildren<T>(true))
        if (c->gameObject()->name() == name) return c;
    return nullptr;
}

// The card's right edge keeps this much room to the text, in world units.
constexpr float kTextMargin = 0.08f;
// Text is measured at this pixel size and scaled to its world size.
constexpr int kMeasureSize = 64;

// Width grows linearly with size, so one measurement at 64 pixels serves every size: 320 pixels
// measured at size 0.5 gives 320 / 64 * 0.5 = 2.5 world units.
float WidthAt(const std::string& text, float size, bool bold) {
    return engine::Fonts::Get().Measure(text, kMeasureSize, bold).x / kMeasureSize * size;
}

}  // namespace

// Counts from the card's centre: on a card 2 wide, a text at local x -0.2 has 1 + 0.2 - 0.08 =
// 1.12. The result can be zero or negative, which both fitting methods check for.
float PlayerCard::RoomFor(const engine::WorldText& text) {
    return layout::kPlayerCardSize.x * 0.5f - text.gameObject()->transform().localPosition().x - kTextMargin;
}

void PlayerCard::FitGold() {
    if (!goldText) return;
    // Taken once, because SetSize below overwrites the text's size; reading it again would shrink
    // the gold further with each update.
    if (goldSize <= 0) goldSize = goldText->size();
    const float room = RoomFor(*goldText);
    const float width = WidthAt(goldString, goldSize, goldText->bold());
    goldText->SetSize(width > room && room > 0 ? goldSize * room / width : goldSize);
}

void PlayerCard::FitName() {
    if (!nameText) return;
    if (nameSize <= 0) nameSize = nameText->size();
    const float room = RoomFor(*nameText);
    const bool bold = nameText->bold();
    const float width = WidthAt(nameString, nameSize, bold);
    if (width <= room || room <= 0) {
        nameText->SetSize(nameSize);
        nameText->SetText(nameString);
        return;
    }
    // Smaller, but never below what can be read in the smallest window.
    const float smallest = std::min(nameSize, layout::kMinReadableText);
    // A name whose own size is already under the readable minimum keeps that size, since smallest
    // is capped at nameSize.
    const float size = std::max(smallest, nameSize * room / width);
    nameText->SetSize(size);
    if (WidthAt(nameString, size, bold) <= room) {
        nameText->SetText(nameString);
        return;
    }
    // Still too long: as many letters as fit, then an ellipsis.
    const std::string ellipsis = "\xe2\x80\xa6";
    size_t keep = engine::Utf8::CodePointCount(nameString);
    std::string shown;
    // Drops one code point per pass, never splitting a UTF-8 sequence, and stops at one letter
    // even if that is still too wide.
    do {
        --keep;
        shown = engine::Utf8::Prefix(nameString, keep);
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        shown += ellipsis;
    } while (keep > 1 && WidthAt(shown, size, bold) > room);
    nameText->SetText(shown);
}

void PlayerCard::Awake() {
    avatar = ChildNamed<engine::SpriteRenderer>(*gameObject(), "Avatar");
    nameText = ChildNamed<engine::WorldText>(*gameObject(), "Name");
    goldText = ChildNamed<engine::WorldText>(*gameObject(), "GoldStatusText");
    statusText = ChildNamed<engine::WorldText>(*gameObject(), "RoundStateText");
    Show();
}

void PlayerCard::Show() {
    // With no stored sprite, the child keeps the one it already has.
    if (avatar && avatarSprite) avatar->SetSprite(avatarSprite);
    FitName();
    if (goldText) goldText->SetText(goldString);
    FitGold();
    if (statusText) statusText->SetText(statusString);
}

void PlayerCard::SetAvatarSprite(engine::SpritePtr sprite) {
    avatarSprite = std::move(sprite);
    if (avatar) avatar->SetSprite(avatarSprite);
}

void PlayerCard::SetNameString(std::string name) {
    nameString = std::move(name);
    FitName();
}

void PlayerCard::SetGoldString(std::string gold) {
    goldString = std::move(gold);
    if (goldText) goldText->SetText(goldString);
    FitGold();
}

void PlayerCard::SetStatusString(std::string status) {
    statusString = std::move(status);
    if (statusText) statusText->SetText(statusString);
}

void PlayerCard::PlayerCardReset() {
    SetStatusString("-");
}

}  // namespace okey
