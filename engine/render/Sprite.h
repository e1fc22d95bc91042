#pragma once
// A sprite: an image (or a rectangle of one) with a pivot and a pixels-per-unit scale that gives
// its size in world units.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

class Sprite {
public:
    Sprite(ImagePtr image, float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f}, std::string name = {})
        : image_(std::move(image)), ppu_(pixelsPerUnit), pivot_(pivot), name_(std::move(name)) {}

    const ImagePtr& image() const { return image_; }
    float pixelsPerUnit() const { return ppu_; }
    Vec2 pivot() const { return pivot_; }  // 0..1, (0,0) bottom-left
    const std::string& name() const { return name_; }
    // Size in world units.
    Vec2 size() const {
        return image_ ? Vec2{image_->width() / ppu_, image_->height() / ppu_} : Vec2{0, 0};
    }

private:
    ImagePtr image_;
    float ppu_;
    Vec2 pivot_;
    std::string name_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

inline SpritePtr MakeSprite(ImagePtr image, float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f},
                            std::string name = {}) {
    return std::make_shared<const Sprite>(std::move(image), pixelsPerUnit, pivot, std::move(name));
}

}  // namespace engine
