#pragma once
// The earlier app numbered its avatar pictures 1-52 in another order; this maps each old number to
// the picture's index in today's catalogue (0-51, each used once).
#include <unordered_map>

namespace okey {

class AvatarIndexMapping {
  public:
    // The new avatar index; an old index outside 1-52 raises ProfileError.
    static int Map(int oldAvatarIndex);

  private:
    static const std::unordered_map<int, int>& s_indexDict();
};

}  // namespace okey
