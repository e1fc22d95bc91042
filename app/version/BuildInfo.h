#pragma once
// What build this is: the project version and, when built from a git checkout, the short commit.
// Both programs print it for --version and the game logs it at start.
#include <string>

namespace okey {

// "0.1.0", or "0.1.0 (1e56285)" when the commit is known.
std::string VersionText();

}  // namespace okey
