/*
 * Combines the enabled groups on an object and its parents into one alpha and two flags, folding
 * from the root down.
 */
#include "engine/ui/TransparencyGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

TransparencyGroup::Effect TransparencyGroup::Apply(Effect e, const SceneObject& o) {
    for (const auto& c : o.components()) {
        const auto* g = dynamic_cast<const TransparencyGroup*>(c.get());
        if (!g || !g->enabled()) continue;
        // Drops what was inherited so far: below a group at 0.5, an ignoring group at 0.8 gives
        // 0.8, not 0.4.
        if (g->ignoreParents_) e = Effect{};
        e.alpha *= g->alpha_;
        e.interactable = e.interactable && g->interactable_;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts_;
    }
    return e;
}

TransparencyGroup::Effect TransparencyGroup::EffectAt(const SceneObject* o) {
    std::vector<const SceneObject*> chain;
    for (; o; o = o->parent()) chain.push_back(o);
    Effect e;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) e = Apply(e, **it);
    return e;
}

}  // namespace engine
