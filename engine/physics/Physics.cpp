/*
 * Answers hit tests by scanning the engine's whole component list on each call, keeping the boxes
 * that pass the filters and sorting them topmost first; the single-hit query takes the front of
 * that list.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

std::vector<BoxCollider*> Physics::HitTestAll(Vec2 worldPoint, LayerMask mask) {
    struct Hit {
        BoxCollider* c;
        DrawKey key;
        float z;
        size_t order;
    };
    std::vector<Hit> hits;
    const auto& all = Engine::Get().AllComponents();
    for (size_t i = 0; i < all.size(); ++i) {
        auto* c = ComponentAs<BoxCollider>(all[i]);
        if (!c || Engine::IsDestroyed(c) || !c->isActiveAndEnabled()) continue;
        SceneObject* o = c->gameObject();
        if (!(Layers::Bit(o->layer()) & mask)) continue;
        if (!c->OverlapPoint(worldPoint)) continue;
        // An object with no sprite still counts as hit; it is ranked by a default DrawKey.
        const SpriteRenderer* r = o->GetComponent<SpriteRenderer>();
        hits.push_back({c, r ? r->ComputeDrawKey() : DrawKey{}, o->transform().position().z, i});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (!(a.key == b.key)) return b.key < a.key;  // drawn later first
        if (a.z != b.z) return a.z < b.z;
        // The list index settles full ties, since std::sort is not stable: with equal key and z,
        // indices 3 and 7 come out as 7, 3.
        return a.order > b.order;
    });
    std::vector<BoxCollider*> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.c);
    return out;
}

BoxCollider* Physics::HitTest(Vec2 worldPoint, LayerMask mask) {
    auto all = HitTestAll(worldPoint, mask);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
