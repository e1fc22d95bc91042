#pragma once
// Files the player exchanges with the game by hand: a download offered under a file name, and a
// file chosen with the system's own file picker. The browser has both (its downloads and its
// file picker); the desktop has neither, for there the player reaches the data folder's files
// directly: Available() is false, a download is refused and a choice ends at once as Failed.
// Tests install a stand-in (SetStandIn) to drive the callers of both.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The answer of one ChooseFile. The platform fills it in on the main thread between frames (the
// page's events); callers poll IsDone() from a frame.
class FileChoice {
  public:
    enum class State { Waiting, Chosen, Cancelled, TooLarge, Failed };

    State state() const { return state_; }
    bool IsDone() const { return state_ != State::Waiting; }
    // Chosen: the file's bytes. Chosen and TooLarge: its name and size. Failed: why.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    const std::string& Name() const { return name_; }
    std::uint64_t Size() const { return size_; }
    const std::string& Error() const { return error_; }

    // By the platform (and test stand-ins): the one answer; later ones are ignored.
    void Finish(State state, std::vector<std::uint8_t> bytes, std::string name, std::uint64_t size,
                std::string error);

  private:
    State state_ = State::Waiting;
    std::vector<std::uint8_t> bytes_;
    std::string name_;
    std::uint64_t size_ = 0;
    std::string error_;
};

class FileTransfer {
  public:
    // Whether this platform offers downloads and a file picker.
    static bool Available();
    // Offers the bytes as a download named fileName; false (logged) when it cannot.
    static bool OfferDownload(const std::string& fileName, std::span<const std::uint8_t> bytes);
    // Opens the file picker. A file larger than maxBytes is not read (TooLarge); closing the
    // picker without a file is Cancelled. The browser opens a picker only shortly after a press
    // of the player's (call this from the frame that handles the press); otherwise Failed.
    static std::shared_ptr<FileChoice> ChooseFile(std::uint64_t maxBytes);

    struct StandIn {
        std::function<bool(const std::string& fileName, std::span<const std::uint8_t> bytes)> download;
        std::function<std::shared_ptr<FileChoice>(std::uint64_t maxBytes)> choose;
    };
    // For tests: both operations go to the stand-in (and Available() is true); none restores the
    // platform's.
    static void SetStandIn(std::optional<StandIn> standIn);
};

// The platform's own operations, behind FileTransfer (a file per platform: FilePicker.cpp for
// the desktop, web/FilePicker.cpp for the browser).
namespace file_picker {
bool Available();
bool OfferDownload(const std::string& fileName, std::span<const std::uint8_t> bytes);
std::shared_ptr<FileChoice> ChooseFile(std::uint64_t maxBytes);
}  // namespace file_picker

}  // namespace engine
