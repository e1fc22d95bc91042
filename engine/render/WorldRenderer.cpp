#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace engine {
namespace {

struct Item {
    DrawKey key;
    const SpriteRenderer* sprite = nullptr;
    const WorldText* text = nullptr;
    const SceneObject* object = nullptr;
    bool onTop = false;  // under an object drawn on top (only known while the passes are split)
};

int g_drawCount = 0;

// Everything drawable this frame, back to front. Engine::AllComponents is in creation order and
// the sort is stable, so creation order breaks ties.
bool OnTop(const SceneObject* o) {
    for (; o; o = o->parent())
        if (o->drawnOnTop()) return true;
    return false;
}

std::vector<Item> Collect(bool split = false) {
    std::vector<Item> items;
    for (Component* c : Engine::Get().AllComponents()) {
        if (Engine::IsDestroyed(c)) continue;
        if (auto* r = ComponentAs<SpriteRenderer>(static_cast<const Component*>(c))) {
            if (!r->sprite() || !r->sprite()->image() || r->color().a <= 0 || !r->isActiveAndEnabled())
                continue;
            items.push_back({r->ComputeDrawKey(), r, nullptr, r->gameObject()});
        } else if (auto* t = ComponentAs<WorldText>(static_cast<const Component*>(c))) {
            if (t->text().empty() || t->color().a <= 0 || !t->isActiveAndEnabled()) continue;
            items.push_back({t->ComputeDrawKey(), nullptr, t, t->gameObject()});
        }
    }
    if (split)
        for (Item& it : items) it.onTop = OnTop(it.object);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    return items;
}

bool Outside(const Rect& view, Vec2 center, Vec2 size) {
    // The quad's bounding circle against the viewport: cheap and never culls a visible quad.
    const float r = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
    // A 6 by 8 quad has a radius of 5, whatever its rotation. A circle that just touches the edge
    // still counts as inside.
    return center.x + r < view.x || center.x - r > view.x + view.width || center.y + r < view.y ||
           center.y - r > view.y + view.height;
}

void DrawSprite(RenderDevice& device, const Camera& cam, const Rect& view, const SpriteRenderer& r) {
    const Transform& t = r.gameObject()->transform();
    const Vec3 p = t.position();
    float rot = t.rotation();
    float s = t.lossyScale();
    if (s < 0) {  // a negative uniform scale mirrors both axes: half a turn
        s = -s;
        rot += 180.0f;
    }
    const Vec2 size = r.EffectiveSize() * s;
    if (size.x <= 0 || size.y <= 0) return;
    const Vec2 pivot = r.sprite()->pivot();
    // The pivot sits at the object's position; the quad's centre is offset from it in the turned frame.
    const Vec2 off = math::Rotate({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y}, rot);
    const Vec2 center = cam.WorldToScreenPoint({p.x + off.x, p.y + off.y, p.z});
    const float upp = cam.UnitsPerPixel();
    // World units divided by units per pixel give pixels: 2 units at 0.01 make 200.
    const Vec2 screenSize = size / upp;
    if (Outside(view, center, screenSize)) return;
    device.DrawImage(*r.sprite()->image(), {}, center, screenSize, rot, r.color());
    ++g_drawCount;
}

void DrawText(RenderDevice& device, const Camera& cam, const Rect& view, const WorldText& wt) {
    const Transform& t = wt.gameObject()->transform();
    const Vec3 p = t.position();
    const float rot = t.rotation();
    // Only the magnitude of the scale counts here, so a negative scale does not give text the half
    // turn that a sprite gets.
    const float s = std::fabs(t.lossyScale());
    const float upp = cam.UnitsPerPixel();
    // Rasterise at the size the text has on screen, so glyphs map 1:1 to pixels.
    const int pixelSize = static_cast<int>(std::lround(wt.size() * s / upp));
    if (pixelSize < 1) return;
    TextRasterizer& fonts = Fonts::Get();
    std::vector<std::string> lines;
    // Empty lines stay in the list, so "a\n\nb" yields three entries and the blank one keeps its
    // height in the layout below.
    for (size_t start = 0;;) {
        const size_t nl = wt.text().find('\n', start);
        lines.push_back(wt.text().substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const float lineHeight = static_cast<float>(fonts.LineHeight(pixelSize, wt.bold()));
    // Three lines of height 20 start at -30, which puts their centres at -20, 0 and 20 around the
    // anchor.
    const float blockTop = -lineHeight * lines.size() * 0.5f;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const ImagePtr img = fonts.Render(lines[i], pixelSize, wt.bold());
        if (!img || img->empty()) continue;
        const float w = static_cast<float>(img->width()), h = static_cast<float>(img->height());
        float dx = 0;  // pixels, right of the anchor
        // The quad is placed by its centre, so left-aligned text moves half its width to the right
        // to begin at the anchor.
        if (wt.alignment() == TextAlign::Left) dx = w * 0.5f;
        if (wt.alignment() == TextAlign::Right) dx = -w * 0.5f;
        const float dy = blockTop + lineHeight * (i + 0.5f);  // pixels, below the anchor
        // The layout is in pixels with y down. Scaling by upp and negating dy brings it into world
        // space, where it can turn with the object.
        const Vec2 off = math::Rotate({dx * upp, -dy * upp}, rot);
        Vec2 center = cam.WorldToScreenPoint({p.x + off.x, p.y + off.y, p.z});
        // Shifting by half a degree and back keeps tiny angles on both sides of zero within the
        // tolerance. The snap rounds the top-left corner, not the centre: a width of 5 centred at
        // 10.3 has its left edge at 7.8, which becomes 8, so the centre moves to 10.5.
        if (std::fabs(math::NormalizeDegrees(rot + 0.5f) - 0.5f) < 1e-3f) {
            // Upright text lands on whole pixels so the rasterised glyphs are not resampled.
            center.x = std::round(center.x - w * 0.5f) + w * 0.5f;
            center.y = std::round(center.y - h * 0.5f) + h * 0.5f;
        }
        if (Outside(view, center, {w, h})) continue;
        device.DrawImage(*img, {}, center, {w, h}, rot, wt.color());
        ++g_drawCount;
    }
}

// which: -1 every item, 0 those not on top, 1 those on top.
void DrawItems(RenderDevice& device, const Camera& cam, const std::vector<Item>& items, int which = -1) {
    const Rect view = cam.PixelRect();
    device.SetClip(&view);
    const LayerMask mask = cam.cullingMask();
    for (const Item& it : items) {
        if (!(Layers::Bit(it.object->layer()) & mask)) continue;
        if (which >= 0 && it.onTop != (which == 1)) continue;
        if (it.sprite)
            DrawSprite(device, cam, view, *it.sprite);
        else
            DrawText(device, cam, view, *it.text);
    }
    device.SetClip(nullptr);
}

}  // namespace

void WorldRenderer::Draw(RenderDevice& device, Part part) {
    if (part != Part::Top) g_drawCount = 0;
    std::vector<Camera*> cams;
    for (Camera* c : Engine::Get().FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    if (cams.empty()) {
        if (part != Part::Top) device.Clear(Color::Black());
        return;
    }
    // Split only while something is drawn on top; otherwise the still pass is the whole world.
    const bool split = part != Part::All && FrameDemand::topObjects() > 0;
    if (part == Part::Top && !split) return;
    const std::vector<Item> items = Collect(split);
    for (const Camera* cam : cams) {
        // A camera drawn on top (a magnifier that follows the pointer) shows its whole view in
        // the top pass; the others show their still items first and their top items then.
        const bool camOnTop = split && OnTop(cam->gameObject());
        int which = -1;
        if (part == Part::Still) {
            if (camOnTop) continue;
            which = split ? 0 : -1;
        } else if (part == Part::Top) {
            which = camOnTop ? -1 : 1;
        }
        if (cam->clearBackground() && which != 1) {
            const Rect view = cam->PixelRect();
            Color bg = cam->backgroundColor();
            bg.a = 1.0f;
            if (view.x <= 0 && view.y <= 0 && view.width >= device.width() && view.height >= device.height())
                device.Clear(bg);
            else
                device.FillRect(view, bg);
        }
        DrawItems(device, *cam, items, which);
    }
}

void WorldRenderer::DrawCamera(RenderDevice& device, const Camera& camera) {
    DrawItems(device, camera, Collect());
}

int WorldRenderer::LastDrawCount() {
    return g_drawCount;
}

}  // namespace engine
