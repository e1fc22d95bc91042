#include "engine/render/RenderDevice.h"

#include <cmath>

namespace engine {

void RenderDevice::DrawLine(Vec2 a, Vec2 b, float thickness, Color c) {
    static const Image white(4, 4, Rgba8{255, 255, 255, 255});
    const Vec2 d = b - a;
    const float length = d.Length();
    if (thickness <= 0 || length <= 0) return;
    // Screen y points down; a quad turned counter-clockwise on screen by the stroke's angle.
    const float degrees = -std::atan2(d.y, d.x) * 180.0f / math::kPi;
    DrawImage(white, {}, (a + b) * 0.5f, {length, thickness}, degrees, c);
}

}  // namespace engine
