#pragma once
// A 2D position in the earlier app's player file.

namespace okey::Kestrin::Compatibility {

struct LegacyVector2 {
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace okey::Kestrin::Compatibility
