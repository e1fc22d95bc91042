#pragma once
// Reads a small file of the data folder whole (settings, answers, a saved game of the cloud
// folder) without ever throwing: a directory in the file's place, a file that cannot be opened or
// read, or one larger than the caller's limit gives nothing, with the reason.
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

struct SmallFileRead {
    std::optional<std::string> bytes;  // the whole file; nothing when it is missing or unreadable
    bool missing = false;              // no file of that name: the first run, not a fault
    std::string error;                 // why an existing file was not read
    int openErrno = 0;                 // the open's errno when that is why (EACCES: no permission)
};

SmallFileRead ReadSmallFile(const std::string& path, std::size_t maxBytes);

}  // namespace engine
