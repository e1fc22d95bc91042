#pragma once
// The cloud as a folder on a WebDAV server (Nextcloud, ownCloud, any WebDAV host), over libcurl.
// Signing in checks the server address, user name and app password with a PROPFIND of the backup
// folder (creating the folder with MKCOL when it does not exist yet); the player id is
// "user@host". Opening a saved game GETs it and keeps its ETag; a commit PUTs with If-Match on that
// ETag (If-None-Match: * for a new one), so a version written meanwhile by another machine is
// never overwritten blindly: on 412 the version with the most games played stays the saved game
// and the other is stored beside it as <name>.kept-<n>. A server copy that a save replaces is kept
// the same way when it has more games played, or when its bytes did not read as a profile (then
// copied on the server, so that its true bytes are kept whatever the answer to the GET was). The
// next free number comes from one listing of the folder, and bytes already kept are not stored
// twice; a server that refuses every conditional PUT costs a few requests, not a walk of names.
//
// A PUT's body can be sent again (libcurl rewinds it when an answer asks for credentials, as a
// proxy that reads the whole body first makes it do). Sign-in learns the server's authentication
// scheme from its challenge; Basic is then sent with the first request, so no body goes out
// unauthenticated, and Digest answers its challenge with the body resent.
//
// HTTPS with certificate and host checks; plain http only to a loopback address (the password
// would otherwise cross the network in the clear). No redirects are followed. Every request has a
// connect timeout and an overall timeout, and one operation's requests together have a time limit. The
// password goes to libcurl only, never into a URL or a log line.
#include <chrono>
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
        // One operation (sign-in, open, commit, survey), all its requests together.
        long operationTimeoutSeconds = 90;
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
    std::optional<CloudSurvey> Survey(const std::string& name) override;

    // Why an address is refused (not http(s), credentials inside it, plain http to another
    // machine, no host), or empty when it is usable. Its host goes to `host` when given.
    static std::string CheckAddress(const std::string& url, std::string* host = nullptr);

    struct Response {
        long status = 0;  // 0: no answer (connection failed, timeout)
        CloudBytes body;
        std::string etag;
        std::optional<std::int64_t> lastModifiedUnix;  // the answer's Last-Modified, if it gave one
        long authOffered = 0;                          // CURLAUTH_* schemes of its challenges
    };

  private:
    struct Listed {
        std::string name;
        std::optional<std::size_t> length;
        std::optional<std::int64_t> modifiedUnix;
    };
    Response Request(const std::string& method, const std::string& url, std::span<const std::uint8_t> body,
                     const std::vector<std::string>& headers) const;
    std::string FileUrl(const std::string& name) const { return folder_ + name; }
    // The folder's files (one PROPFIND of depth 1); none on failure.
    std::optional<std::vector<Listed>> List() const;
    // Stores bytes as a kept copy of `name` (or finds them already kept); the name used, or empty
    // on failure.
    std::string PutKept(const std::string& name, std::span<const std::uint8_t> bytes) const;
    // Copies the server's `name` to a new kept copy on the server; the name used, or empty.
    std::string CopyKept(const std::string& name) const;
    // Keeps the server's current version before a save replaces it, when it has more games played
    // than `ours` or did not read as a profile, or `always` (another machine's version written
    // meanwhile). False when it needed keeping and could not be.
    bool KeepBeforeReplacing(const std::string& name, const CloudBytes& theirs,
                             std::span<const std::uint8_t> ours, bool always = false) const;

    Options options_;
    std::string folder_;  // with a trailing slash
    std::string host_;
    // Starts the time of one operation; its requests stop at the deadline.
    void BeginOperation() const;

    bool authenticated_ = false;
    long authMethods_;  // CURLAUTH_* bits offered to libcurl
    mutable std::chrono::steady_clock::time_point deadline_;
};

}  // namespace okey
