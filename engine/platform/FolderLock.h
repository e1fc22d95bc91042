#pragma once
// An advisory lock on a lock file (flock), held for as long as the object lives: the running game
// holds one on its data folder, so a second instance on the same folder learns so at start instead
// of racing the first one's saves.
#include <optional>
#include <string>

namespace engine {

class FolderLock {
  public:
    // Locks `lockFile` (created when missing). None when another holder has it or it cannot be
    // opened; `error` then says which, and `heldElsewhere` (when given) is true only in the first
    // case, so that a folder the game cannot write is not reported as a second instance.
    static std::optional<FolderLock> TryAcquire(const std::string& lockFile, std::string& error,
                                                bool* heldElsewhere = nullptr);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
