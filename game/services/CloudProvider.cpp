/*
 * Ranks stored profiles by games played and reads the numbers in kept copies' names; input that
 * does not fit gives -1 or none, not an exception.
 */
#include "game/services/CloudProvider.h"

#include "game/profile/DataConverter.h"
#include "game/profile/ProfileError.h"

namespace okey {

int GamesPlayedOf(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return -1;
    try {
        return DataConverter::ByteArrayToObject<PlayerSaveData>(bytes).GamePlayed;
    } catch (const std::exception&) {
        return -1;
    }
}

std::optional<int> KeptNumber(const std::string& fileName, const std::string& name) {
    const std::string prefix = name + ".kept-";
    if (fileName.size() <= prefix.size() || fileName.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const std::string digits = fileName.substr(prefix.size());
    // Six digits keep n within an int, and a refused leading zero leaves one spelling per number:
    // 12 passes, 012 does not.
    if (digits.size() > 6 || digits.front() == '0') return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace okey
