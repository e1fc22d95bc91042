// The browser's crash reports: a page has no fatal signals, but it has error events (an uncaught
// exception, a failed assertion's abort, a trap in the WebAssembly code) and unhandled promise
// rejections. Install() listens for those; each is written to the log and into a report in the
// same folder and layout as the desktop's (crash-<seconds>-web.txt, the message and the browser's
// stack in place of the signal and the unwound frames), which the next start finds as usual.
#include "game/services/CrashHandler.h"

#include <emscripten.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/DataFolderSync.h"

namespace okey::crash {
namespace {

constexpr size_t kRingSize = 8192;
constexpr size_t kExtraSize = 4096;

std::string gFolder, gVersion;
std::string gRing;  // the last log lines, at most kRingSize bytes
std::string gExtra;
bool gInstalled = false;
int gReports = 0;

class RingSink : public spdlog::sinks::base_sink<std::mutex> {
  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t buf;
        formatter_->format(msg, buf);
        RecordLogLine(buf.data(), buf.size());
    }
    void flush_() override {}
};

// clang-format off
EM_JS(void, okey_listen_for_errors, (), {
    if (typeof window === 'undefined' || window.okeyErrorsHeard) return;
    window.okeyErrorsHeard = true;
    const report = (text) => {
        try {
            const n = lengthBytesUTF8(text) + 1;
            const p = _malloc(n);
            stringToUTF8(text, p, n);
            _okey_web_report_error(p);
            _free(p);
        } catch (e) {
            console.error('the crash report could not be written', e);
        }
    };
    window.addEventListener('error', (e) => {
        const where = e.filename ? ' at ' + e.filename + ':' + e.lineno + ':' + e.colno : "";
        report('error: ' + e.message + where + '\n' + (e.error && e.error.stack ? e.error.stack : ""));
    });
    window.addEventListener('unhandledrejection', (e) => {
        const r = e.reason;
        report('unhandled rejection: ' + (r && r.stack ? r.stack : String(r)));
    });
});
// clang-format on

}  // namespace

void Install(const std::string& reportFolder, const std::string& version) {
    gFolder = reportFolder;
    gVersion = version;
    okey_listen_for_errors();
    gInstalled = true;
}

bool Installed() {
    return gInstalled;
}

void RecordLogLine(const char* text, size_t length) {
    gRing.append(text, length);
    if (gRing.size() > kRingSize) gRing.erase(0, gRing.size() - kRingSize);
}

void AddExtraLine(const std::string& line) {
    gExtra += line.substr(0, kExtraSize / 2) + "\n";
    if (gExtra.size() > kExtraSize) {
        const size_t cut = gExtra.find('\n', gExtra.size() - kExtraSize);
        gExtra.erase(0, cut == std::string::npos ? gExtra.size() : cut + 1);
    }
}

void AttachLogRing() {
    auto logger = spdlog::default_logger();
    if (!logger) return;
    for (const auto& s : logger->sinks())
        if (dynamic_cast<RingSink*>(s.get())) return;
    logger->sinks().push_back(std::make_shared<RingSink>());
}

}  // namespace okey::crash

// Called by the page's error listeners.
extern "C" EMSCRIPTEN_KEEPALIVE void okey_web_report_error(const char* text) {
    using namespace okey::crash;
    const std::string what = text ? text : "";
    engine::Log::Error("browser error: {}", what);
    if (!gInstalled || gFolder.empty() || ++gReports > 5) return;  // a storm of errors needs one report
    const long long now = static_cast<long long>(std::time(nullptr));
    const std::string path = gFolder + "/crash-" + std::to_string(now) + "-web.txt";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fprintf(f, "Okey 101 crash report\nversion: %s\ntime: %lld\nsignal: 0 (browser error)\n",
                     gVersion.c_str(), now);
        std::fprintf(f, "stack:\n%s\nextra:\n%s", what.c_str(), gExtra.c_str());
        std::fprintf(f, "last log lines:\n%s\n", gRing.c_str());
        std::fclose(f);
        engine::DataFolderWritten();
    }
}
