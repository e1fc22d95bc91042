#include "game/model/SpriteRegistry.h"

namespace okey {

std::vector<engine::SpritePtr>& SpriteRegistry::Store() {
    static std::vector<engine::SpritePtr> store;
    return store;
}

SpriteHandle SpriteRegistry::Add(engine::SpritePtr sprite) {
    if (!sprite) return SpriteHandle{};
    Store().push_back(std::move(sprite));
    return static_cast<SpriteHandle>(Store().size());  // 1-based; 0 is "no picture"
}

engine::SpritePtr SpriteRegistry::Get(SpriteHandle handle) {
    if (handle <= 0 || handle > static_cast<SpriteHandle>(Store().size())) return nullptr;
    return Store()[static_cast<size_t>(handle - 1)];
}

int SpriteRegistry::Count() {
    return static_cast<int>(Store().size());
}

}  // namespace okey
