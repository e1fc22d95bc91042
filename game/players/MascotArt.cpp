/*
 * Draws each mascot from simple filled shapes on a square canvas and wraps the result as a sprite.
 * Paint tries the charms first, then the animal table, and falls back to a grey star, so the ID
 * alone decides the picture. The painters work in fixed pixel coordinates with y growing
 * downwards, and later shapes cover earlier ones, so the order of the calls is part of each
 * drawing. DefaultCatalogue registers the painting as a deferred job for each ID.
 */
#include "game/players/MascotArt.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "game/model/SpriteRegistry.h"

namespace okey {

namespace {

using engine::Color;
using engine::Painter;
using engine::Vec2;

// Comes to 80. Many coordinates below are plain numbers chosen for a 160 pixel canvas, so changing
// kSize alone would shift the centre but not them.
constexpr float kC = MascotArt::kSize * 0.5f;  // centre
constexpr Color kInk = Color::Rgb(40, 28, 20);
constexpr Color kWhite = Color::Rgb(250, 248, 240);

// The muzzle colour also fills the inside of round and long ears.
struct Animal {
    const char* id;
    Color fur;
    Color muzzle;
    enum class Ears { Round, Pointed, Long, Horns, None } ears;
    bool beak;  // a bird
};

// Paint matches these IDs exactly. PaintAnimal also tests some of them by name for extra features,
// so a renamed row must be renamed there too.
constexpr Animal kAnimals[] = {
    {"bunny", Color::Rgb(235, 230, 225), Color::Rgb(250, 200, 210), Animal::Ears::Long, false},
    {"canary", Color::Rgb(250, 215, 60), Color::Rgb(250, 235, 150), Animal::Ears::None, true},
    {"cat", Color::Rgb(240, 160, 70), Color::Rgb(255, 225, 190), Animal::Ears::Pointed, false},
    {"lion", Color::Rgb(225, 170, 70), Color::Rgb(250, 220, 160), Animal::Ears::Round, false},
    {"dog", Color::Rgb(170, 120, 80), Color::Rgb(230, 200, 170), Animal::Ears::Long, false},
    {"eagle", Color::Rgb(120, 80, 50), Color::Rgb(245, 245, 240), Animal::Ears::None, true},
    {"deer", Color::Rgb(180, 120, 70), Color::Rgb(240, 215, 185), Animal::Ears::Horns, false},
    {"pigeon", Color::Rgb(150, 155, 170), Color::Rgb(200, 205, 215), Animal::Ears::None, true},
    {"tiger", Color::Rgb(240, 140, 40), Color::Rgb(250, 240, 225), Animal::Ears::Round, false},
    {"crocodile", Color::Rgb(80, 150, 70), Color::Rgb(170, 210, 120), Animal::Ears::None, false},
    {"rooster", Color::Rgb(245, 240, 230), Color::Rgb(230, 60, 50), Animal::Ears::None, true},
    {"bear", Color::Rgb(130, 90, 60), Color::Rgb(200, 160, 120), Animal::Ears::Round, false},
    {"goat", Color::Rgb(225, 220, 205), Color::Rgb(245, 240, 230), Animal::Ears::Horns, false},
    {"bull", Color::Rgb(90, 60, 45), Color::Rgb(220, 170, 150), Animal::Ears::Horns, false},
    {"parrot", Color::Rgb(60, 180, 90), Color::Rgb(240, 80, 60), Animal::Ears::None, true},
};

// Paints a mirrored pair, with dx as half the distance between the eyes. For r = 10 the pupil has
// radius 5.5 and sits 1.5 pixels low. The glint's offset is not multiplied by s, so it falls on
// the upper left of both eyes, as from one light.
void Eyes(Painter& p, float y, float dx, float r) {
    for (float s : {-1.0f, 1.0f}) {
        p.FillCircle({kC + s * dx, y}, r, kWhite);
        p.FillCircle({kC + s * dx, y + r * 0.15f}, r * 0.55f, kInk);
        p.FillCircle({kC + s * dx - r * 0.2f, y - r * 0.2f}, r * 0.18f, kWhite);
    }
}

// Works from back to front: ears, head, markings, eyes, then beak or muzzle. The crocodile and the
// beaked animals return early because the round muzzle and nose at the end are not for them.
void PaintAnimal(Painter& p, const Animal& a) {
    const Color dark{a.fur.r * 0.7f, a.fur.g * 0.7f, a.fur.b * 0.7f, 1};
    // Ears behind the head.
    switch (a.ears) {
        case Animal::Ears::Round:
            // Each ear's centre lies about 58 pixels from the head's centre. With radii 22 and 48
            // they overlap by about 12, so the head hides the joint.
            for (float s : {-1.0f, 1.0f}) {
                p.FillCircle({kC + s * 44, 50}, 22, dark);
                p.FillCircle({kC + s * 44, 50}, 12, a.muzzle);
            }
            break;
        case Animal::Ears::Pointed:
            for (float s : {-1.0f, 1.0f})
                p.FillPolygon({{kC + s * 20, 52}, {kC + s * 56, 14}, {kC + s * 58, 70}}, dark);
            break;
        case Animal::Ears::Long:
            for (float s : {-1.0f, 1.0f}) {
                // Spans y from 0 to 68, right up to the canvas edge; the head later covers the
                // lower end.
                p.FillEllipse({kC + s * 26, 34}, {13, 34}, dark);
                p.FillEllipse({kC + s * 26, 36}, {6, 24}, a.muzzle);
            }
            break;
        case Animal::Ears::Horns:
            for (float s : {-1.0f, 1.0f}) {
                p.Line({kC + s * 26, 52}, {kC + s * 46, 14}, 9, Color::Rgb(235, 225, 200));
                p.Line({kC + s * 40, 28}, {kC + s * 60, 22}, 7, Color::Rgb(235, 225, 200));
            }
            break;
        case Animal::Ears::None:
            break;
    }
    if (std::string_view(a.id) == "crocodile") {
        p.FillRoundedRect({24, 54, 112, 66}, 30, a.fur);
        p.FillRoundedRect({34, 94, 96, 30}, 14, a.muzzle);
        // Six teeth, 15 pixels apart, run from x = 44 to 126, inside the jaw's 34 to 130.
        for (int i = 0; i < 6; ++i)
            p.FillPolygon({{44.0f + i * 15, 98}, {51.0f + i * 15, 98}, {47.5f + i * 15, 108}}, kWhite);
        Eyes(p, 62, 26, 12);
        return;
    }
    // The mane must come before the head. Its radius of 62 against 48 leaves a ring showing, 16
    // pixels wide at the top and 12 at the bottom.
    if (std::string_view(a.id) == "lion") p.FillCircle({kC, 86}, 62, Color::Rgb(170, 100, 40));
    p.FillCircle({kC, 88}, 48, a.fur);
    if (std::string_view(a.id) == "tiger") {
        for (float s : {-1.0f, 1.0f}) {
            p.Line({kC + s * 46, 78}, {kC + s * 30, 84}, 5, kInk);
            p.Line({kC + s * 46, 96}, {kC + s * 30, 98}, 5, kInk);
        }
        p.Line({kC, 42}, {kC, 56}, 5, kInk);
    }
    if (std::string_view(a.id) == "rooster") {
        for (int i = 0; i < 3; ++i) p.FillCircle({kC - 14 + i * 14.0f, 40}, 11, Color::Rgb(225, 40, 40));
    }
    Eyes(p, 80, 18, 10);
    if (a.beak) {
        const Color beak =
            std::string_view(a.id) == "parrot" ? Color::Rgb(60, 60, 60) : Color::Rgb(250, 160, 40);
        p.FillPolygon({{kC - 14, 98}, {kC + 14, 98}, {kC, 122}}, beak);
        return;
    }
    p.FillEllipse({kC, 110}, {24, 18}, a.muzzle);
    p.FillEllipse({kC, 102}, {8, 6}, kInk);
    p.Line({kC, 106}, {kC, 114}, 3, kInk);
}

// Ten points, 36 degrees apart, alternate between the outer and inner radius. The first is at -90
// degrees, which is straight up because y grows downwards. For centre (80, 80) and radii 60 and
// 26, the first point is (80, 20) and the second about (95.3, 59).
std::vector<Vec2> Star(Vec2 c, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float a = -engine::math::kPi / 2 + i * engine::math::kPi / 5;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

// Returns false before drawing anything when the ID is not a charm, so the caller can go on to the
// animals with the same canvas.
bool PaintCharm(Painter& p, std::string_view id) {
    if (id == "balloon") {
        // The string starts at y = 110, above the balloon's lower edge at 116, so the balloon
        // drawn next hides its end.
        p.Line({kC, 110}, {kC - 6, 156}, 3, kInk);
        p.FillEllipse({kC, 64}, {42, 52}, Color::Rgb(230, 50, 60));
        p.FillEllipse({kC - 16, 44}, {9, 14}, Color::Rgb(250, 150, 150));
        p.FillPolygon({{kC - 8, 118}, {kC + 8, 118}, {kC, 108}}, Color::Rgb(200, 40, 50));
    } else if (id == "bluebead") {
        p.FillCircle({kC, kC}, 66, Color::Rgb(20, 70, 170));
        p.FillCircle({kC, kC}, 44, kWhite);
        p.FillCircle({kC, kC}, 30, Color::Rgb(110, 190, 240));
        p.FillCircle({kC, kC}, 16, kInk);
    } else if (id == "horseshoe") {
        const Color iron = Color::Rgb(150, 150, 160);
        for (int i = 0; i <= 24; ++i) {
            // Runs from 162 to 378 degrees in steps of 9, passing the top at 270, which leaves the
            // opening at the bottom. Centres are about 7 pixels apart, so circles of radius 14
            // merge into one band.
            const float a = engine::math::kPi * (0.9f + 1.2f * i / 24.0f);
            p.FillCircle({kC + 46 * std::cos(a), 84 + 46 * std::sin(a)}, 14, iron);
        }
        for (int i = 0; i < 6; ++i) {
            // Six nail holes from 171 to 369 degrees, kept a little inside both ends of the iron.
            const float a = engine::math::kPi * (0.95f + 1.1f * i / 5.0f);
            p.FillCircle({kC + 46 * std::cos(a), 84 + 46 * std::sin(a)}, 3.5f, kInk);
        }
    } else if (id == "star") {
        p.FillPolygon(Star({kC, kC + 4}, 70, 30), Color::Rgb(250, 200, 40));
        p.FillPolygon(Star({kC, kC + 4}, 52, 22), Color::Rgb(255, 225, 100));
    } else if (id == "ladybug") {
        p.FillCircle({kC, 46}, 22, kInk);
        p.FillCircle({kC, 92}, 54, Color::Rgb(220, 40, 40));
        p.Line({kC, 40}, {kC, 146}, 4, kInk);
        for (Vec2 s :
             {Vec2{-26, 72}, Vec2{26, 72}, Vec2{-30, 108}, Vec2{30, 108}, Vec2{-12, 128}, Vec2{12, 128}})
            p.FillCircle({kC + s.x, s.y}, 9, kInk);
        Eyes(p, 42, 9, 5);
    } else if (id == "clover") {
        const Color leaf = Color::Rgb(50, 160, 70);
        p.Line({kC, kC}, {kC + 20, 150}, 7, Color::Rgb(40, 120, 50));
        // Neighbouring leaves have centres about 40 pixels apart and radius 27, so they overlap
        // and leave no gap between them.
        for (Vec2 s : {Vec2{0, -28}, Vec2{28, 0}, Vec2{0, 28}, Vec2{-28, 0}})
            p.FillCircle({kC + s.x, kC + s.y}, 27, leaf);
        p.FillCircle({kC, kC}, 10, Color::Rgb(90, 200, 100));
    } else {
        return false;
    }
    return true;
}

}  // namespace

engine::SpritePtr MascotArt::Paint(const std::string& id) {
    auto img = std::make_shared<engine::Image>(kSize, kSize);
    {
        Painter p(*img);
        // A soft shadow under every figure so it stands on the cloth.
        p.FillEllipse({kC, kSize - 10.0f}, {48, 9}, Color{0, 0, 0, 0.25f});
        bool painted = PaintCharm(p, id);
        for (const Animal& a : kAnimals) {
            // The flag keeps an animal from being painted over a charm and tells the fallback
            // below whether it is needed.
            if (!painted && id == a.id) {
                PaintAnimal(p, a);
                painted = true;
            }
        }
        if (!painted) p.FillPolygon(Star({kC, kC}, 60, 26), Color::Rgb(200, 200, 210));
    }
    return engine::MakeSprite(img, 100.0f, {0.5f, 0.5f}, "mascot-" + id);
}

MascotContainer& MascotArt::DefaultCatalogue() {
    // Each figure is painted when first shown (the table shows the user's own only).
    static MascotContainer catalogue = MascotContainer::CreateDefault([](const std::string& id) {
        // The inner lambda copies the ID because it may run long after the string behind the
        // reference is gone.
        return SpriteRegistry::AddSharedOnFirstUse([id] { return Paint(id); });
    });
    return catalogue;
}

}  // namespace okey
