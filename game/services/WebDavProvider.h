#pragma once
// The cloud as a folder on a WebDAV server (Nextcloud, ownCloud, any WebDAV host), over libcurl.
// Signing in checks the server address, user name and app password with a PROPFIND of the backup
// folder (creating the folder with MKCOL when it does not exist yet); the player id is
// "user@host". Opening a saved game GETs it and keeps its ETag; a commit PUTs with If-Match on that
// ETag (If-None-Match: * for a new one), so a version written meanwhile by another machine is
// never overwritten blindly: on 412 the version with the most games played stays the saved game
// and the other is stored beside it as <name>.kept-<n>.
//
// HTTPS with certificate and host checks; plain http only to a loopback address (the password
// would otherwise cross the network in the clear). No redirects are followed. Every request has a
// connect timeout and an overall timeout. The password goes to libcurl only, never into a URL or
// a log line.
#include <string>

#include "game/services/CloudProvider.h"

namespace okey {

class WebDavProvider : public CloudProvider {
  public:
    struct Options {
        std::string folderUrl;  // the backup folder, e.g.
                                // https://cloud.example.org/remote.php/dav/files/ayse/okey101/
        std::string user;
        std::string password;
        long connectTimeoutSeconds = 10;
        long timeoutSeconds = 30;
        std::string caFile;  // extra CA bundle (self-hosted servers); empty = the system's
    };

    explicit WebDavProvider(Options options);
    ~WebDavProvider() override;

    std::string Kind() const override { return "webdav"; }
    bool Authenticate() override;
    bool IsAuthenticated() const override { return authenticated_; }
    std::optional<std::string> PlayerId() const override;
    void SignOut() override { authenticated_ = false; }
    std::optional<CloudSavedGame> Open(const std::string& name) override;
    bool Commit(CloudSavedGame& game, std::span<const std::uint8_t> bytes) override;
    std::optional<CloudBytes> Read(const CloudSavedGame& game) override;

    // Why an address is refused (not http(s), credentials inside it, plain http to another
    // machine, no host), or empty when it is usable. Its host goes to `host` when given.
    static std::string CheckAddress(const std::string& url, std::string* host = nullptr);

    struct Response {
        long status = 0;  // 0: no answer (connection failed, timeout)
        CloudBytes body;
        std::string etag;
        std::optional<std::int64_t> lastModifiedUnix;  // the answer's Last-Modified, if it gave one
    };

  private:
    Response Request(const std::string& method, const std::string& url, std::span<const std::uint8_t> body,
                     const std::vector<std::string>& headers) const;
    std::string FileUrl(const std::string& name) const { return folder_ + name; }
    // Stores bytes under the first free <name>.kept-<n>; the name used, or empty on failure.
    std::string PutKept(const std::string& name, std::span<const std::uint8_t> bytes) const;

    Options options_;
    std::string folder_;  // with a trailing slash
    std::string host_;
    bool authenticated_ = false;
};

}  // namespace okey
