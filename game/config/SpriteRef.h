#pragma once
// The handle by which configuration and catalogue records refer to a picture. The records only
// store and hand back handles; the scene code turns them into drawn sprites. A value-initialised
// handle (SpriteHandle{}) means "no picture".
namespace okey {

using SpriteHandle = int;

inline bool HasSprite(const SpriteHandle& sprite) {
    return !(sprite == SpriteHandle{});
}

}  // namespace okey
