#include "engine/platform/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
    // One byte more than the limit tells a file of exactly the limit from a larger one.
    std::string bytes(maxBytes + 1, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.error = std::string("cannot read it: ") + std::strerror(errno);
            ::close(fd);
            return out;
        }
        if (n == 0) break;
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
