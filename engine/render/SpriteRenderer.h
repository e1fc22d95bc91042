#pragma once
// Draws a sprite at its object's world transform with a tint. Draw order: sorting layer, then the
// order of the enclosing SortingGroup (all renderers under one group draw together), then the
// renderer's own order, then depth (larger z further back), then creation.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FrameDemand.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class SortingGroup;

struct DrawKey {
    int layer = 0;
    int groupOrder = 0;
    float groupDepth = 0;  // negated z of the group root: nearer draws later
    uint64_t groupId = 0;  // keeps one group's renderers together
    int order = 0;
    float depth = 0;  // negated z of the renderer
    constexpr bool operator==(const DrawKey&) const = default;
    constexpr bool operator<(const DrawKey& o) const {
        if (layer != o.layer) return layer < o.layer;
        if (groupOrder != o.groupOrder) return groupOrder < o.groupOrder;
        if (groupDepth != o.groupDepth) return groupDepth < o.groupDepth;
        if (groupId != o.groupId) return groupId < o.groupId;
        if (order != o.order) return order < o.order;
        return depth < o.depth;
    }
};

class SpriteRenderer : public Component {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr sprite, int order = 0) : sprite_(std::move(sprite)), order_(order) {}

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { FrameDemand::Set(sprite_, std::move(s), gameObject()); }
    Color color() const { return color_; }
    void SetColor(Color c) { FrameDemand::Set(color_, c, gameObject()); }
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int o) { FrameDemand::Set(order_, o, gameObject()); }
    int sortingLayer() const { return layer_; }
    void SetSortingLayer(int l) { FrameDemand::Set(layer_, l, gameObject()); }
    // Draw size in world units; zero means the sprite's own size.
    Vec2 drawSize() const { return drawSize_; }
    void SetDrawSize(Vec2 s) { FrameDemand::Set(drawSize_, s, gameObject()); }
    Vec2 EffectiveSize() const;

    DrawKey ComputeDrawKey() const;
    uint64_t serial() const { return serial_; }

  private:
    SpritePtr sprite_;
    Color color_ = Color::White();
    int order_ = 0;
    int layer_ = 0;
    Vec2 drawSize_{};
    uint64_t serial_ = NextSerial();
    static uint64_t NextSerial() {
        static uint64_t s = 1;
        return s++;
    }
};

// Groups the renderers below an object so they draw as one unit at the group's order.
class SortingGroup : public Component {
  public:
    SortingGroup() = default;
    explicit SortingGroup(int order, int layer = 0) : order_(order), layer_(layer) {}
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int o) { FrameDemand::Set(order_, o, gameObject()); }
    int sortingLayer() const { return layer_; }
    void SetSortingLayer(int l) { FrameDemand::Set(layer_, l, gameObject()); }
    uint64_t id() const { return id_; }

  private:
    int order_ = 0;
    int layer_ = 0;
    uint64_t id_ = NextId();
    static uint64_t NextId() {
        static uint64_t s = 1;
        return s++;
    }
};

}  // namespace engine
