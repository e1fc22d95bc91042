#include "engine/platform/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

SmallFileRead ReadSmallFile(const std::string& path, std::size_t maxBytes) {
    SmallFileRead out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        out.openErrno = errno;
        out.missing = errno == ENOENT;
        if (!out.missing) out.error = std::string("cannot open it: ") + std::strerror(out.openErrno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.error = S_ISDIR(st.st_mode) ? "a folder is in its place" : "it is not a regular file";
        ::close(fd);
        return out;
    }
    // A file already larger than the limit (a sparse one of a gigabyte) is refused unread.
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        out.error = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return out;
    }
    // One byte more than the limit tells a file of exactly the limit from a larger one (a file
    // that grows while it is read stops there too).
    std::string bytes;
    bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes) + 1);
    std::size_t done = 0;
    char chunk[1 << 16];
    while (done <= maxBytes) {
        const std::size_t want = std::min(sizeof chunk, maxBytes + 1 - done);
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.error = std::string("cannot read it: ") + std::strerror(errno);
            ::close(fd);
            return out;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done > maxBytes) {
        out.error = "larger than " + std::to_string(maxBytes) + " bytes";
        return out;
    }
    bytes.resize(done);
    out.bytes = std::move(bytes);
    return out;
}

}  // namespace engine
