/*
 * Writes a text report when the process dies of a fatal signal. While the program runs normally,
 * log lines go into a byte ring and extra lines into a second buffer; Install fills the folder and
 * version buffers and registers Handler. When a signal arrives, Handler works only from those
 * static buffers and its own stack, because the heap and the locks may be in any state by then. It
 * writes the report with plain write calls and then raises the signal again.
 */
#include "game/services/CrashHandler.h"

#define UNW_LOCAL_ONLY
#include <fcntl.h>
#include <libunwind.h>
#include <signal.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

namespace okey::crash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kRingSize = 8192;
constexpr size_t kExtraSize = 4096;
constexpr int kMaxFrames = 64;

// Fixed arrays, so the handler never allocates. Install cuts a longer folder or version to fit and
// keeps the terminating zero.
char gFolder[1024];
char gVersion[64];
char gRing[kRingSize];
std::atomic<size_t> gRingPos{0};  // total bytes ever written; the ring holds the last kRingSize
char gExtra[kExtraSize];
size_t gExtraLen = 0;
std::mutex gExtraMutex;
std::atomic<bool> gInstalled{false};
// A stack overflow leaves no room on the normal stack, so the handler runs on this one.
alignas(16) char gAltStack[64 * 1024];

// --- async-signal-safe writing ---

void Put(int fd, const char* s, size_t n) {
    // write may take fewer bytes than asked, so the rest is tried again; an error or a zero result
    // abandons this piece of text.
    while (n > 0) {
        const ssize_t w = write(fd, s, n);
        if (w <= 0) return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}
void Put(int fd, const char* s) {
    Put(fd, s, strlen(s));
}

// Unsigned number in a base (10 or 16) into buf; returns the length.
size_t Digits(unsigned long long v, unsigned base, char* buf) {
    char tmp[32];
    size_t n = 0;
    // The digits come out lowest first and are reversed below: 101 in base 16 gives 5, then 6, and
    // ends as "65". The do-while makes 0 print as "0".
    do {
        const unsigned d = static_cast<unsigned>(v % base);
        tmp[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        v /= base;
    } while (v && n < sizeof tmp);
    for (size_t i = 0; i < n; ++i) buf[i] = tmp[n - 1 - i];
    return n;
}
void PutNumber(int fd, unsigned long long v) {
    char buf[32];
    Put(fd, buf, Digits(v, 10, buf));
}
void PutHex(int fd, unsigned long long v) {
    char buf[34] = {'0', 'x'};
    Put(fd, buf, 2 + Digits(v, 16, buf + 2));
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

void WriteStack(int fd) {
    unw_context_t context;
    unw_cursor_t cursor;
    if (unw_getcontext(&context) != 0 || unw_init_local(&cursor, &context) != 0) {
        Put(fd, "  (no stack trace)\n");
        return;
    }
    char name[256];
    // The cursor starts in WriteStack itself, so stepping before the first print leaves that frame
    // out. A step result of zero or less means the end of the stack or an error.
    for (int frame = 0; frame < kMaxFrames && unw_step(&cursor) > 0; ++frame) {
        unw_word_t ip = 0, offset = 0;
        unw_get_reg(&cursor, UNW_REG_IP, &ip);
        Put(fd, "  #");
        PutNumber(fd, static_cast<unsigned long long>(frame));
        Put(fd, " ");
        PutHex(fd, ip);
        // A frame whose name can't be found still keeps its address.
        if (unw_get_proc_name(&cursor, name, sizeof name, &offset) == 0) {
            name[sizeof name - 1] = '\0';
            Put(fd, " ");
            Put(fd, name);
            Put(fd, "+");
            PutHex(fd, offset);
        }
        Put(fd, "\n");
    }
}

void Handler(int sig, siginfo_t* info, void*) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The 64 extra bytes cover the longest name: 7 for the prefix, up to 20 for each number, 1 for
    // the dash and 5 for the ending make 53.
    char path[sizeof gFolder + 64];
    size_t n = strnlen(gFolder, sizeof gFolder - 1);
    memcpy(path, gFolder, n);
    const char prefix[] = "/crash-";
    memcpy(path + n, prefix, sizeof prefix - 1);
    n += sizeof prefix - 1;
    n += Digits(static_cast<unsigned long long>(now.tv_sec), 10, path + n);
    path[n++] = '-';
    n += Digits(static_cast<unsigned long long>(getpid()), 10, path + n);
    // Five bytes, so the terminating zero is copied too.
    memcpy(path + n, ".txt", 5);

    // open doesn't create the folder. If it fails, the report is skipped and the signal still ends
    // the process.
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        Put(fd, "Okey 101 crash report\nversion: ");
        Put(fd, gVersion);
        Put(fd, "\ntime: ");
        PutNumber(fd, static_cast<unsigned long long>(now.tv_sec));
        Put(fd, "\nsignal: ");
        PutNumber(fd, static_cast<unsigned long long>(sig));
        Put(fd, " (");
        Put(fd, SignalName(sig));
        Put(fd, ")\naddress: ");
        PutHex(fd, reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr));
        Put(fd, "\nstack:\n");
        WriteStack(fd);
        Put(fd, "extra:\n");
        // Read without the lock: a writer interrupted by this signal leaves at worst a cut line.
        Put(fd, gExtra, std::min(gExtraLen, kExtraSize));
        Put(fd, "last log lines:\n");
        const size_t total = gRingPos.load(std::memory_order_relaxed);
        if (total <= kRingSize) {
            Put(fd, gRing, total);
        } else {
            // Once the ring has wrapped, the oldest byte sits where the next one would go. With
            // 10000 bytes written, start is 1808, so 1808 to 8191 is written first and then 0 to
            // 1807.
            const size_t start = total % kRingSize;
            Put(fd, gRing + start, kRingSize - start);
            Put(fd, gRing, start);
        }
        Put(fd, "\n");
        fsync(fd);
        close(fd);
    }
    // Die of the same signal, as the process would have without us.
    signal(sig, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one stays pending and kills the
    // process when Handler returns.
    raise(sig);
}

// base_sink calls sink_it_ with its mutex held. RecordLogLine takes no lock, so this mutex is what
// keeps logging threads from writing the ring at the same time.
class RingSink : public spdlog::sinks::base_sink<std::mutex> {
  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t buf;
        formatter_->format(msg, buf);
        RecordLogLine(buf.data(), buf.size());
    }
    void flush_() override {}
};

}  // namespace

void Install(const std::string& reportFolder, const std::string& version) {
    snprintf(gFolder, sizeof gFolder, "%s", reportFolder.c_str());
    snprintf(gVersion, sizeof gVersion, "%s", version.c_str());
    stack_t alt{};
    alt.ss_sp = gAltStack;
    alt.ss_size = sizeof gAltStack;
    // An alternate stack belongs to the thread that sets it, here the caller of Install.
    sigaltstack(&alt, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = Handler;
    // SA_SIGINFO delivers the fault address and SA_ONSTACK selects the alternate stack.
    // SA_RESETHAND restores the default action on entry, so a second fault of the same kind inside
    // Handler kills the process instead of looping.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
    gInstalled = true;
}

bool Installed() {
    return gInstalled;
}

void RecordLogLine(const char* text, size_t length) {
    // Only the last kRingSize bytes matter.
    if (length > kRingSize) {
        text += length - kRingSize;
        length = kRingSize;
    }
    size_t pos = gRingPos.load(std::memory_order_relaxed);
    // Writes wrap around: 5 bytes at position 8190 land in 8190, 8191, 0, 1 and 2.
    for (size_t i = 0; i < length; ++i) gRing[(pos + i) % kRingSize] = text[i];
    gRingPos.store(pos + length, std::memory_order_relaxed);
}

void AddExtraLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(gExtraMutex);
    // With the cap, a line takes at most 2049 bytes including its newline, so it always fits once
    // older lines are dropped.
    std::string text = line.substr(0, kExtraSize / 2);
    text += "\n";
    if (gExtraLen + text.size() > kExtraSize) {
        // Drop the oldest lines to make room.
        const size_t drop = gExtraLen + text.size() - kExtraSize;
        // The cut moves forward to the end of a line, so no half line stays. With 4000 bytes held
        // and 200 to add, drop is 104; if the next newline is at 130, bytes 0 to 130 go and 3869
        // remain.
        const char* cut = static_cast<const char*>(memchr(gExtra + drop, '\n', gExtraLen - drop));
        const size_t from = cut ? static_cast<size_t>(cut - gExtra) + 1 : gExtraLen;
        memmove(gExtra, gExtra + from, gExtraLen - from);
        gExtraLen -= from;
    }
    memcpy(gExtra + gExtraLen, text.data(), text.size());
    gExtraLen += text.size();
}

void AttachLogRing() {
    auto logger = spdlog::default_logger();
    if (!logger) return;
    // A ring sink that is already attached is kept, otherwise each line would be recorded twice.
    // spdlog doesn't lock this vector, so attach before other threads log.
    for (const auto& s : logger->sinks())
        if (dynamic_cast<RingSink*>(s.get())) return;
    logger->sinks().push_back(std::make_shared<RingSink>());
}

}  // namespace okey::crash
