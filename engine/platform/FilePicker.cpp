// The desktop has no download or file picker of the game's own: the player reaches the data
// folder's files directly.
#include "engine/core/Log.h"
#include "engine/platform/FileTransfer.h"

namespace engine::file_picker {

bool Available() {
    return false;
}

bool OfferDownload(const std::string& fileName, std::span<const std::uint8_t>) {
    Log::Warn("no download on this platform: {} is not offered", fileName);
    return false;
}

std::shared_ptr<FileChoice> ChooseFile(std::uint64_t) {
    auto choice = std::make_shared<FileChoice>();
    choice->Finish(FileChoice::State::Failed, {}, {}, 0, "no file picker on this platform");
    return choice;
}

}  // namespace engine::file_picker
