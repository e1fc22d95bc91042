#include "engine/ui/TransparencyGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

TransparencyGroup::Effect TransparencyGroup::Apply(Effect e, const SceneObject& o) {
    for (const auto& c : o.components()) {
        const TransparencyGroup* g = ComponentAs<TransparencyGroup>(static_cast<const Component*>(c.get()));
        if (!g || !g->enabled()) continue;
        e.alpha *= g->alpha_;
        e.interactable = e.interactable && g->interactable_;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
    }
    return e;
}

TransparencyGroup::Effect TransparencyGroup::EffectAt(const SceneObject* o) {
    // The root's groups first, then each level down (recursion instead of a list of the chain:
    // widgets ask this every frame).
    if (!o) return Effect{};
    return Apply(EffectAt(o->parent()), *o);
}

}  // namespace engine
