#pragma once
// An HTTP GET that runs on a worker thread (libcurl), so the frame loop never blocks on the
// network. The caller keeps the request and polls IsDone() once per frame (a frame task's wait
// object does that); the response is read on the main thread once done. Only the status line and
// the headers are fetched: the transfer stops when the body begins. Only http and https are
// spoken, redirects are not followed, and https checks the server's certificate and name.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse {
    // The request did not complete (no connection, refused, a TLS failure, its own time limit, an
    // address that is not http or https). `error` says why.
    bool networkError = false;
    std::string error;
    long statusCode = 0;
    // The headers of the final response, names as sent, values trimmed.
    std::vector<std::pair<std::string, std::string>> headers;

    // The first header of that name (ASCII case-insensitive), or none.
    std::optional<std::string> Header(const std::string& name) const;
};

class HttpRequest {
  public:
    // True once the worker has finished; the response may be read from then on.
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Valid once IsDone().
    const HttpResponse& Response() const { return response_; }
    // Asks the worker to stop soon; a request nobody waits for any more.
    void Abort() { abort_.store(true, std::memory_order_relaxed); }
    bool AbortRequested() const { return abort_.load(std::memory_order_relaxed); }

  private:
    friend class HttpClient;
    std::atomic<bool> done_{false};
    std::atomic<bool> abort_{false};
    HttpResponse response_;
};

class HttpClient {
  public:
    // Starts a GET of url on a worker thread; the worker gives up after timeoutMs of real time
    // (a network error). Never blocks.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, long timeoutMs);
    // Aborts every running request and waits for the workers (process exit, tests).
    static void AbortAndJoinAll();
};

}  // namespace engine
