/*
 * Shows one seat's picture, name, gold and status by copying stored values into display components
 * found among the children. Setters always store first and touch a display if it is known, so they
 * work before Awake, which finds the displays and then pushes everything stored so far.
 */
#include "game/model/PlayerCard.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace okey {

namespace {

template <typename T>
T* ChildNamed(const engine::SceneObject& root, const std::string& name) {
    // Returns the first match in child order, or null, which leaves that display out without an
    // error.
    for (T* c : root.GetComponentsInChildren<T>(true))
        if (c->gameObject()->name() == name) return c;
    return nullptr;
}

}  // namespace

void PlayerCard::Awake() {
    avatar = ChildNamed<engine::SpriteRenderer>(*gameObject(), "Avatar");
    nameText = ChildNamed<engine::WorldText>(*gameObject(), "Name");
    goldText = ChildNamed<engine::WorldText>(*gameObject(), "GoldStatusText");
    statusText = ChildNamed<engine::WorldText>(*gameObject(), "RoundStateText");
    Show();
}

void PlayerCard::Show() {
    // An unset picture leaves the sprite already on the avatar, whereas SetAvatarSprite passes on
    // even an empty one.
    if (avatar && avatarSprite) avatar->SetSprite(avatarSprite);
    if (nameText) nameText->SetText(nameString);
    if (goldText) goldText->SetText(goldString);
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
}

void PlayerCard::SetStatusString(std::string status) {
    statusString = std::move(status);
    if (statusText) statusText->SetText(statusString);
}

void PlayerCard::PlayerCardReset() {
    // Name and gold carry over into the next round.
    SetStatusString("-");
}

}  // namespace okey
