/*
 * Stores saved games as files in a WebDAV folder, speaking HTTP through libcurl. Authenticate has
 * to succeed before the other operations do any work; an operation that talks to the server first
 * sets a shared deadline, then sends its requests through Request, which hands a Transfer to the
 * libcurl callbacks. Open reads a file together with its ETag, and Commit later uses that ETag to
 * notice that another machine wrote in between. A version that would otherwise be lost is put
 * beside the saved game under a numbered kept name, by PutKept or CopyKept, which pick the number
 * from the parsed folder listing.
 */
#include "game/services/WebDavProvider.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>

#include "engine/core/Log.h"

namespace okey {
namespace {

constexpr size_t kMaxBody = 16u << 20;  // a profile is a few kilobytes
// New kept names tried when each is taken meanwhile (answered 412), and kept copies of the same
// size read to find bytes that are already kept.
constexpr int kKeptNameTries = 3;
constexpr int kMaxKeptCompared = 10;

// The state of one request, shared by the callbacks below through their user pointer. It lives on
// the stack of Request, so it is valid only while curl_easy_perform runs there; upload is a view
// of the caller's bytes, not a copy.
struct Transfer {
    CloudBytes body;
    std::string etag;
    std::span<const std::uint8_t> upload;
    size_t uploaded = 0;
    bool tooLarge = false;
    long authOffered = 0;
    const CloudProvider* provider = nullptr;
    std::chrono::steady_clock::time_point deadline;
    bool pastDeadline = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Exactly 16,777,216 bytes in total still pass and one more does not. Returning fewer bytes
    // than were offered makes libcurl abort the transfer, and tooLarge lets Request log the real
    // cause instead of a write error.
    if (t->body.size() + n > kMaxBody) {
        t->tooLarge = true;
        return 0;
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

// Header lines arrive with their line ending, so this also strips the CR LF from a value. The
// casts matter because isspace is undefined for negative char values.
std::string TrimSpace(std::string value) {
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.erase(0, 1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
    return value;
}

// Changes only A to Z, whatever the locale, since header names and auth schemes are compared
// without regard to case: "ETag" and "etag" both become "etag".
std::string LowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return s;
}

// libcurl calls this once per header line, including those of an intermediate 401 within the same
// perform. The challenge arrives in that 401 and not in the final answer, which is why authOffered
// collects bits with |= across answers. A status line has no colon and falls through.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string line(data, n);
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        const std::string key = LowerAscii(line.substr(0, colon));
        // The quotes around the tag stay, so the value can be compared as it is and sent back
        // unchanged in If-Match.
        if (key == "etag") t->etag = TrimSpace(line.substr(colon + 1));
        if (key == "www-authenticate") {
            const std::string scheme = LowerAscii(TrimSpace(line.substr(colon + 1)));
            if (scheme.rfind("basic", 0) == 0) t->authOffered |= CURLAUTH_BASIC;
            if (scheme.rfind("digest", 0) == 0) t->authOffered |= CURLAUTH_DIGEST;
        }
    }
    return n;
}

size_t OnUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // Sends at most what is left. With 10 bytes to upload and room for 16, the first call copies
    // 10 and the next returns 0, which libcurl takes as the end of the body.
    const size_t n = std::min(size * count, t->upload.size() - t->uploaded);
    std::copy_n(t->upload.data() + t->uploaded, n, buffer);
    t->uploaded += n;
    return n;
}

// libcurl rewinds the body when it has to send the request again (an answer that asks for
// credentials after the body went out).
int OnSeek(void* user, curl_off_t offset, int origin) {
    auto* t = static_cast<Transfer*>(user);
    // An offset equal to the size is accepted and means that nothing is left to send; only
    // positions counted from the start are supported.
    if (origin != SEEK_SET || offset < 0 || static_cast<size_t>(offset) > t->upload.size())
        return CURL_SEEKFUNC_FAIL;
    t->uploaded = static_cast<size_t>(offset);
    return CURL_SEEKFUNC_OK;
}

// Called at least once a second while a request runs; a cancelled operation aborts it.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (std::chrono::steady_clock::now() > t->deadline) t->pastDeadline = true;
    // A nonzero result makes curl_easy_perform return CURLE_ABORTED_BY_CALLBACK, so a passed
    // deadline is logged as "cancelled" too.
    return t->provider->Cancelled() || t->pastDeadline ? 1 : 0;
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "127.0.0.1" || host == "::1" || host == "[::1]" ||
           host.rfind("127.", 0) == 0;
}

// Asks for a single small property: sign-in needs only the status of the answer, not its content.
const char* kPropfindBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:resourcetype/>"
    "</d:prop></d:propfind>";
const char* kListBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:getcontentlength/>"
    "<d:getlastmodified/><d:resourcetype/></d:prop></d:propfind>";

// The text of the first element of that local name (any namespace prefix) from `from` on, and
// where it ends; none when there is none.
std::optional<std::pair<std::string, size_t>> Element(const std::string& xml, const std::string& local,
                                                      size_t from, size_t until) {
    // A plain text scan, not an XML parser. In "<d:href>/a/x</d:href>" the tag name d:href loses
    // its prefix and matches "href"; the result is "/a/x" with position 12, where the closing tag
    // starts. Servers choose their own prefixes, so only the local name is compared.
    for (size_t lt = xml.find('<', from); lt != std::string::npos && lt < until; lt = xml.find('<', lt + 1)) {
        size_t p = lt + 1;
        if (p < xml.size() && (xml[p] == '/' || xml[p] == '?' || xml[p] == '!')) continue;
        size_t nameEnd = p;
        while (nameEnd < xml.size() && !std::isspace(static_cast<unsigned char>(xml[nameEnd])) &&
               xml[nameEnd] != '>' && xml[nameEnd] != '/')
            ++nameEnd;
        std::string tag = xml.substr(p, nameEnd - p);
        if (const auto c = tag.find(':'); c != std::string::npos) tag = tag.substr(c + 1);
        if (tag != local) continue;
        const size_t gt = xml.find('>', nameEnd);
        if (gt == std::string::npos || gt > until) return std::nullopt;
        // An empty element counts as found with empty text, unlike a missing one, which gives
        // none.
        if (xml[gt - 1] == '/') return std::make_pair(std::string{}, gt + 1);  // <x/>
        // The closing tag is looked up with the prefix the opening tag had, so elements of the
        // same local name under another prefix do not end it.
        const size_t close = xml.find("</" + xml.substr(p, nameEnd - p) + ">", gt);
        if (close == std::string::npos || close > until) return std::nullopt;
        return std::make_pair(xml.substr(gt + 1, close - gt - 1), close);
    }
    return std::nullopt;
}

std::string PercentDecoded(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Decodes only a complete escape: "a%20b" becomes "a b", while a "%" without two hex
        // digits after it is copied as it stands. That check also keeps stoi from throwing.
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::optional<std::int64_t> HttpDate(const std::string& text) {
    const time_t t = curl_getdate(text.c_str(), nullptr);
    // curl_getdate answers -1 for text it cannot read; other negative times, before 1970, count as
    // no date as well.
    if (t < 0) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

bool Stored(long status) {
    // Servers answer a PUT with 201 for a new file and with 204 or 200 for a replaced one.
    return status == 201 || status == 204 || status == 200;
}

std::span<const std::uint8_t> AsBytes(const char* text) {
    // A view without the terminating zero. The text must outlive the request, which the string
    // literals above do.
    return {reinterpret_cast<const std::uint8_t*>(text), std::char_traits<char>::length(text)};
}

}  // namespace

WebDavProvider::WebDavProvider(Options options)
    : options_(std::move(options)), authMethods_(CURLAUTH_BASIC | CURLAUTH_DIGEST) {
    static std::once_flag once;
    // libcurl's global setup is done once per process, however many providers are made, and before
    // the first easy handle exists.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    folder_ = options_.folderUrl;
    // File names are joined to the folder, so its address has to end in a slash.
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    // Called here just for the host name; the verdict is dropped because Authenticate checks the
    // address again and reports the problem.
    CheckAddress(folder_, &host_);
}

WebDavProvider::~WebDavProvider() {
    // The password should not outlive the provider in freed memory.
    std::fill(options_.password.begin(), options_.password.end(), '\0');
}

// Returns the reason an address is refused, or an empty string when it is accepted. The host is
// handed out whenever the address parses, even if it is then refused.
std::string WebDavProvider::CheckAddress(const std::string& url, std::string* host) {
    CURLU* u = curl_url();
    std::string problem;
    // Without flags libcurl does not guess a scheme, so an address that lacks one fails here.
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
        // The parts are allocated by libcurl and must go back through curl_free, which accepts the
        // null of a part that was not present.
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
    // The account is the login name at the host, for example "okey@localhost". The folder's path
    // is not part of it, so two folders on one host under one login give the same id.
    return options_.user + "@" + host_;
}

// Sends one request and waits for the answer. A status is filled in only when an HTTP answer was
// received in full; after a transport error, a cancel or a passed deadline the Response goes back
// as it was created, and callers recognise success by the exact codes they expect.
WebDavProvider::Response WebDavProvider::Request(const std::string& method, const std::string& url,
                                                 std::span<const std::uint8_t> body,
                                                 const std::vector<std::string>& headers) const {
    Response response;
    CURL* curl = curl_easy_init();
    if (!curl) return response;
    Transfer transfer;
    transfer.upload = body;
    transfer.provider = this;
    transfer.deadline = deadline_;
    // Checked before sending, so a chain of requests stops at the next one once the operation is
    // cancelled or out of time.
    if (Cancelled() || std::chrono::steady_clock::now() > deadline_) {
        if (!Cancelled())
            engine::Log::Warn("webdav {} {}: not sent, the operation ran out of time", method, url);
        curl_easy_cleanup(curl);
        return response;
    }
    curl_slist* list = nullptr;
    for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as its own 3xx status, which the callers treat as a failure.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // WebDAV methods with bodies are what every server speaks over HTTP/1.1.
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options_.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
    // A request ends at its own limit or at its operation's, whichever comes first.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now())
            .count();
    // The lower bound of 1 matters: the deadline may pass after the check above, and 0 would mean
    // no limit to libcurl. With 5000 ms left and a request limit of 30 s the timeout is 5000; with
    // -3 ms left it is 1. std::clamp needs timeoutSeconds to be at least 1.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::clamp<long long>(left, 1, options_.timeoutSeconds * 1000LL)));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for timeouts
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, authMethods_);
    curl_easy_setopt(curl, CURLOPT_USERNAME, options_.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, options_.password.c_str());
    // Replaces only the method word. How the body is sent is still decided by the upload, post and
    // no-body options below.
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
        curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, OnSeek);
        curl_easy_setopt(curl, CURLOPT_SEEKDATA, &transfer);
        // A known size lets libcurl send a Content-Length instead of a chunked body.
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body.size()));
    } else if (!body.empty()) {
        // libcurl keeps this pointer without copying, so the body must stay alive until perform
        // returns. Post fields would also default to a form content type, which is why callers
        // with such a body pass their own Content-Type.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(body.data()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    // Without this libcurl would wait for the body that Content-Length announces and a HEAD answer
    // never carries.
    if (method == "HEAD") curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);  // the Last-Modified header, read below
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode rc = curl_easy_perform(curl);
    // A 404 or 412 is CURLE_OK as well, since the HTTP status does not fail the transfer; judging
    // it is left to the caller.
    if (rc == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(transfer.body);
        response.etag = std::move(transfer.etag);
        response.authOffered = transfer.authOffered;
        curl_off_t modified = -1;
        if (curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &modified) == CURLE_OK && modified >= 0)
            response.lastModifiedUnix = static_cast<std::int64_t>(modified);
    } else {
        // The error text names the host and the failure, never the credentials.
        engine::Log::Warn("webdav {} {}: {}", method, url,
                          transfer.tooLarge                 ? "answer too large"
                          : rc == CURLE_ABORTED_BY_CALLBACK ? "cancelled"
                                                            : curl_easy_strerror(rc));
    }
    // Freed only now because the handle refers to the list, rather than copying it, during
    // perform.
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return response;
}

// Starts the time budget that the requests of one operation share. Public operations call it
// before their first Request; List, PutKept, CopyKept and KeepBeforeReplacing do not, so they
// spend what their caller has left instead of extending it.
void WebDavProvider::BeginOperation() const {
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(options_.operationTimeoutSeconds);
}

bool WebDavProvider::Authenticate() {
    BeginOperation();
    authenticated_ = false;
    // Both schemes are offered again, because an earlier sign-in may have narrowed this to one
    // that the server no longer uses.
    authMethods_ = CURLAUTH_BASIC | CURLAUTH_DIGEST;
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
            // The folder exists now, so the answer is treated as a success. The rest of r stays
            // that of the PROPFIND, whose challenge is still needed below to choose the scheme.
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
    // The scheme the server challenged with is offered alone from now on: Basic then goes with
    // the first request, so an upload is never sent once without credentials to be refused.
    if (r.authOffered & CURLAUTH_DIGEST)
        authMethods_ = CURLAUTH_DIGEST;
    else if (r.authOffered & CURLAUTH_BASIC)
        authMethods_ = CURLAUTH_BASIC;
    authenticated_ = true;
    return true;
}

std::optional<CloudSavedGame> WebDavProvider::Open(const std::string& name) {
    if (!authenticated_) return std::nullopt;
    BeginOperation();
    Response r = Request("GET", FileUrl(name), {}, {});
    // No file yet is a valid result: a game without bytes and with an empty version, which Commit
    // then creates. None is kept for failures, so callers can tell the two apart.
    if (r.status == 404) return CloudSavedGame{name, std::nullopt, {}, std::nullopt};
    if (r.status != 200) {
        engine::Log::Warn("webdav: GET {} answered HTTP {}", name, r.status);
        return std::nullopt;
    }
    // The saved game's Last-Modified, when the server sends one, is when the backup was made.
    return CloudSavedGame{name, std::move(r.body), std::move(r.etag), r.lastModifiedUnix};
}

std::optional<std::vector<WebDavProvider::Listed>> WebDavProvider::List() const {
    // Depth 1 covers the folder itself and its direct children; the answer holds one response
    // element for each.
    const Response r = Request("PROPFIND", folder_, AsBytes(kListBody),
                               {"Depth: 1", "Content-Type: application/xml; charset=utf-8"});
    if (r.status != 207) {
        engine::Log::Warn("webdav: listing {} answered HTTP {}", folder_, r.status);
        return std::nullopt;
    }
    const std::string xml(r.body.begin(), r.body.end());
    std::vector<Listed> files;
    size_t at = 0;
    while (auto response = Element(xml, "response", at, xml.size())) {
        const size_t blockEnd = response->second;
        const std::string& block = response->first;
        // Steps past the "<" of the closing tag, so the next search starts behind this block.
        at = blockEnd + 1;
        const auto href = Element(block, "href", 0, block.size());
        if (!href) continue;
        std::string path = PercentDecoded(TrimSpace(href->first));
        if (!path.empty() && path.back() == '/') continue;  // the folder itself, or a sub-folder
        Listed file;
        // "/dav/okey/save.kept-2" gives "save.kept-2". Without a slash rfind gives npos, and npos
        // + 1 wraps to 0, which takes the whole path.
        file.name = path.substr(path.rfind('/') + 1);
        if (const auto len = Element(block, "getcontentlength", 0, block.size())) {
            const std::string digits = TrimSpace(len->first);
            // Limited to 11 digits so that stoull cannot overflow and throw; a length that fails
            // the test is left unset.
            if (!digits.empty() && digits.size() < 12 &&
                std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
                file.length = static_cast<size_t>(std::stoull(digits));
        }
        if (const auto modified = Element(block, "getlastmodified", 0, block.size()))
            file.modifiedUnix = HttpDate(TrimSpace(modified->first));
        files.push_back(std::move(file));
    }
    return files;
}

// Returns the name under which the bytes are kept, new or already there, or an empty string on
// failure. The new number follows the highest one in use and gaps are not filled: with kept-1 and
// kept-4 present it tries kept-5, then 6 and 7.
std::string WebDavProvider::PutKept(const std::string& name, std::span<const std::uint8_t> bytes) const {
    const auto files = List();
    if (!files) return {};
    int last = 0, compared = 0;
    for (const Listed& f : *files) {
        const auto n = KeptNumber(f.name, name);
        if (!n) continue;
        last = std::max(last, *n);
        // The same bytes kept already are not stored again.
        if (f.length == bytes.size() && compared < kMaxKeptCompared) {
            ++compared;
            const Response r = Request("GET", FileUrl(f.name), {}, {});
            if (r.status == 200 && std::equal(r.body.begin(), r.body.end(), bytes.begin(), bytes.end())) {
                engine::Log::Info("webdav: these bytes are kept already as {}", f.name);
                return f.name;
            }
        }
    }
    for (int n = last + 1; n <= last + kKeptNameTries; ++n) {
        const std::string kept = name + ".kept-" + std::to_string(n);
        // If-None-Match: * lets the PUT create a file but never overwrite one. A 412 means another
        // machine took the number after the listing, so the next one is tried.
        const Response r = Request("PUT", FileUrl(kept), bytes, {"If-None-Match: *"});
        if (Stored(r.status)) return kept;
        if (r.status != 412) {
            engine::Log::Warn("webdav: PUT {} answered HTTP {}", kept, r.status);
            return {};
        }
    }
    engine::Log::Warn("webdav: no free name for a kept copy of {} after {} tries", name, kKeptNameTries);
    return {};
}

// Has the server duplicate its own file, so the kept copy does not depend on what this client
// managed to download. Names are chosen as in PutKept, and an empty string means nothing was kept.
std::string WebDavProvider::CopyKept(const std::string& name) const {
    const auto files = List();
    if (!files) return {};
    int last = 0;
    for (const Listed& f : *files)
        if (const auto n = KeptNumber(f.name, name)) last = std::max(last, *n);
    for (int n = last + 1; n <= last + kKeptNameTries; ++n) {
        const std::string kept = name + ".kept-" + std::to_string(n);
        // Overwrite: F makes the server refuse an existing destination with 412 instead of
        // replacing an older kept copy.
        const Response r =
            Request("COPY", FileUrl(name), {}, {"Destination: " + FileUrl(kept), "Overwrite: F"});
        if (r.status == 201 || r.status == 204) {
            // A copy of bytes that are kept already goes again (a server whose answers to GET are
            // damaged would otherwise gain a copy at every save).
            const Response copy = Request("GET", FileUrl(kept), {}, {});
            // The copy exists even if it cannot be read back, so it counts as kept; only the
            // search for duplicates is skipped.
            if (copy.status != 200) return kept;
            int compared = 0;
            // The listing was taken before the COPY and so lacks the new file. A fresh listing
            // would match the copy with itself and delete it.
            for (const Listed& f : *files) {
                if (!KeptNumber(f.name, name) || f.length != copy.body.size() || compared >= kMaxKeptCompared)
                    continue;
                ++compared;
                const Response other = Request("GET", FileUrl(f.name), {}, {});
                if (other.status == 200 && other.body == copy.body) {
                    // The new copy is removed only after an older one was read and found
                    // identical. If the removal fails both stay, and the new name is returned.
                    const Response gone = Request("DELETE", FileUrl(kept), {}, {});
                    if (gone.status == 204 || gone.status == 200) {
                        engine::Log::Info("webdav: these bytes are kept already as {}", f.name);
                        return f.name;
                    }
                    return kept;
                }
            }
            return kept;
        }
        if (r.status != 412) {
            engine::Log::Warn("webdav: COPY {} to {} answered HTTP {}", name, kept, r.status);
            return {};
        }
    }
    return {};
}

bool WebDavProvider::KeepBeforeReplacing(const std::string& name, const CloudBytes& theirs,
                                         std::span<const std::uint8_t> ours, bool always) const {
    // The return value says whether the saved game may now be replaced. A negative count marks
    // bytes that do not read as a profile.
    const int played = GamesPlayedOf(theirs);
    if (played < 0) {
        // Bytes that do not read as a profile may be a damaged answer rather than what the server
        // holds: the server copies its own bytes aside.
        const std::string kept = CopyKept(name);
        if (kept.empty()) {
            engine::Log::Warn("webdav: {} on the server could not be read or kept; it is not replaced", name);
            return false;
        }
        engine::Log::Warn("webdav: {} on the server did not read as a profile; it is kept as {}", name, kept);
        return true;
    }
    // With 120 games on the server and 3 here the server's version is kept first; with 50 on each
    // side it is simply replaced. If ours does not read as a profile its count is negative, so a
    // readable version on the server is kept.
    if (!always && played <= GamesPlayedOf(ours)) return true;
    const std::string kept = PutKept(name, theirs);
    if (kept.empty()) return false;
    if (always)
        engine::Log::Info("webdav: the version written meanwhile ({} games played) is kept as {}", played,
                          kept);
    else
        engine::Log::Warn(
            "webdav: the saved game had more games played than this one ({} to {}); it is kept as {}", played,
            GamesPlayedOf(ours), kept);
    return true;
}

// Replaces the saved game only if it is still the version that was opened, and otherwise lets the
// number of games played decide. Each failing path leaves game untouched, so the caller can try
// again with it.
bool WebDavProvider::Commit(CloudSavedGame& game, std::span<const std::uint8_t> bytes) {
    if (!authenticated_) return false;
    BeginOperation();
    // Some servers ignore If-Match, so the version is also compared here first; servers that honour
    // it close the gap between this check and the PUT.
    bool conflict = false;
    Response r;
    const Response head = Request("HEAD", FileUrl(game.name), {}, {});
    // When the versions agree, game.bytes is taken as what the server holds, and the check before
    // replacing uses it without another download.
    if (head.status == 200 && head.etag != game.version) {
        conflict = true;
    } else if (head.status != 200 && head.status != 404) {
        engine::Log::Warn("webdav: HEAD {} answered HTTP {}", game.name, head.status);
        return false;
    } else {
        // A save replaces the saved game, but a version with more games played (a profile that
        // was damaged here and started afresh, saved over its backup), or one that could not be
        // read, is kept beside it.
        if (head.status == 200 && !KeepBeforeReplacing(game.name, game.bytes.value_or(CloudBytes{}), bytes))
            return false;
        // The condition closes the time between HEAD and PUT: a missing file may only be created,
        // and an existing one replaced only while it still has the opened version.
        const std::string condition =
            head.status == 404 || game.version.empty() ? "If-None-Match: *" : "If-Match: " + game.version;
        r = Request("PUT", FileUrl(game.name), bytes, {condition, "Content-Type: application/octet-stream"});
        conflict = r.status == 412;
    }
    if (conflict) {
        // Another machine wrote the saved game since it was opened. One more attempt is made; a
        // server that refuses that too fails the save.
        Response current = Request("GET", FileUrl(game.name), {}, {});
        if (current.status != 200) {
            engine::Log::Warn("webdav: {} changed meanwhile and cannot be read (HTTP {})", game.name,
                              current.status);
            return false;
        }
        const int ours = GamesPlayedOf(bytes), theirs = GamesPlayedOf(current.body);
        // A tie goes to the server: with 40 games on both sides ours is put beside it. An
        // unreadable version on the server does not win; it is copied aside below and replaced.
        if (theirs >= 0 && ours <= theirs) {
            const std::string kept = PutKept(game.name, bytes);
            if (kept.empty()) return false;
            engine::Log::Info(
                "webdav: the saved game on the server has as many or more games played ({} to {}); "
                "this version is kept beside it as {}",
                theirs, ours, kept);
            // Success here does not mean that bytes became the saved game. The game now holds the
            // server's version, so a caller has to look at game.bytes to learn which one won.
            game.bytes = std::move(current.body);
            game.version = current.etag;
            return true;
        }
        // Keeping comes before the PUT, and a failure to keep ends the save, so the other
        // machine's version is not overwritten without a copy.
        if (!KeepBeforeReplacing(game.name, current.body, bytes, /*always=*/true)) return false;
        engine::Log::Info("webdav: this version has more games played ({} to {}); it replaces the server's",
                          ours, theirs);
        // Tied to the version just read: if yet another write comes in between, the server answers
        // 412 and the save fails below instead of looping.
        const std::string retry = current.etag.empty() ? "If-None-Match: *" : "If-Match: " + current.etag;
        r = Request("PUT", FileUrl(game.name), bytes, {retry, "Content-Type: application/octet-stream"});
    }
    if (!Stored(r.status)) {
        engine::Log::Warn("webdav: PUT {} answered HTTP {}", game.name, r.status);
        return false;
    }
    game.bytes = CloudBytes(bytes.begin(), bytes.end());
    // The next Commit on this game compares the server's ETag with this value.
    game.version = r.etag;
    return true;
}

// Reports on the saved game from the folder listing alone, without downloading it; only kept
// copies are fetched.
std::optional<CloudSurvey> WebDavProvider::Survey(const std::string& name) {
    if (!authenticated_) return std::nullopt;
    BeginOperation();
    const auto files = List();
    if (!files) return std::nullopt;
    CloudSurvey survey;
    // The pointers refer to entries of files, which must stay unchanged until the loop below is
    // done.
    std::vector<std::pair<int, const Listed*>> kept;
    for (const Listed& f : *files) {
        if (f.name == name) {
            survey.exists = true;
            survey.modifiedUnix = f.modifiedUnix;
        } else if (const auto n = KeptNumber(f.name, name)) {
            kept.emplace_back(*n, &f);
        }
    }
    // The newest kept copies (highest numbers) are read.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (kept.size() > static_cast<size_t>(kMaxKeptRead)) kept.resize(kMaxKeptRead);
    for (const auto& [n, f] : kept) {
        Response r = Request("GET", FileUrl(f->name), {}, {});
        // A copy that cannot be read is left out, and the survey still succeeds with the others.
        if (r.status != 200) continue;
        survey.kept.push_back(
            {f->name, std::move(r.body), f->modifiedUnix ? f->modifiedUnix : r.lastModifiedUnix});
    }
    return survey;
}

std::optional<CloudBytes> WebDavProvider::Read(const CloudSavedGame& game) {
    if (!authenticated_) return std::nullopt;
    // Makes no request: the bytes are those that Open or Commit left in the game. A game that was
    // never saved gives empty bytes, while none means not signed in.
    return game.bytes.value_or(CloudBytes{});
}

}  // namespace okey
