// libcurl, opened when it is first called. The game talks to the network now and then (the
// internet time, the cloud backup), and libcurl brings two dozen libraries of its own (TLS, SSH,
// LDAP, Kerberos, IDN, HTTP/2, ...) that cost a few megabytes of memory and part of the start-up
// when loaded with the program. So the program is not linked against it: the functions the code
// calls are defined here and forward to the library, which is opened (once, on any thread) at the
// first call. Without it every call fails as libcurl itself fails, and the failure is logged once.
#define CURL_DISABLE_TYPECHECK  // the definitions below take the place of the checking macros
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>

#include "engine/core/Log.h"

namespace {

struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*free)(void*) = nullptr;
    time_t (*getdate)(const char*, const time_t*) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    CURLU* (*url)() = nullptr;
    void (*urlCleanup)(CURLU*) = nullptr;
    CURLUcode (*urlGet)(CURLU*, CURLUPart, char**, unsigned int) = nullptr;
    CURLUcode (*urlSet)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
    bool ok = false;
};

template <class F>
bool Bind(void* lib, const char* name, F& into) {
    into = reinterpret_cast<F>(dlsym(lib, name));
    return into != nullptr;
}

const Curl& Lib() {
    static Curl curl;
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            engine::Log::Error("libcurl is not available ({}); nothing is sent or fetched", dlerror());
            return;
        }
        Curl c;
        const bool all =
            Bind(lib, "curl_global_init", c.globalInit) && Bind(lib, "curl_easy_init", c.easyInit) &&
            Bind(lib, "curl_easy_cleanup", c.easyCleanup) && Bind(lib, "curl_easy_perform", c.easyPerform) &&
            Bind(lib, "curl_easy_setopt", c.easySetopt) && Bind(lib, "curl_easy_getinfo", c.easyGetinfo) &&
            Bind(lib, "curl_easy_strerror", c.easyStrerror) && Bind(lib, "curl_free", c.free) &&
            Bind(lib, "curl_getdate", c.getdate) && Bind(lib, "curl_slist_append", c.slistAppend) &&
            Bind(lib, "curl_slist_free_all", c.slistFreeAll) && Bind(lib, "curl_url", c.url) &&
            Bind(lib, "curl_url_cleanup", c.urlCleanup) && Bind(lib, "curl_url_get", c.urlGet) &&
            Bind(lib, "curl_url_set", c.urlSet);
        if (!all) {
            engine::Log::Error("libcurl lacks a function the game calls ({}); nothing is sent or fetched",
                               dlerror());
            dlclose(lib);
            return;
        }
        c.ok = true;
        curl = c;  // the library stays open for the rest of the process
    });
    return curl;
}

}  // namespace

// libcurl's own prototypes end in an enum before the "...": clang warns that va_start after an
// enum parameter is undefined in C++ (the enum is promoted to int when passed), which is exactly
// how every caller passes it, as in C, where libcurl defines these the same way.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

extern "C" {

CURLcode curl_global_init(long flags) {
    return Lib().ok ? Lib().globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
    return Lib().ok ? Lib().easyInit() : nullptr;
}

void curl_easy_cleanup(CURL* curl) {
    if (Lib().ok && curl) Lib().easyCleanup(curl);
}

CURLcode curl_easy_perform(CURL* curl) {
    return Lib().ok ? Lib().easyPerform(curl) : CURLE_FAILED_INIT;
}

// The one argument after the option is of the type its number says, as libcurl reads it.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    if (!Lib().ok) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, option);
    CURLcode rc;
    const int kind = static_cast<int>(option) / 10000 * 10000;
    if (kind == CURLOPTTYPE_LONG) {
        rc = Lib().easySetopt(curl, option, va_arg(ap, long));
    } else if (kind == CURLOPTTYPE_FUNCTIONPOINT) {
        using Function = void (*)();
        rc = Lib().easySetopt(curl, option, va_arg(ap, Function));
    } else if (kind == CURLOPTTYPE_OFF_T) {
        rc = Lib().easySetopt(curl, option, va_arg(ap, curl_off_t));
    } else {  // object pointers, strings and blobs
        rc = Lib().easySetopt(curl, option, va_arg(ap, void*));
    }
    va_end(ap);
    return rc;
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    if (!Lib().ok) return CURLE_FAILED_INIT;
    va_list ap;
    va_start(ap, info);
    void* into = va_arg(ap, void*);  // always where the answer goes
    va_end(ap);
    return Lib().easyGetinfo(curl, info, into);
}

const char* curl_easy_strerror(CURLcode code) {
    return Lib().ok ? Lib().easyStrerror(code) : "libcurl is not available";
}

void curl_free(void* p) {
    if (Lib().ok && p) Lib().free(p);
}

time_t curl_getdate(const char* text, const time_t* unused) {
    return Lib().ok ? Lib().getdate(text, unused) : -1;
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    return Lib().ok ? Lib().slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    if (Lib().ok && list) Lib().slistFreeAll(list);
}

CURLU* curl_url(void) {
    return Lib().ok ? Lib().url() : nullptr;
}

void curl_url_cleanup(CURLU* url) {
    if (Lib().ok && url) Lib().urlCleanup(url);
}

CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** out, unsigned int flags) {
    return Lib().ok ? Lib().urlGet(url, part, out, flags) : CURLUE_BAD_HANDLE;
}

CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* text, unsigned int flags) {
    return Lib().ok ? Lib().urlSet(url, part, text, flags) : CURLUE_BAD_HANDLE;
}

}  // extern "C"
