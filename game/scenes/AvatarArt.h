#pragma once
// The avatar pictures, painted at start-up (no image files ship): the user's six selectable
// portraits, six of each sex for the opponents, and the grey silhouettes shown when opponents'
// pictures are switched off. The menu and the game scene share one catalogue, so the picture of an
// AvatarIndex is the same on both.
#include "engine/render/Sprite.h"

namespace okey {

class Avatars;

// The catalogue, painted and registered once per process and kept for DataContainer.
Avatars& GeneratedAvatars();
// A grey head-and-shoulders silhouette.
engine::SpritePtr PaintSilhouette(bool female);

}  // namespace okey
