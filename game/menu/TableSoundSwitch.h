#pragma once
// The sound switch of the game table: its picture shows whether the profile's sounds are on (off
// without a sound device, whatever the setting), and a press turns them on or off (saved at once).
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class UIImage;
}

namespace okey {

class TableSoundSwitch : public engine::Component {
  public:
    engine::UIImage* SoundImage = nullptr;
    engine::SpritePtr EnabledSoundImage, DisabledSoundImage;

    void Start() override { ShowState(); }
    void OnSoundPressed();

  private:
    void ShowState();
};

}  // namespace okey
