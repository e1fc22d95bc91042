/*
 * Takes an exclusive flock without waiting and ties it to a file descriptor that exactly one
 * FolderLock owns. Moving hands the descriptor over and leaves -1 behind, which the destructor
 * skips.
 */
#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::optional<FolderLock> FolderLock::TryAcquire(const std::string& lockFile, std::string& error,
                                                 bool* heldElsewhere) {
    if (heldElsewhere) *heldElsewhere = false;
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open the lock file " + lockFile + ": " + std::strerror(errno);
        return std::nullopt;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, since close may change errno and both the flag and the message depend on
        // it.
        const int err = errno;
        ::close(fd);
        if (heldElsewhere) *heldElsewhere = err == EWOULDBLOCK;
        error = err == EWOULDBLOCK ? "another instance of the game is using " + lockFile
                                   : "cannot lock " + lockFile + ": " + std::strerror(err);
        return std::nullopt;
    }
    return FolderLock(fd);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is given up before the other one is taken over.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace engine
