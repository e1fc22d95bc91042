/*
 * An acceptor thread takes connections and gives each its own handler thread, which reads a
 * request, builds the answer and closes the connection. The handlers and the test's own calls to
 * Put, File and Names share one file map under one mutex. Every write takes a fresh number from a
 * common counter, and that number is the file's ETag, on which the conditional requests rest.
 * Start has to succeed before Url gives a usable address, and Stop joins every thread before the
 * object goes away.
 */
#pragma once
// A small WebDAV server on a free loopback port for the cloud tests whose server must misbehave
// in a way no real one can be told to: it ignores If-Match, answers a GET of one file with other
// bytes than it holds, refuses every conditional PUT with 412, or never answers a method. It holds
// the files of one folder (/okey101/) in memory, speaks one request per connection and counts the
// requests it was sent.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cloudtest {

class FakeDavServer {
  public:
    // Set by the constructor and not changed afterwards, so the handler threads read it without
    // the mutex.
    struct Behaviour {
        bool ignoreIfMatch = false;                          // writes whatever the conditions say
        std::optional<std::vector<std::uint8_t>> getAnswer;  // the body of every GET of user_cloud
        bool refuseConditionalPut = false;                   // 412 to every PUT with If-Match / If-None-Match
        // A PUT without credentials is answered 401 (Basic) once its whole body is read, as a
        // server that lets anyone read but asks before a write, behind a buffering proxy.
        bool askCredentialsForPut = false;
        int delayMs = 0;     // before every answer
        std::string hangOn;  // a method never answered ("*": every one)
    };

    FakeDavServer() = default;
    explicit FakeDavServer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {}
    ~FakeDavServer() { Stop(); }

    // False when the port cannot be bound or listened on; no thread runs then, and Stop still
    // closes the socket.
    bool Start() {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listen_, 16) != 0)
            return false;
        // The port was left at zero, so the system chose one; it has to be read back for Url.
        socklen_t len = sizeof a;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, since the loop uses the listening socket from its first pass.
        acceptor_ = std::thread([this] { AcceptLoop(); });
        return true;
    }
    // May be called again: the destructor repeats it after an explicit call and then finds nothing
    // to join or close.
    void Stop() {
        stop_ = true;
        // The acceptor goes first because it is what adds to the handler list; once it has ended,
        // the list can be walked without a lock. The socket is closed last, when nothing polls it
        // any more.
        if (acceptor_.joinable()) acceptor_.join();
        for (std::thread& t : handlers_)
            if (t.joinable()) t.join();
        handlers_.clear();
        if (listen_ >= 0) close(listen_);
        listen_ = -1;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/okey101/"; }

    void Put(const std::string& name, std::vector<std::uint8_t> bytes) {
        std::lock_guard lock(mutex_);
        // Storing the same bytes again still changes the ETag, as a write by another device would.
        files_[name] = {std::move(bytes), ++version_};
    }
    // Returns a copy, so the caller can keep it while requests go on. An empty file gives an empty
    // vector, a missing one gives nullopt.
    std::optional<std::vector<std::uint8_t>> File(const std::string& name) const {
        std::lock_guard lock(mutex_);
        const auto it = files_.find(name);
        if (it == files_.end()) return std::nullopt;
        return it->second.bytes;
    }
    std::vector<std::string> Names() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        for (const auto& [name, f] : files_) names.push_back(name);
        return names;
    }
    int Requests() const { return requests_; }

  private:
    struct Stored {
        std::vector<std::uint8_t> bytes;
        int version = 0;
    };
    struct Request {
        std::string method, path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };

    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // The 20 ms limit lets the loop look at the stop flag even when nobody connects.
            if (poll(&p, 1, 20) <= 0) continue;
            const int c = accept(listen_, nullptr, nullptr);
            if (c < 0) continue;
            // The descriptor is captured by value and closed here, so each early return in Serve
            // still ends the connection.
            handlers_.emplace_back([this, c] {
                Serve(c);
                close(c);
            });
        }
    }

    // Reads up to n more bytes (false when the peer closed or the server stops).
    bool ReadMore(int c, std::string& in) {
        while (!stop_) {
            pollfd p{c, POLLIN, 0};
            const int r = poll(&p, 1, 20);
            if (r < 0) return false;
            // A timeout only leads back to the stop flag; a silent client therefore cannot hold up
            // Stop for long.
            if (r == 0) continue;
            char buf[4096];
            const ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0) return false;
            in.append(buf, static_cast<size_t>(n));
            return true;
        }
        return false;
    }

    // Header names are case-insensitive in HTTP; with lower-case keys, "If-Match" and "if-match"
    // find the same entry.
    static std::string Lower(std::string s) {
        for (char& ch : s)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
        return s;
    }

    // A write may take only part of the text, so the loop goes on from where it ended and gives up
    // when a write fails.
    static void Send(int c, const std::string& text) {
        size_t at = 0;
        while (at < text.size()) {
            const ssize_t n = write(c, text.data() + at, text.size() - at);
            if (n <= 0) return;
            at += static_cast<size_t>(n);
        }
    }

    void Serve(int c) {
        std::string in;
        size_t end;
        while ((end = in.find("\r\n\r\n")) == std::string::npos)
            if (!ReadMore(c, in)) return;
        Request r;
        const std::string head = in.substr(0, end);
        // Bytes that came in the same read after the blank line are the start of the body, so they
        // stay in the buffer.
        in.erase(0, end + 4);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        r.method = first.substr(0, first.find(' '));
        // "PUT /okey101/user_cloud HTTP/1.1" gives the method PUT and the path
        // /okey101/user_cloud.
        r.path = first.substr(first.find(' ') + 1);
        r.path = r.path.substr(0, r.path.find(' '));
        // The position stands on the line break before each header, hence the steps of two. A
        // request without headers skips the loop, and the last header ends it because no further
        // break is found.
        for (size_t at = lineEnd; at != std::string::npos && at < head.size();) {
            const size_t next = head.find("\r\n", at + 2);
            const std::string line =
                head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
            // Splits at the first colon only, so a Destination value that is a full URL keeps its
            // own colons.
            if (const auto colon = line.find(':'); colon != std::string::npos) {
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                r.headers[Lower(line.substr(0, colon))] = value;
            }
            at = next;
        }
        // Counted once the headers are in, so a request left hanging below counts too.
        ++requests_;
        if (behaviour_.hangOn == "*" || behaviour_.hangOn == r.method) {
            // Never answers: waits until the client gives up or the test ends.
            while (ReadMore(c, in)) in.clear();
            return;
        }
        // A client that sends Expect may hold its body back until this line arrives, so it must go
        // out before the body is read.
        if (r.headers.count("expect")) Send(c, "HTTP/1.1 100 Continue\r\n\r\n");
        const size_t length = r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
        while (in.size() < length)
            if (!ReadMore(c, in)) return;
        r.body = in.substr(0, length);
        // Sleeps before Answer takes the mutex, so a delayed request does not block others or the
        // test's own calls. Stop waits the delay out.
        if (behaviour_.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(behaviour_.delayMs));
        Send(c, Answer(r));
    }

    static std::string Status(int code) {
        switch (code) {
            case 200:
                return "200 OK";
            case 201:
                return "201 Created";
            case 204:
                return "204 No Content";
            case 207:
                return "207 Multi-Status";
            case 404:
                return "404 Not Found";
            case 405:
                return "405 Method Not Allowed";
            case 412:
                return "412 Precondition Failed";
            // A 401 goes out as "401 Other"; the number carries the meaning for a client, not the
            // phrase.
            default:
                return std::to_string(code) + " Other";
        }
    }
    // Each header in extra must end with its own line break, because the blank line that closes
    // the headers follows directly.
    static std::string Reply(int code, const std::string& body = {}, const std::string& extra = {}) {
        return "HTTP/1.1 " + Status(code) + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }
    // The quotes are part of the tag: version 3 gives "v3" with them, and If-Match is compared
    // with that whole text.
    static std::string Etag(const Stored& f) { return "\"v" + std::to_string(f.version) + "\""; }
    // No time is kept per file, so the dates sent are the moment of the answer.
    static std::string HttpDate() {
        char text[64];
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
        return text;
    }

    std::string Answer(const Request& r) {
        static const std::string kFolder = "/okey101/";
        // Held for the whole answer, so checking a condition and writing are one step: of two PUTs
        // carrying the same current ETag, the second sees the new version and gets 412.
        std::lock_guard lock(mutex_);
        if (r.path == kFolder || r.path == "/okey101") {
            // In WebDAV this is the answer for a folder that already exists.
            if (r.method == "MKCOL") return Reply(405);
            if (r.method != "PROPFIND") return Reply(405);
            std::string xml = "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>" +
                              kFolder +
                              "</D:href><D:propstat><D:prop><D:resourcetype><D:collection/>"
                              "</D:resourcetype></D:prop></D:propstat></D:response>";
            // Only depth 1 adds the files; with another depth or no header the folder stands
            // alone.
            const auto depth = r.headers.find("depth");
            if (depth != r.headers.end() && depth->second == "1")
                for (const auto& [name, f] : files_)
                    xml += "<D:response><D:href>" + kFolder + name +
                           "</D:href><D:propstat><D:prop>"
                           "<D:getcontentlength>" +
                           std::to_string(f.bytes.size()) +
                           "</D:getcontentlength>"
                           "<D:getlastmodified>" +
                           HttpDate() +
                           "</D:getlastmodified><D:resourcetype/>"
                           "</D:prop></D:propstat></D:response>";
            xml += "</D:multistatus>";
            return Reply(207, xml, "Content-Type: application/xml\r\n");
        }
        if (r.path.rfind(kFolder, 0) != 0) return Reply(404);
        const std::string name = r.path.substr(kFolder.size());
        const auto it = files_.find(name);
        if (r.method == "GET" || r.method == "HEAD") {
            if (it == files_.end()) return Reply(404);
            std::string body(it->second.bytes.begin(), it->second.bytes.end());
            // Comes after the 404 check, so the replacement body shows only once the file exists,
            // and the ETag stays that of the stored file.
            if (name == "user_cloud" && behaviour_.getAnswer)
                body.assign(behaviour_.getAnswer->begin(), behaviour_.getAnswer->end());
            const std::string extra =
                "ETag: " + Etag(it->second) + "\r\nLast-Modified: " + HttpDate() + "\r\n";
            // Gives the length a GET would have, but no body; Reply would derive the length from
            // the body it sends.
            if (r.method == "HEAD")
                return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n" + extra + "\r\n";
            return Reply(200, body, extra);
        }
        if (r.method == "PUT") {
            if (behaviour_.askCredentialsForPut && !r.headers.count("authorization"))
                return Reply(401, "", "WWW-Authenticate: Basic realm=\"okey\"\r\n");
            const bool conditional = r.headers.count("if-match") || r.headers.count("if-none-match");
            if (conditional && behaviour_.refuseConditionalPut) return Reply(412);
            if (!behaviour_.ignoreIfMatch) {
                // The header's value is not looked at: its presence means the file must not exist
                // yet.
                if (r.headers.count("if-none-match") && it != files_.end()) return Reply(412);
                // A missing file fails as well as a stale tag: with the file at "v4", a PUT naming
                // "v3" gets 412 and changes nothing.
                if (r.headers.count("if-match") &&
                    (it == files_.end() || Etag(it->second) != r.headers.at("if-match")))
                    return Reply(412);
            }
            // Must be settled before the next line, which inserts the entry.
            const bool created = it == files_.end();
            Stored& f = files_[name];
            f.bytes.assign(r.body.begin(), r.body.end());
            f.version = ++version_;
            return Reply(created ? 201 : 204, {}, "ETag: " + Etag(f) + "\r\n");
        }
        if (r.method == "DELETE") {
            if (it == files_.end()) return Reply(404);
            files_.erase(it);
            return Reply(204);
        }
        if (r.method == "COPY") {
            if (it == files_.end()) return Reply(404);
            const auto dest = r.headers.find("destination");
            if (dest == r.headers.end()) return Reply(400);
            // Takes what follows the last slash, so a full URL and a bare path both give the file
            // name.
            const std::string target = dest->second.substr(dest->second.rfind('/') + 1);
            // Without the header the target is replaced, as WebDAV has it; only "F" protects it.
            const auto overwrite = r.headers.find("overwrite");
            if (files_.count(target) && overwrite != r.headers.end() && overwrite->second == "F")
                return Reply(412);
            const bool created = !files_.count(target);
            // Inserting into a map leaves its iterators valid, so the source can still be read
            // here.
            files_[target] = {it->second.bytes, ++version_};
            return Reply(created ? 201 : 204);
        }
        return Reply(405);
    }

    Behaviour behaviour_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread acceptor_;
    std::vector<std::thread> handlers_;
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::map<std::string, Stored> files_;
    // One counter for all files, not reset by DELETE, so a file made anew does not get an earlier
    // ETag back.
    int version_ = 0;
};

}  // namespace cloudtest
