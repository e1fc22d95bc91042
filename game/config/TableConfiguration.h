#pragma once
// The table asset: the cloth drawn under the opened sets. Its picture is made by the scene code;
// the JSON asset has no fields yet but is read like the others so that a stray field is reported.
#include <optional>
#include <string>

#include "game/config/SpriteRef.h"

namespace okey {

class TableConfiguration {
  public:
    SpriteHandle BackgroundCloth{};

    static constexpr const char* kAssetName = "TableConfiguration";
    static TableConfiguration FromJson(const std::optional<std::string>& jsonText);
    static TableConfiguration Load();
};

}  // namespace okey
