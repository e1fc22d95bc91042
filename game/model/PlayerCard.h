#pragma once
// One seat's card beside the table: the player's picture, name, gold and opening status ("105
// Series", "6 Pairs", or "-" before opening). The card lies in the world at the seat's card anchor,
// where the tiles sent to a computer player's rack fly.
//
// Scene object layout: among the children a sprite named "Avatar" and world texts named "Name",
// "GoldStatusText" and "RoundStateText". The gold of the highest rooms (eleven digits and more) is
// drawn smaller so that it ends inside the card. A long name is drawn smaller down to the smallest
// readable size (layout::kMinReadableText) and, if it still runs past the card's right edge, cut
// short with an ellipsis; NameString() keeps the whole name.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
class WorldText;
}  // namespace engine

namespace okey {

class PlayerCard : public engine::Component {
  public:
    // Each setter stores the value and shows it at once when the card's displays have been found;
    // values set before that are shown when the card is created.
    const engine::SpritePtr& AvatarSprite() const { return avatarSprite; }
    void SetAvatarSprite(engine::SpritePtr sprite);
    const std::string& NameString() const { return nameString; }
    void SetNameString(std::string name);
    const std::string& GoldString() const { return goldString; }
    void SetGoldString(std::string gold);
    const std::string& StatusString() const { return statusString; }
    void SetStatusString(std::string status);

    // New round: the status shows "-".
    void PlayerCardReset();

    // Finds the displays among the children and shows the stored values.
    void Awake() override;

    // The room from the start of a text on the card to the card's right edge, in world units.
    static float RoomFor(const engine::WorldText& text);

    // The displays (none until found).
    engine::SpriteRenderer* Avatar() const { return avatar; }
    engine::WorldText* NameText() const { return nameText; }
    engine::WorldText* GoldText() const { return goldText; }
    engine::WorldText* StatusText() const { return statusText; }

  private:
    void Show();
    // The gold text at its own size, or smaller when it would run past the card's right edge.
    void FitGold();
    // The name at its own size, smaller, or shortened with an ellipsis, so that it ends inside
    // the card.
    void FitName();

    engine::SpritePtr avatarSprite;
    std::string nameString;
    std::string goldString;
    std::string statusString = "-";
    engine::SpriteRenderer* avatar = nullptr;
    engine::WorldText* nameText = nullptr;
    engine::WorldText* goldText = nullptr;
    engine::WorldText* statusText = nullptr;
    float goldSize = 0;  // the gold text's own size, taken when it is first fitted
    float nameSize = 0;  // the name text's own size, taken when it is first fitted
};

}  // namespace okey
