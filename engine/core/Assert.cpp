#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) noexcept {
    // Plain stdio, not the logger: the logger may be what is broken, and this must reach stderr.
    std::fprintf(stderr, "Assertion failed: %s (%s) at %s:%d\n", condition, message ? message : "", file,
                 line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
