#include "engine/platform/FileTransfer.h"

#include "engine/core/FrameDemand.h"

namespace engine {
namespace {

std::optional<FileTransfer::StandIn>& Installed() {
    static std::optional<FileTransfer::StandIn> standIn;
    return standIn;
}

}  // namespace

void FileChoice::Finish(State state, std::vector<std::uint8_t> bytes, std::string name, std::uint64_t size,
                        std::string error) {
    // The first final state wins, and Waiting is refused because it would store an answer that
    // IsDone() never reports.
    if (IsDone() || state == State::Waiting) return;
    state_ = state;
    bytes_ = std::move(bytes);
    name_ = std::move(name);
    size_ = size;
    error_ = std::move(error);
    FrameDemand::Wake();  // a loop resting between events runs the frame that reads it
}

bool FileTransfer::Available() {
    return Installed() ? true : file_picker::Available();
}

bool FileTransfer::OfferDownload(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    if (Installed()) return Installed()->download && Installed()->download(fileName, bytes);
    return file_picker::OfferDownload(fileName, bytes);
}

std::shared_ptr<FileChoice> FileTransfer::ChooseFile(std::uint64_t maxBytes) {
    if (Installed() && Installed()->choose) return Installed()->choose(maxBytes);
    // Callers still get a finished choice, never a null pointer from this branch.
    if (Installed()) {
        auto none = std::make_shared<FileChoice>();
        none->Finish(FileChoice::State::Failed, {}, {}, 0, "the stand-in chooses no file");
        return none;
    }
    return file_picker::ChooseFile(maxBytes);
}

void FileTransfer::SetStandIn(std::optional<StandIn> standIn) {
    Installed() = std::move(standIn);
}

}  // namespace engine
