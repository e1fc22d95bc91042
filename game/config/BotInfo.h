#pragma once
// One computer opponent of the coming game, as shown on its player card.
#include <cstdint>
#include <string>

#include "game/config/SpriteRef.h"

namespace okey {

class BotInfo {
  public:
    enum class Sex : std::int32_t { Male = 0, Female = 1 };

    std::string BotName;
    int BotLevel = 0;
    std::int64_t BotTotalGold = 0;
    SpriteHandle BotAvatar{};
    // With opponents' pictures switched off the card shows a generic picture of this sex.
    Sex BotSex = Sex::Male;
};

}  // namespace okey
