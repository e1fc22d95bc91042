#include "game/services/CrashReportController.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UIImage.h"
#include "game/services/CrashHandler.h"
#include "game/services/ServiceUi.h"

#ifndef OKEY_VERSION
#define OKEY_VERSION "unknown"
#endif

namespace okey {
namespace fs = std::filesystem;

namespace {
constexpr const char* kSeenFile = "seen.txt";
}

const char* CrashReportController::Version() {
    return OKEY_VERSION;
}

std::string CrashReportController::ReportFolder() {
    return engine::Platform::PersistentDataPath() + "/crashes";
}

void CrashReportController::Awake() {
    if (instance && instance != this) {
        gameObject()->Destroy();
        return;
    }
    instance = this;
    gameObject()->DontDestroyOnLoad();
    _crashReporterReady = false;
    const std::string folder = ReportFolder();
    if (const std::vector<std::string> earlier = UnseenReports(); !earlier.empty())
        engine::Log::Warn("an earlier run left a crash report: {}/{}", folder, earlier.back());
    crash::Install(folder, Version());
    crash::AttachLogRing();
    check_ = std::thread([this, folder] {
        std::error_code ec;
        fs::create_directories(folder, ec);
        const bool ok = !ec && access(folder.c_str(), W_OK) == 0;
        if (ok) {
            _crashReporterApp = folder;
            _crashReporterReady = true;
            engine::Log::Info("crash reporter ready: reports go to {}", folder);
        } else {
            engine::Log::Error("crash reporter dependencies unavailable: {}",
                               ec ? ec.message() : std::string("the report folder is not writable"));
        }
    });
}

void CrashReportController::WaitForCheck() {
    if (check_.joinable()) check_.join();
}

void CrashReportController::OnDestroy() {
    WaitForCheck();
    if (instance == this) instance = nullptr;
}

void CrashReportController::SendException(const std::exception& e) {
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
    std::ifstream in(ReportFolder() + "/" + kSeenFile);
    for (std::string line; std::getline(in, line);) seen.insert(line);
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ReportFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("crash-", 0) == 0 && entry.path().extension() == ".txt" && !seen.count(name))
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void CrashReportController::MarkReportsSeen() {
    const std::vector<std::string> reports = UnseenReports();
    if (reports.empty()) return;
    std::ofstream out(ReportFolder() + "/" + kSeenFile, std::ios::app);
    for (const std::string& r : reports) out << r << "\n";
    if (!out.flush()) engine::Log::Warn("crash reporter: cannot note the reports as seen");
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
