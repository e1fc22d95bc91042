// libFuzzer target for the saved game in progress (`game_in_progress.json`, read at every start):
// any text is either refused with a reason or gives a document that writes back to text reading
// as the same document.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/flow/GameDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto document =
        okey::ReadGameDocument(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!document) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    std::string again;
    const auto back = okey::ReadGameDocument(okey::WriteGameDocument(*document), &again);
    if (!back || !(*back == *document)) std::abort();
    return 0;
}
