#include "game/model/PlayerCard.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Fonts.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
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

}  // namespace

void PlayerCard::FitGold() {
    if (!goldText) return;
    if (goldSize <= 0) goldSize = goldText->size();
    // From where the text starts to the card's right edge.
    const float room = layout::kPlayerCardSize.x * 0.5f -
                       goldText->gameObject()->transform().localPosition().x - kTextMargin;
    const float width =
        engine::Fonts::Get().Measure(goldString, kMeasureSize, goldText->bold()).x / kMeasureSize * goldSize;
    goldText->SetSize(width > room && room > 0 ? goldSize * room / width : goldSize);
}

void PlayerCard::Awake() {
    avatar = ChildNamed<engine::SpriteRenderer>(*gameObject(), "Avatar");
    nameText = ChildNamed<engine::WorldText>(*gameObject(), "Name");
    goldText = ChildNamed<engine::WorldText>(*gameObject(), "GoldStatusText");
    statusText = ChildNamed<engine::WorldText>(*gameObject(), "RoundStateText");
    Show();
}

void PlayerCard::Show() {
    if (avatar && avatarSprite) avatar->SetSprite(avatarSprite);
    if (nameText) nameText->SetText(nameString);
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
    if (nameText) nameText->SetText(nameString);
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
