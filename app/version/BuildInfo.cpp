#include "app/version/BuildInfo.h"

// Written at build time with the project version and the checkout's commit; rewritten only when
// they change, so that nothing else is rebuilt after a commit.
#include "okey_build_info.h"

namespace okey {

std::string VersionText() {
    const std::string commit = OKEY_BUILD_COMMIT;
    return commit.empty() ? std::string(OKEY_VERSION) : std::string(OKEY_VERSION) + " (" + commit + ")";
}

}  // namespace okey
