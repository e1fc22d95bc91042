// The crash reporter: a process that installs the handler and raises SIGSEGV leaves a readable
// report, which the next start lists once; forwarding waits for readiness.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "ServicesFixture.h"
#include "engine/ui/Button.h"
#include "game/services/CrashHandler.h"
#include "game/services/CrashReportController.h"

namespace okey::servicestest {
namespace {

class CrashReportTest : public ServicesTest {
  protected:
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(CrashReportTest, ASegfaultLeavesAReportThatTheNextStartMentionsOnce) {
    const std::string folder = CrashReportController::ReportFolder();
    std::filesystem::create_directories(folder);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        crash::Install(folder, "9.8.7");
        crash::RecordLogLine("last words before the fault\n", 28);
        crash::AddExtraLine("room: 12");
        raise(SIGSEGV);
        _exit(0);  // not reached: the handler lets the signal end the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::vector<std::string> reports = CrashReportController::UnseenReports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = Read(folder + "/" + reports[0]);
    EXPECT_NE(report.find("version: 9.8.7"), std::string::npos) << report;
    EXPECT_NE(report.find("signal: 11 (SIGSEGV)"), std::string::npos) << report;
    // Symbol names from the unwinder: the test body that raised the signal is on the stack.
    EXPECT_NE(report.find("ASegfaultLeavesAReport"), std::string::npos) << report;
    if (getenv("OKEY_KEEP_CRASH_REPORT")) std::ofstream(getenv("OKEY_KEEP_CRASH_REPORT")) << report;
    EXPECT_NE(report.find("room: 12"), std::string::npos);
    EXPECT_NE(report.find("last words before the fault"), std::string::npos);

    // The next start: the reporter makes the names readable, the notice shows, and its OK button
    // marks the report seen.
    auto& reporter = Scene().Create("Crash").AddComponent<CrashReportController>();
    reporter.WaitForCheck();
    const std::string readable = Read(folder + "/" + reports[0]);
    EXPECT_NE(readable.find("okey::servicestest::"), std::string::npos) << readable;
    EXPECT_NE(readable.find("::TestBody()+0x"), std::string::npos) << readable;
    EXPECT_NE(readable.find("last words before the fault"), std::string::npos);
    ASSERT_TRUE(CrashReportController::DemangleReport(folder + "/" + reports[0]));
    EXPECT_EQ(Read(folder + "/" + reports[0]), readable);  // done once
    engine::SceneObject& canvas = Canvas();
    engine::SceneObject* notice = BuildCrashNotice(Scene(), canvas);
    ASSERT_NE(notice, nullptr);
    notice->FindChild("Ok")->GetComponent<engine::Button>()->Click();
    Tick();
    EXPECT_TRUE(CrashReportController::UnseenReports().empty());
    EXPECT_EQ(BuildCrashNotice(Scene(), canvas), nullptr);
}

TEST_F(CrashReportTest, ForwardingWaitsForTheDependencyCheck) {
    // A data folder that is a file: the report folder cannot be made, so the reporter stays unready.
    const std::string blocked = dataDir + "/blocked";
    std::ofstream(blocked) << "x";
    engine::Platform::SetPersistentDataPath(blocked);
    auto& unready = Scene().Create("Crash").AddComponent<CrashReportController>();
    unready.WaitForCheck();
    EXPECT_FALSE(unready.Ready());
    unready.gameObject()->Destroy();
    Tick();

    engine::Platform::SetPersistentDataPath(dataDir);
    auto& ready = Scene().Create("Crash").AddComponent<CrashReportController>();
    ready.WaitForCheck();
    EXPECT_TRUE(ready.Ready());
    EXPECT_TRUE(std::filesystem::is_directory(dataDir + "/crashes"));
}

}  // namespace
}  // namespace okey::servicestest
