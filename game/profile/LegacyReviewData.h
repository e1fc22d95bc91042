#pragma once
// The earlier app's store-review prompt state; only `rated` is carried over.
#include <cstdint>

namespace okey::Kestrin::Compatibility {

struct LegacyReviewData {
    int userEventLimit = 3;
    int dayForReminding = 1;
    int userEventCount = 0;
    std::int64_t lastLaunchMillis = 0;
    bool cancelled = false;
    bool rated = false;
};

}  // namespace okey::Kestrin::Compatibility
