/*
 * Runs GETs on worker threads through libcurl and hands the outcome back through one atomic flag.
 * Get starts a thread whose RunTransfer fills the response and then sets done_ with release order,
 * so a reader that sees IsDone() true also sees the whole response. The curl callbacks share a
 * Transfer on the worker's stack. Workers keeps the threads, joining finished ones when another is
 * added and the rest at exit or on request.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "engine/core/FrameDemand.h"

namespace engine {
namespace {

std::string Trim(std::string s) {
    const auto notSpace = [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // The reverse search's base() points just past the last character to keep, so " a b\r\n"
    // becomes "a b". A blank string is already empty after the first erase.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// What the curl callbacks of one transfer see.
struct Transfer {
    HttpRequest* request;
    std::vector<std::pair<std::string, std::string>> headers;
    bool bodyStarted = false;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::string line(data, size * count);
    // Each response of the exchange (an interim 100, say) starts with its status line; only the
    // last response's headers count.
    if (line.rfind("HTTP/", 0) == 0) {
        t->headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string::npos && colon > 0) {
        t->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    // Any other count would make curl fail the transfer, so ignored lines report their full size
    // too.
    return size * count;
}

// The body is not wanted: returning 0 ends the transfer at its first byte.
size_t OnBody(char*, size_t, size_t, void* user) {
    static_cast<Transfer*>(user)->bodyStarted = true;
    return 0;
}

// A nonzero result makes curl stop with an error, so an aborted request ends as a networkError.
// curl calls this only because NOPROGRESS is set to 0.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->request->AbortRequested() ? 1 : 0;
}

void RunTransfer(HttpRequest& request, HttpResponse& out, const std::string& url, long timeoutMs) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        out.networkError = true;
        out.error = "the HTTP client could not start";
        return;
    }
    Transfer t{&request, {}, false};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Keeps curl from using signals for its time limits, since they would act on the whole process
    // and not just this worker.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    const CURLcode code = curl_easy_perform(curl);
    // Stopping at the body's first byte is how a complete header block ends here, not a failure.
    const bool stoppedAtBody = code == CURLE_WRITE_ERROR && t.bodyStarted;
    if (code != CURLE_OK && !stoppedAtBody) {
        out.networkError = true;
        out.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.statusCode);
        out.headers = std::move(t.headers);
    }
    curl_easy_cleanup(curl);
}

// The worker threads, joined when they are done or at exit.
class Workers {
  public:
    ~Workers() { AbortAndJoin(); }
    void Add(std::shared_ptr<HttpRequest> request, std::thread thread) {
        std::lock_guard lock(mutex_);
        Reap();
        entries_.push_back({std::move(request), std::move(thread)});
    }
    void AbortAndJoin() {
        // The list is taken out under the lock but joined without it, so a slow worker does not
        // hold up Add.
        std::vector<Entry> all;
        {
            std::lock_guard lock(mutex_);
            all.swap(entries_);
        }
        // All are told to stop before the first join; aborting and joining one by one would add up
        // their waiting times.
        for (Entry& e : all) e.request->Abort();
        for (Entry& e : all)
            if (e.thread.joinable()) e.thread.join();
    }

  private:
    struct Entry {
        std::shared_ptr<HttpRequest> request;
        std::thread thread;
    };
    void Reap() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->request->IsDone()) {
                if (it->thread.joinable()) it->thread.join();
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

Workers& AllWorkers() {
    static Workers workers;
    return workers;
}

}  // namespace

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, long timeoutMs) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    auto request = std::make_shared<HttpRequest>();
    Workers& workers = AllWorkers();
    // The thread holds its own reference, so the request outlives a caller that drops it early.
    std::thread worker([request, url, timeoutMs] {
        RunTransfer(*request, request->response_, url, timeoutMs);
        request->done_.store(true, std::memory_order_release);
        FrameDemand::Wake();  // a loop resting until the answer runs its next frame
    });
    workers.Add(request, std::move(worker));
    return request;
}

void HttpClient::AbortAndJoinAll() {
    AllWorkers().AbortAndJoin();
}

}  // namespace engine
