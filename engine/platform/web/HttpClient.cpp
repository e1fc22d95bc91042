// The browser's HTTP client: the page's own fetch() in place of libcurl. The request runs in the
// browser while the frame loop goes on; its answer arrives through okey_http_done as a later
// event of the page's own thread, which marks the request done. Only the status and headers are
// read (the body is cancelled), redirects are not followed, and the browser's cache is bypassed,
// so the answer is the server's own (its Date header above all). A cross-origin answer exposes
// only the headers its server allows (CORS); the page's own server exposes all of them.
#include "engine/platform/HttpClient.h"

#include <emscripten.h>

#include <algorithm>
#include <functional>
#include <map>

#include "engine/core/FrameDemand.h"

namespace engine {
namespace {

std::map<int, std::shared_ptr<HttpRequest>>& Running() {
    static std::map<int, std::shared_ptr<HttpRequest>> running;
    return running;
}

// Fills in and completes a request (set by HttpClient, which may touch its insides).
std::function<void(HttpRequest&, long status, const char* headers, const char* error)>& Finisher() {
    static std::function<void(HttpRequest&, long, const char*, const char*)> finish;
    return finish;
}

// clang-format off
EM_JS(void, okey_http_start, (int id, const char* url, int timeoutMs), {
    const address = UTF8ToString(url);
    const controller = new AbortController();
    Module.okeyHttpAborts = Module.okeyHttpAborts || {};
    Module.okeyHttpAborts[id] = controller;
    const timer = setTimeout(() => controller.abort(), timeoutMs);
    const finish = (status, headers, error) => {
        clearTimeout(timer);
        delete Module.okeyHttpAborts[id];
        const copy = (text) => {
            const n = lengthBytesUTF8(text) + 1;
            const p = _malloc(n);
            stringToUTF8(text, p, n);
            return p;
        };
        const h = copy(headers);
        const e = copy(error);
        _okey_http_done(id, status, h, e);
        _free(h);
        _free(e);
    };
    fetch(address, {cache: 'no-store', redirect: 'manual', signal: controller.signal})
        .then((response) => {
            let lines = "";
            response.headers.forEach((value, name) => { lines += name + ': ' + value + '\n'; });
            if (response.body) response.body.cancel().catch(() => {});
            if (response.type === 'opaqueredirect') finish(0, "", 'a redirect, not followed');
            else finish(response.status, lines, "");
        })
        .catch((err) => finish(0, "", controller.signal.aborted ? 'no answer in time' : String(err)));
});

EM_JS(void, okey_http_abort, (int id), {
    const c = Module.okeyHttpAborts && Module.okeyHttpAborts[id];
    if (c) c.abort();
});
// clang-format on

}  // namespace

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, long timeoutMs) {
    if (!Finisher()) {
        Finisher() = [](HttpRequest& r, long status, const char* headers, const char* error) {
            r.response_.statusCode = status;
            r.response_.networkError = status == 0;
            r.response_.error = error ? error : "";
            const std::string text = headers ? headers : "";
            size_t start = 0;
            while (start < text.size()) {
                const size_t end = text.find('\n', start);
                const std::string line = text.substr(start, end - start);
                if (const size_t colon = line.find(": "); colon != std::string::npos && colon > 0)
                    r.response_.headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
                if (end == std::string::npos) break;
                start = end + 1;
            }
            r.done_.store(true, std::memory_order_release);
        };
    }
    static int nextId = 0;
    auto request = std::make_shared<HttpRequest>();
    const int id = ++nextId;
    Running()[id] = request;
    okey_http_start(id, url.c_str(), static_cast<int>(std::clamp(timeoutMs, 1L, 600000L)));
    return request;
}

void HttpClient::AbortAndJoinAll() {
    // Nothing to join: the answers of aborted requests are dropped when they come.
    for (auto& [id, request] : Running()) {
        request->Abort();
        okey_http_abort(id);
    }
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void okey_http_done(int id, long status, const char* headers,
                                                    const char* error) {
    auto& running = engine::Running();
    const auto it = running.find(id);
    if (it == running.end()) return;
    const std::shared_ptr<engine::HttpRequest> request = it->second;
    running.erase(it);
    engine::Finisher()(*request, status, headers, error);
    engine::FrameDemand::Wake();  // a loop resting until the answer runs its next frame
}
