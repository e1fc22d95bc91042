#pragma once
// UTF-8 helpers for text widgets: code-point counting, indexing and editing. Malformed bytes are
// read as U+FFFD one byte at a time, so broken input never loops or reads past the end.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
  public:
    // Decodes the code point starting at byte offset i and advances i past it.
    static char32_t Next(std::string_view s, size_t& i);
    static void Append(std::string& out, char32_t cp);
    static size_t CodePointCount(std::string_view s);
    // Byte offset of code point index cp (clamped to the end of the string).
    static size_t ByteOffset(std::string_view s, size_t cp);
    // The first n code points of s.
    static std::string Prefix(std::string_view s, size_t n);
    // Re-encodes s, replacing malformed sequences with U+FFFD and dropping control characters
    // (below U+0020 and U+007F..U+009F) when dropControls is set.
    static std::string Sanitize(std::string_view s, bool dropControls);
};

}  // namespace engine
