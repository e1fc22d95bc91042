/*
 * Computes the two things the drawing pass asks of a sprite component: its size in world units and
 * its sort key, which the nearest SortingGroup up the parent chain can override.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

Vec2 SpriteRenderer::EffectiveSize() const {
    if (drawSize_.x > 0 || drawSize_.y > 0) return drawSize_;
    return sprite_ ? sprite_->size() : Vec2{0, 0};
}

DrawKey SpriteRenderer::ComputeDrawKey() const {
    DrawKey k;
    const SceneObject* o = gameObject();
    k.depth = -o->transform().position().z;
    k.order = order_;
    // The nearest enclosing sorting group decides the unit this renderer draws with.
    for (const SceneObject* p = o; p; p = p->parent()) {
        if (const SortingGroup* g = p->GetComponent<SortingGroup>()) {
            k.layer = g->sortingLayer();
            k.groupOrder = g->sortingOrder();
            k.groupDepth = -p->transform().position().z;
            k.groupId = g->id();
            return k;
        }
    }
    k.layer = layer_;
    k.groupOrder = order_;
    k.groupDepth = k.depth;
    // Group ids start at 1, so at equal layer, order and depth a loose renderer sorts before a
    // group. Its own order already sits in groupOrder.
    k.groupId = 0;
    k.order = 0;
    return k;
}

}  // namespace engine
