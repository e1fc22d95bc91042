#include "engine/render/WorldText.h"

#include "engine/core/SceneObject.h"

namespace engine {

DrawKey WorldText::ComputeDrawKey() const {
    DrawKey k;
    const SceneObject* o = gameObject();
    k.depth = -o->transform().position().z;
    for (const SceneObject* p = o; p; p = p->parent()) {
        if (const SortingGroup* g = p->GetComponent<SortingGroup>()) {
            k.layer = g->sortingLayer();
            k.groupOrder = g->sortingOrder();
            k.groupDepth = -p->transform().position().z;
            k.groupId = g->id();
            k.order = order_;
            return k;
        }
    }
    // Outside a group the renderer's own order sorts it among the other loose renderers.
    k.layer = layer_;
    k.groupOrder = order_;
    k.groupDepth = k.depth;
    return k;
}

}  // namespace engine
