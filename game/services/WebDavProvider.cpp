#include "game/services/WebDavProvider.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Log.h"

namespace okey {
namespace {

constexpr size_t kMaxBody = 16u << 20;  // a profile is a few kilobytes
constexpr int kMaxKept = 1000;

struct Transfer {
    CloudBytes body;
    std::string etag;
    std::span<const std::uint8_t> upload;
    size_t uploaded = 0;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > kMaxBody) {
        t->tooLarge = true;
        return 0;
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string key = line.substr(0, colon);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        if (key == "etag") {
            std::string value = line.substr(colon + 1);
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
                value.erase(0, 1);
            while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
            t->etag = value;
        }
    }
    return n;
}

size_t OnUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = std::min(size * count, t->upload.size() - t->uploaded);
    std::copy_n(t->upload.data() + t->uploaded, n, buffer);
    t->uploaded += n;
    return n;
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "127.0.0.1" || host == "::1" || host == "[::1]" ||
           host.rfind("127.", 0) == 0;
}

const char* kPropfindBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/>"
    "</d:prop></d:propfind>";

std::span<const std::uint8_t> AsBytes(const char* text) {
    return {reinterpret_cast<const std::uint8_t*>(text), std::char_traits<char>::length(text)};
}

}  // namespace

WebDavProvider::WebDavProvider(Options options) : options_(std::move(options)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    folder_ = options_.folderUrl;
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    CheckAddress(folder_, &host_);
}

WebDavProvider::~WebDavProvider() {
    // The password should not outlive the provider in freed memory.
    std::fill(options_.password.begin(), options_.password.end(), '\0');
}

std::string WebDavProvider::CheckAddress(const std::string& url, std::string* host) {
    CURLU* u = curl_url();
    std::string problem;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        problem = "not a web address";
    } else {
        char* scheme = nullptr;
        char* h = nullptr;
        char* userPart = nullptr;
        char* passwordPart = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &h, 0);
        const bool hasUser = curl_url_get(u, CURLUPART_USER, &userPart, 0) == CURLUE_OK;
        const bool hasPassword = curl_url_get(u, CURLUPART_PASSWORD, &passwordPart, 0) == CURLUE_OK;
        const std::string s = scheme ? scheme : "", hostName = h ? h : "";
        if (s != "https" && s != "http")
            problem = "only http and https addresses are used";
        else if (hasUser || hasPassword)
            problem = "the address must not hold a user name or password";
        else if (hostName.empty())
            problem = "the address has no host";
        else if (s == "http" && !IsLoopback(hostName))
            problem = "plain http is used only on this machine; use https";
        if (host) *host = hostName;
        curl_free(scheme);
        curl_free(h);
        curl_free(userPart);
        curl_free(passwordPart);
    }
    curl_url_cleanup(u);
    return problem;
}

std::optional<std::string> WebDavProvider::PlayerId() const {
    if (!authenticated_) return std::nullopt;
    return options_.user + "@" + host_;
}

WebDavProvider::Response WebDavProvider::Request(const std::string& method, const std::string& url,
                                                 std::span<const std::uint8_t> body,
                                                 const std::vector<std::string>& headers) const {
    Response response;
    CURL* curl = curl_easy_init();
    if (!curl) return response;
    Transfer transfer;
    transfer.upload = body;
    curl_slist* list = nullptr;
    for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // WebDAV methods with bodies are what every server speaks over HTTP/1.1.
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options_.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options_.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for timeouts
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
    curl_easy_setopt(curl, CURLOPT_USERNAME, options_.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, options_.password.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    if (method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, OnUpload);
        curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body.size()));
    } else if (!body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(body.data()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);  // the Last-Modified header, read below

    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(transfer.body);
        response.etag = std::move(transfer.etag);
        curl_off_t modified = -1;
        if (curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &modified) == CURLE_OK && modified >= 0)
            response.lastModifiedUnix = static_cast<std::int64_t>(modified);
    } else {
        // The error text names the host and the failure, never the credentials.
        engine::Log::Warn("webdav {} {}: {}", method, url,
                          transfer.tooLarge ? "answer too large" : curl_easy_strerror(rc));
    }
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return response;
}

bool WebDavProvider::Authenticate() {
    authenticated_ = false;
    if (const std::string problem = CheckAddress(folder_); !problem.empty()) {
        engine::Log::Warn("webdav sign-in: {}", problem);
        return false;
    }
    if (options_.user.empty()) {
        engine::Log::Warn("webdav sign-in: no user name");
        return false;
    }
    Response r = Request("PROPFIND", folder_, AsBytes(kPropfindBody),
                         {"Depth: 0", "Content-Type: application/xml; charset=utf-8"});
    if (r.status == 404) {
        const Response made = Request("MKCOL", folder_, {}, {});
        if (made.status == 201) {
            engine::Log::Info("webdav sign-in: created the backup folder {}", folder_);
            r.status = 207;
        } else {
            engine::Log::Warn("webdav sign-in: the backup folder could not be created (HTTP {})",
                              made.status);
        }
    }
    if (r.status != 207) {
        engine::Log::Warn("webdav sign-in: {} answered HTTP {}", host_, r.status);
        return false;
    }
    authenticated_ = true;
    return true;
}

std::optional<CloudSavedGame> WebDavProvider::Open(const std::string& name) {
    if (!authenticated_) return std::nullopt;
    Response r = Request("GET", FileUrl(name), {}, {});
    if (r.status == 404) return CloudSavedGame{name, std::nullopt, {}, std::nullopt};
    if (r.status != 200) {
        engine::Log::Warn("webdav: GET {} answered HTTP {}", name, r.status);
        return std::nullopt;
    }
    // The saved game's Last-Modified, when the server sends one, is when the backup was made.
    return CloudSavedGame{name, std::move(r.body), std::move(r.etag), r.lastModifiedUnix};
}

std::string WebDavProvider::PutKept(const std::string& name, std::span<const std::uint8_t> bytes) const {
    for (int n = 1; n <= kMaxKept; ++n) {
        const std::string kept = name + ".kept-" + std::to_string(n);
        const Response head = Request("HEAD", FileUrl(kept), {}, {});
        if (head.status == 200) continue;
        if (head.status != 404) {
            engine::Log::Warn("webdav: HEAD {} answered HTTP {}", kept, head.status);
            return {};
        }
        const Response r = Request("PUT", FileUrl(kept), bytes, {"If-None-Match: *"});
        if (r.status == 201 || r.status == 204 || r.status == 200) return kept;
        if (r.status != 412) {
            engine::Log::Warn("webdav: PUT {} answered HTTP {}", kept, r.status);
            return {};
        }
    }
    return {};
}

bool WebDavProvider::Commit(CloudSavedGame& game, std::span<const std::uint8_t> bytes) {
    if (!authenticated_) return false;
    // Some servers ignore If-Match, so the version is also compared here first; servers that honour
    // it close the gap between this check and the PUT.
    bool conflict = false;
    Response r;
    const Response head = Request("HEAD", FileUrl(game.name), {}, {});
    if (head.status == 200 && head.etag != game.version) {
        conflict = true;
    } else if (head.status != 200 && head.status != 404) {
        engine::Log::Warn("webdav: HEAD {} answered HTTP {}", game.name, head.status);
        return false;
    } else {
        // A save replaces the saved game, but a version with more games played (a profile that
        // was damaged here and started afresh, saved over its backup) is kept beside it.
        if (head.status == 200 && game.bytes && GamesPlayedOf(*game.bytes) > GamesPlayedOf(bytes)) {
            const std::string kept = PutKept(game.name, *game.bytes);
            if (kept.empty()) return false;
            engine::Log::Warn("webdav: the saved game had more games played than this one; it is kept as {}",
                              kept);
        }
        const std::string condition =
            head.status == 404 || game.version.empty() ? "If-None-Match: *" : "If-Match: " + game.version;
        r = Request("PUT", FileUrl(game.name), bytes, {condition, "Content-Type: application/octet-stream"});
        conflict = r.status == 412;
    }
    if (conflict) {
        // Another machine wrote the saved game since it was opened.
        Response current = Request("GET", FileUrl(game.name), {}, {});
        if (current.status != 200) {
            engine::Log::Warn("webdav: {} changed meanwhile and cannot be read (HTTP {})", game.name,
                              current.status);
            return false;
        }
        const int ours = GamesPlayedOf(bytes), theirs = GamesPlayedOf(current.body);
        if (ours <= theirs) {
            const std::string kept = PutKept(game.name, bytes);
            if (kept.empty()) return false;
            engine::Log::Info(
                "webdav: the saved game on the server has as many or more games played ({} to {}); "
                "this version is kept beside it as {}",
                theirs, ours, kept);
            game.bytes = std::move(current.body);
            game.version = current.etag;
            return true;
        }
        const std::string kept = PutKept(game.name, current.body);
        if (kept.empty()) return false;
        engine::Log::Info("webdav: this version has more games played ({} to {}); the server's is kept as {}",
                          ours, theirs, kept);
        const std::string retry = current.etag.empty() ? "If-None-Match: *" : "If-Match: " + current.etag;
        r = Request("PUT", FileUrl(game.name), bytes, {retry, "Content-Type: application/octet-stream"});
    }
    if (r.status != 201 && r.status != 204 && r.status != 200) {
        engine::Log::Warn("webdav: PUT {} answered HTTP {}", game.name, r.status);
        return false;
    }
    game.bytes = CloudBytes(bytes.begin(), bytes.end());
    game.version = r.etag;
    return true;
}

std::optional<CloudBytes> WebDavProvider::Read(const CloudSavedGame& game) {
    if (!authenticated_) return std::nullopt;
    return game.bytes.value_or(CloudBytes{});
}

}  // namespace okey
