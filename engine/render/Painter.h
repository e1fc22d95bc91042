#pragma once
// Draws shapes and text into an Image: the procedural art of the game (tile faces, backs, avatars,
// mascots, icons, buttons) is made with it at start-up, since no image files ship. Coordinates are
// image pixels, origin top-left. Shapes are anti-aliased and blended over what is there.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Painter {
public:
    explicit Painter(Image& target) : img_(target) {}
    ~Painter() { img_.Touch(); }

    void Clear(Color c);
    void FillRect(Rect r, Color c);
    void FillRoundedRect(Rect r, float radius, Color c);
    void StrokeRoundedRect(Rect r, float radius, float width, Color c);
    void FillCircle(Vec2 center, float radius, Color c);
    void StrokeCircle(Vec2 center, float radius, float width, Color c);
    void FillEllipse(Vec2 center, Vec2 radii, Color c);
    void FillPolygon(const std::vector<Vec2>& points, Color c);
    void Line(Vec2 a, Vec2 b, float width, Color c);
    // Vertical gradient from top colour to bottom colour inside a rounded rectangle.
    void FillRoundedRectGradient(Rect r, float radius, Color top, Color bottom);
    // Text with its line box's top at y, aligned about x; uses Fonts::Get(). Returns its width.
    float Text(const std::string& utf8, float x, float y, int pixelSize, Color c, TextAlign align = TextAlign::Left,
               bool bold = false);
    // Text centred in a rectangle.
    void TextCentered(const std::string& utf8, Rect r, int pixelSize, Color c, bool bold = false);

private:
    void Blend(int x, int y, Color c, float coverage);
    Image& img_;
};

}  // namespace engine
