// What the desktop's and the browser's HTTP clients share: reading an answer's headers.
#include <algorithm>

#include "engine/platform/HttpClient.h"

namespace engine {
namespace {

// ASCII only, so the process locale (a Turkish one maps 'I' elsewhere) plays no part.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace

std::optional<std::string> HttpResponse::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

}  // namespace engine
