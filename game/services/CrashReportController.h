#pragma once
// The crash reporter: the first instance becomes Instance(), lives across scene loads, installs
// the fatal-signal handler (CrashHandler.h) and checks its dependencies on a worker thread (the
// report folder crashes/ in the data folder can be made and written); the check only sets
// readiness and logs. SendException, SetCrashLog and SetCrashKeyValue add lines to the next
// report and do nothing until the reporter is ready. Reports saved by an earlier run are listed
// so that the menu can say so once (BuildCrashNotice).
#include <atomic>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace okey {

class CrashReportController : public engine::Component {
  public:
    static CrashReportController* Instance() { return instance; }

    void Awake() override;
    void OnDestroy() override;

    void SendException(const std::exception& e);
    void SetCrashLog(const std::string& log);
    void SetCrashKeyValue(const std::string& key, const std::string& value);

    bool Ready() const { return _crashReporterReady.load(); }
    // Blocks until the dependency check has finished (tests, shutdown).
    void WaitForCheck();

    // The report folder: crashes/ in the data folder.
    static std::string ReportFolder();
    // Reports in the folder that no notice has shown yet, oldest first.
    static std::vector<std::string> UnseenReports();
    // Records that the notice showed every report present now.
    static void MarkReportsSeen();
    // Rewrites a report's mangled C++ symbol names readably (the handler itself cannot: that
    // needs memory). Done for every unseen report when the reporter starts; a report already
    // rewritten is left alone. False when the file cannot be read or written.
    static bool DemangleReport(const std::string& path);
    // Opens the report folder in the file manager.
    static bool OpenReportFolder();
    static const char* Version();

  private:
    static inline CrashReportController* instance = nullptr;
    std::atomic<bool> _crashReporterReady{false};
    std::string _crashReporterApp;  // the report folder, once the check has passed
    std::thread check_;
};

// The menu's notice that an earlier run left a report: the text, "Open folder" and "OK" (both
// mark the reports seen; the first opens the folder). Returns none when there is nothing to say.
engine::SceneObject* BuildCrashNotice(engine::Scene& scene, engine::SceneObject& parent);

}  // namespace okey
