/*
 * Keeps crash reports in one folder and carries them from the run that crashed to the player's
 * next look at the menu. At start the first instance rewrites the unseen reports readably, then
 * installs the signal handler, then tests the folder, on a worker thread where threads exist. That
 * test alone sets the ready flag, which gates the calls that add lines to the next report. The
 * notice and the start-up pass share one test of what is unseen: a crash file in the folder whose
 * name is not in the seen list.
 */
#include "game/services/CrashReportController.h"

#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Threads.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SmallFile.h"
#include "engine/ui/UIImage.h"
#include "game/services/CrashHandler.h"
#include "game/services/ServiceUi.h"

#ifndef OKEY_VERSION
#define OKEY_VERSION "unknown"
#endif

namespace okey {
namespace fs = std::filesystem;

namespace {
// Holds one report name per line and sits in the report folder itself. Its name lacks the "crash-"
// prefix, so the listing never takes it for a report.
constexpr const char* kSeenFile = "seen.txt";
// The list of seen reports and a report are small text files; anything larger is not one.
constexpr std::size_t kMaxSeenBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxReportBytes = std::size_t{4} << 20;
// Written into a rewritten report and compared against whole lines to recognise one. If this text
// changes, reports marked with the old text are processed again.
constexpr const char* kDemangledMark = "symbols: demangled";

// "  #3 0x55.. _ZN4okey3FooEv+0x12" -> "  #3 0x55.. okey::Foo()+0x12".
std::string DemangleLine(const std::string& line) {
    // In the example above the space before "_Z" is at index 11 and the '+' at 26, so the symbol
    // is the 26 - 11 - 1 = 14 characters from index 12. Without a '+' the symbol runs to the end
    // of the line.
    const size_t at = line.find(" _Z");
    if (at == std::string::npos) return line;
    const size_t plus = line.find('+', at);
    const std::string symbol =
        line.substr(at + 1, plus == std::string::npos ? std::string::npos : plus - at - 1);
    int status = 0;
    // With a null output buffer the demangler allocates the result with malloc, so it must be
    // released with free, after it has been copied into the new line. A name it cannot decode
    // leaves the line as it was.
    char* readable = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
    if (status != 0 || !readable) return line;
    std::string out =
        line.substr(0, at + 1) + readable + (plus == std::string::npos ? "" : line.substr(plus));
    std::free(readable);
    return out;
}
}  // namespace

const char* CrashReportController::Version() {
    return OKEY_VERSION;
}

std::string CrashReportController::ReportFolder() {
    return engine::Platform::PersistentDataPath() + "/crashes";
}

void CrashReportController::Awake() {
    // A later duplicate destroys its object before it installs a handler or starts a thread, so
    // the first instance's setup stays untouched.
    if (instance && instance != this) {
        gameObject()->Destroy();
        return;
    }
    instance = this;
    gameObject()->DontDestroyOnLoad();
    _crashReporterReady = false;
    const std::string folder = ReportFolder();
    // Only reports left by earlier runs are listed here, because this run's handler is not
    // installed yet. The names are sorted, so back() is the latest one.
    if (const std::vector<std::string> earlier = UnseenReports(); !earlier.empty()) {
        for (const std::string& name : earlier) DemangleReport(folder + "/" + name);
        engine::Log::Warn("an earlier run left a crash report: {}/{}", folder, earlier.back());
    }
    crash::Install(folder, Version());
    crash::AttachLogRing();
    // The lambda writes to this object from the worker thread, so the thread has to be joined
    // before the object goes; OnDestroy does that.
    auto check = [this, folder] {
        std::error_code ec;
        // A folder that already exists is no error here, so the separate write test is what
        // catches a read-only one. In the failure message, a clear error code therefore means that
        // the write test failed.
        fs::create_directories(folder, ec);
        const bool ok = !ec && access(folder.c_str(), W_OK) == 0;
        if (ok) {
            // The folder is stored before the atomic flag is set, so a thread that sees Ready() as
            // true also sees the finished string.
            _crashReporterApp = folder;
            _crashReporterReady = true;
            engine::Log::Info("crash reporter ready: reports go to {}", folder);
        } else {
            engine::Log::Error("crash reporter dependencies unavailable: {}",
                               ec ? ec.message() : std::string("the report folder is not writable"));
        }
    };
    // Without threads the check runs inline, and readiness is settled before Awake returns.
    if constexpr (engine::kThreadsAvailable)
        check_ = std::thread(check);
    else
        check();
}

void CrashReportController::WaitForCheck() {
    // The joinable test makes repeated calls harmless, and also a call on a duplicate that never
    // started a thread. Destroying a std::thread that is still joinable would end the process.
    if (check_.joinable()) check_.join();
}

void CrashReportController::OnDestroy() {
    WaitForCheck();
    // A duplicate being destroyed must not clear the first instance's registration.
    if (instance == this) instance = nullptr;
}

void CrashReportController::SendException(const std::exception& e) {
    // Lines offered before the check has passed, or after it has failed, are dropped and not
    // queued.
    if (!Ready()) return;
    crash::AddExtraLine(std::string("exception: ") + e.what());
}

void CrashReportController::SetCrashLog(const std::string& log) {
    if (!Ready()) return;
    crash::AddExtraLine("log: " + log);
}

void CrashReportController::SetCrashKeyValue(const std::string& key, const std::string& value) {
    if (!Ready()) return;
    crash::AddExtraLine(key + ": " + value);
}

std::vector<std::string> CrashReportController::UnseenReports() {
    std::set<std::string> seen;
    // Through the bounded reader: a fifo or a device in the list's place is not read (or waited
    // for); the list is then taken as empty.
    const engine::SmallFileRead read = engine::ReadSmallFile(ReportFolder() + "/" + kSeenFile, kMaxSeenBytes);
    // A missing list is the normal state before any notice was answered, so only other read
    // failures are logged. In both cases every report counts as unseen.
    if (!read.bytes && !read.missing)
        engine::Log::Warn("crash reporter: the list of seen reports cannot be read: {}", read.error);
    std::istringstream in(read.bytes.value_or(std::string()));
    for (std::string line; std::getline(in, line);) seen.insert(line);
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code overload a missing folder gives an empty range instead of an exception,
    // so a first run lists nothing.
    for (const auto& entry : fs::directory_iterator(ReportFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("crash-", 0) == 0 && entry.path().extension() == ".txt" && !seen.count(name))
            out.push_back(name);
    }
    // Directory order is unspecified. Names start with the time in seconds, so sorting as text
    // puts crash-1700000000-12 before crash-1700000005-3, the older first.
    std::sort(out.begin(), out.end());
    return out;
}

void CrashReportController::MarkReportsSeen() {
    const std::vector<std::string> reports = UnseenReports();
    if (reports.empty()) return;
    // Anything but a file in the list's place (a fifo, whose open would wait for a reader) is left.
    const std::string path = ReportFolder() + "/" + kSeenFile;
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link is refused too. A path that does
    // not exist passes, and the append below creates the file.
    if (const auto st = fs::symlink_status(path, ec); fs::exists(st) && !fs::is_regular_file(st)) {
        engine::Log::Warn("crash reporter: {} is not a file; the reports are not noted as seen", path);
        return;
    }
    // Appending keeps the earlier names, and since only unseen names are written, none is
    // repeated. A failed open also shows up at the flush, because the stream stays in its failed
    // state.
    std::ofstream out(path, std::ios::app);
    for (const std::string& r : reports) out << r << "\n";
    if (!out.flush()) engine::Log::Warn("crash reporter: cannot note the reports as seen");
}

bool CrashReportController::DemangleReport(const std::string& path) {
    const engine::SmallFileRead read = engine::ReadSmallFile(path, kMaxReportBytes);
    if (!read.bytes) {
        if (!read.missing) engine::Log::Warn("crash reporter: {} is not read: {}", path, read.error);
        return false;
    }
    std::istringstream in(*read.bytes);
    std::ostringstream out;
    // Only lines from "stack:" up to "extra:" are demangled, so a "_Z" inside a log or extra line
    // stays as recorded.
    bool inStack = false;
    for (std::string line; std::getline(in, line);) {
        // Returning here is harmless: the new text exists only in memory so far, and the report is
        // untouched.
        if (line == kDemangledMark) return true;
        if (line == "stack:") inStack = true;
        if (line == "extra:") {
            inStack = false;
            out << kDemangledMark << "\n";
        }
        out << (inStack ? DemangleLine(line) : line) << "\n";
    }
    // The report is replaced whole or not at all.
    const std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename. The temporary name ends in ".tmp",
        // so a leftover one is not listed as a report.
        std::ofstream w(tmp, std::ios::trunc);
        if (!(w << out.str()) || !w.flush()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

bool CrashReportController::OpenReportFolder() {
    return engine::Platform::OpenURL("file://" + ReportFolder());
}

engine::SceneObject* BuildCrashNotice(engine::Scene& scene, engine::SceneObject& parent) {
    if (CrashReportController::UnseenReports().empty()) return nullptr;
    namespace ui = serviceui;
    engine::UIImage& panel = ui::Panel(scene, parent, "CrashNotice", {0, 0}, {720, 300}, ui::kPanel);
    engine::SceneObject* p = panel.gameObject();
    ui::Label(scene, *p, "Text", {0, 50}, {640, 150}, "Crash_Report_Saved", 28, ui::kInk, true);
    // Both buttons mark the reports before removing the panel. Marking lists the folder afresh,
    // and it happens here even when the folder could not be opened.
    ui::TextButton(scene, *p, "Open", {-140, -95}, {240, 60}, "Crash_Report_Open", [p] {
        CrashReportController::OpenReportFolder();
        CrashReportController::MarkReportsSeen();
        p->Destroy();
    });
    ui::TextButton(
        scene, *p, "Ok", {140, -95}, {240, 60}, "Crash_Report_Ok",
        [p] {
            CrashReportController::MarkReportsSeen();
            p->Destroy();
        },
        ui::kButtonDark, ui::kInk);
    return p;
}

}  // namespace okey
