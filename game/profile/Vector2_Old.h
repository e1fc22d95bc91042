#pragma once
// A 2D position in the earlier app's player file.

namespace okey::Kestrin::Compatibility {

struct Vector2_Old {
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace okey::Kestrin::Compatibility
