/*
 * Paints the avatar portraits from simple shapes and gathers them into one catalogue. PaintAvatar
 * draws each picture on a square image and CircleMask then cuts it to a disc; PaintSilhouette uses
 * the same drawing in greys. GeneratedAvatars paints its 18 portraits in parallel on the first
 * call, registers them one after another, and returns the same object on later calls.
 */
#include "game/scenes/AvatarArt.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Parallel.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "game/config/Avatars.h"
#include "game/model/SpriteRegistry.h"

namespace okey {

using engine::Color;

namespace {

engine::ImagePtr NewImage(int w, int h) {
    return std::make_shared<engine::Image>(w, h);
}

// Makes everything outside the circle of the image transparent (round avatars).
void CircleMask(engine::Image& img) {
    // Both centre and radius come from the width, so the image is expected to be square. At 128
    // pixels the centre is 64 and the radius 63.
    const float r = img.width() * 0.5f - 1.0f, c = img.width() * 0.5f;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float d = std::sqrt(dx * dx + dy * dy);
            engine::Rgba8& px = img.at(x, y);
            // The last pixel of the radius fades out for a smooth edge: at radius 63, a distance
            // of 63.25 keeps three quarters of the alpha, and beyond 64 nothing is left.
            if (d > r + 1.0f)
                px.a = 0;
            else if (d > r)
                px.a = static_cast<uint8_t>(px.a * (r + 1.0f - d));
        }
    img.Touch();
}

// A head-and-shoulders portrait on a coloured disc; long hair for a woman.
engine::SpritePtr PaintAvatar(Color background, Color skin, Color hair, Color shirt, bool female) {
    constexpr int kSize = 128;
    auto img = NewImage(kSize, kSize);
    {
        engine::Painter p(*img);
        p.FillCircle({64, 64}, 64, background);
        // Painting order gives the depth: this long hair goes first so that shirt and face cover
        // its middle, while the smaller ellipse further down lies over the forehead.
        if (female) p.FillEllipse({64, 62}, {33, 40}, hair);
        p.FillEllipse({64, 124}, {46, 36}, shirt);
        p.FillEllipse({64, 56}, {24, 28}, skin);
        if (female)
            p.FillEllipse({64, 36}, {27, 14}, hair);
        else
            p.FillEllipse({64, 34}, {25, 11}, hair);
        p.FillCircle({55, 58}, 3, Color::Rgb(40, 30, 25));
        p.FillCircle({73, 58}, 3, Color::Rgb(40, 30, 25));
        p.Line({56, 72}, {72, 72}, 2.5f, Color::Rgb(150, 70, 60));
    }
    CircleMask(*img);
    return engine::MakeSprite(img, 128.0f);
}

// A grey silhouette for opponents whose pictures are switched off.
}  // namespace

engine::SpritePtr PaintSilhouette(bool female) {
    const Color grey = Color::Rgb(150, 156, 160);
    return PaintAvatar(Color::Rgb(86, 92, 98), grey, Color::Rgb(120, 126, 130), Color::Rgb(120, 126, 130),
                       female);
}

// The picture catalogue of the game scene, made once per process and kept for DataContainer.
Avatars& GeneratedAvatars() {
    // A local static is initialised once even if several threads call at the same time, and
    // callers share this one object.
    static Avatars avatars = [] {
        Avatars a;
        const Color backgrounds[] = {Color::Rgb(70, 130, 180), Color::Rgb(200, 120, 60),
                                     Color::Rgb(110, 160, 90), Color::Rgb(160, 90, 160),
                                     Color::Rgb(200, 170, 70), Color::Rgb(90, 150, 150)};
        const Color skins[] = {Color::Rgb(241, 200, 160), Color::Rgb(214, 164, 120),
                               Color::Rgb(170, 120, 84),  Color::Rgb(246, 214, 186),
                               Color::Rgb(196, 140, 100), Color::Rgb(230, 186, 146)};
        const Color hairs[] = {Color::Rgb(60, 40, 25),    Color::Rgb(20, 20, 20), Color::Rgb(150, 90, 40),
                               Color::Rgb(220, 180, 100), Color::Rgb(90, 50, 30), Color::Rgb(130, 130, 130)};
        const Color shirts[] = {Color::Rgb(40, 60, 120),   Color::Rgb(150, 40, 40), Color::Rgb(40, 110, 70),
                                Color::Rgb(230, 230, 230), Color::Rgb(90, 60, 120), Color::Rgb(200, 120, 30)};
        // Painted on several threads, registered in a fixed order; kept for the whole process.
        std::vector<engine::SpritePtr> painted(18);
        engine::ParallelFor(18, [&](int job) {
            // Jobs come in threes per index: user, male opponent, female opponent. Job 7 gives i =
            // 2 and remainder 1, the third male opponent, painted with background 4, skin 3, hair
            // 5 and shirt (2 + 4) % 6 = 0. The differing offsets keep an opponent from being a
            // recoloured match of the user portrait with the same index.
            const int i = job / 3;
            // Each job writes only its own element of a vector sized beforehand, so the threads
            // need no lock.
            engine::SpritePtr& out = painted[static_cast<size_t>(job)];
            if (job % 3 == 0)
                out = PaintAvatar(backgrounds[i], skins[i], hairs[i], shirts[i], i % 2 == 1);
            else if (job % 3 == 1)
                out = PaintAvatar(backgrounds[(i + 2) % 6], skins[(i + 1) % 6], hairs[(i + 3) % 6],
                                  shirts[(i + 4) % 6], false);
            else
                out = PaintAvatar(backgrounds[(i + 4) % 6], skins[(i + 3) % 6], hairs[(i + 1) % 6],
                                  shirts[(i + 2) % 6], true);
        });
        // Reads what the jobs wrote, so it has to follow ParallelFor. Registering in this loop and
        // not in the jobs keeps the order independent of thread timing, and entry i of each list
        // comes from slots 3i, 3i + 1 and 3i + 2.
        for (int i = 0; i < 6; ++i) {
            a.UserAvatars.push_back(SpriteRegistry::AddShared(painted[static_cast<size_t>(3 * i)]));
            a.BotMaleAvatars.push_back(SpriteRegistry::AddShared(painted[static_cast<size_t>(3 * i + 1)]));
            a.BotFemaleAvatars.push_back(SpriteRegistry::AddShared(painted[static_cast<size_t>(3 * i + 2)]));
        }
        return a;
    }();
    return avatars;
}

}  // namespace okey
