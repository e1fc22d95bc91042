// WebDAV backups need requests the page's origin does not serve (another server, its methods and
// its password), which browsers refuse without that server's consent (CORS). In the browser the
// provider therefore signs in to nothing and says why; the cloud panel's Export and Import of the
// profile file take its place.
#include "game/services/WebDavProvider.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace okey {
namespace {

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

}  // namespace

WebDavProvider::WebDavProvider(Options options) : options_(std::move(options)) {
    folder_ = options_.folderUrl;
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    CheckAddress(folder_, &host_);
}

WebDavProvider::~WebDavProvider() {
    std::fill(options_.password.begin(), options_.password.end(), '\0');
}

std::string WebDavProvider::CheckAddress(const std::string& url, std::string* host) {
    const size_t colon = url.find("://");
    const std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    std::string authority;
    if (colon != std::string::npos) {
        const size_t start = colon + 3;
        authority = url.substr(start, url.find_first_of("/?#", start) - start);
    }
    const bool hasUser = authority.find('@') != std::string::npos;
    std::string hostName = hasUser ? authority.substr(authority.rfind('@') + 1) : authority;
    if (!hostName.empty() && hostName.front() == '[')
        hostName = hostName.substr(0, hostName.find(']') + 1);
    else
        hostName = hostName.substr(0, hostName.find(':'));
    if (host) *host = hostName;
    if (colon == std::string::npos || scheme.empty()) return "not a web address";
    if (scheme != "https" && scheme != "http") return "only http and https addresses are used";
    if (hasUser) return "the address must not hold a user name or password";
    if (hostName.empty()) return "the address has no host";
    if (scheme == "http" && !IsLoopback(hostName))
        return "plain http is used only on this machine; use https";
    return "";
}

std::optional<std::string> WebDavProvider::PlayerId() const {
    if (!authenticated_) return std::nullopt;
    return options_.user + "@" + host_;
}

bool WebDavProvider::Authenticate() {
    engine::Log::Warn("webdav sign-in: not available in the browser; export the profile instead");
    authenticated_ = false;
    return false;
}

std::optional<CloudSavedGame> WebDavProvider::Open(const std::string&) {
    return std::nullopt;
}

bool WebDavProvider::Commit(CloudSavedGame&, std::span<const std::uint8_t>) {
    return false;
}

std::optional<CloudBytes> WebDavProvider::Read(const CloudSavedGame&) {
    return std::nullopt;
}

std::optional<CloudSurvey> WebDavProvider::Survey(const std::string&) {
    return std::nullopt;
}

}  // namespace okey
