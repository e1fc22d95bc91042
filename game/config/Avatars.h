#pragma once
// The avatar catalogue: the user's selectable pictures and the opponents' pictures by sex. The
// profile's AvatarIndex indexes UserAvatars. The lookups are inline so that the economy code, which
// picks opponents' pictures, can use the catalogue without linking the game scene code.
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/config/SpriteRef.h"

namespace okey {

class Avatars {
  public:
    std::vector<SpriteHandle> UserAvatars;
    std::vector<SpriteHandle> BotFemaleAvatars;
    std::vector<SpriteHandle> BotMaleAvatars;

    int GetUserAvatarCount() const { return static_cast<int>(UserAvatars.size()); }

    // UserAvatars[index]. An index outside the catalogue (a damaged profile) gives the first
    // avatar, or no picture when the catalogue is empty.
    SpriteHandle GetUserAvatar(int index) const {
        if (index >= 0 && index < GetUserAvatarCount()) return UserAvatars[static_cast<size_t>(index)];
        engine::Log::Warn("user avatar {} is not in the catalogue of {}; showing the first", index,
                          GetUserAvatarCount());
        return UserAvatars.empty() ? SpriteHandle{} : UserAvatars.front();
    }

    int GetBotAvatarCount(bool isFemale) const { return static_cast<int>(BotList(isFemale).size()); }

    // A uniformly chosen opponent picture of that sex (one draw of the shared random source); no
    // picture when the catalogue has none of that sex.
    SpriteHandle GetBotAvatar(bool isFemale) const {
        const std::vector<SpriteHandle>& list = BotList(isFemale);
        if (list.empty()) return SpriteHandle{};
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

  private:
    const std::vector<SpriteHandle>& BotList(bool isFemale) const {
        return isFemale ? BotFemaleAvatars : BotMaleAvatars;
    }
};

}  // namespace okey
