#pragma once
// Shared pieces of the cloud backup's tests: an engine with the cloud preview scene (profile
// store, cloud services, panel, overlay, reminder) over a temporary data folder, frames run until
// the cloud services are idle, and a WebDAV server (rclone) on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Fonts.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/localization/LocalizationManager.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/DataConverter.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/CloudController.h"
#include "game/services/CloudPanelBuilder.h"
#include "game/services/CloudWorker.h"
#include "game/services/ProgressScreen.h"
#include "game/services/SecretStore.h"
#include "unit/profile/TestSupport.h"

// POSIX leaves this declaration to the program; WebDavServer passes it on so that rclone inherits
// the environment.
extern char** environ;

namespace cloudtest {

using okey::PlayerSaveData;
using profiletest::TempDir;

inline PlayerSaveData Profile(int level, long gold, int games,
                              std::optional<std::string> userId = std::nullopt) {
    PlayerSaveData p;
    p.Level = level;
    p.CurrentGold = gold;
    p.GamePlayed = games;
    p.userId = std::move(userId);
    p.CompleteDeckConditions();
    return p;
}

// Gives the same format the profile file and the saved game use, so a test can write the result as
// either one or compare it with them.
inline std::vector<std::uint8_t> Bytes(const PlayerSaveData& p) {
    return okey::DataConverter::ObjectToByteArray(p);
}

// One data folder with the preview scene loaded: ProfileOwner, CloudWorker, the panel.
class CloudSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Get().Shutdown();
        engine::Time::Reset();
        engine::Time::SetVirtual(true, 1.0f / 60.0f);
        engine::Fonts::Install(nullptr);
        okey::SecretStore::Get().SetDesktopStoreEnabled(false);
        okey::LocalizationManager::LoadLocalizedText("en-US");
        okey::CloudController::SetMenuReloader([this] { ++menuReloads; });
        engine::Engine::Get().RegisterScene(0, "cloud-preview",
                                            [](engine::Scene& s) { okey::BuildCloudPreviewScene(s); });
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        okey::CloudController::SetMenuReloader({});
    }
    // Starts the game on a data folder (the profile store loads it).
    void Open(const std::string& dataDir) {
        engine::Engine::Get().Shutdown();
        engine::Platform::SetPersistentDataPath(dataDir);
        okey::BuildSettings::Reload();
        engine::Engine::Get().LoadScene(0);
        Frames(1);
        PumpUntilIdle();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().Tick();
    }
    // Frames until the cloud services have delivered every result (real time bounded).
    static void PumpUntilIdle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Helper() && !Helper()->Idle() && std::chrono::steady_clock::now() < end) {
            engine::Engine::Get().Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(!Helper() || Helper()->Idle()) << "the cloud services did not finish";
        Frames(1);
    }
    static okey::CloudWorker* Helper() { return okey::CloudWorker::Instance(); }
    static okey::ProfileOwner* Store() { return okey::ProfileOwner::Inst(); }
    static okey::CloudController* Panel() {
        return engine::Engine::Get().FindObjectOfType<okey::CloudController>();
    }
    static okey::ProgressScreen* Progress() {
        return engine::Engine::Get().FindObjectOfType<okey::ProgressScreen>();
    }
    static std::string Message() { return Progress()->ProgressMessage->text(); }
    static std::string Text(const char* key) {
        return okey::LocalizationManager::GetLocalizedText(key, okey::LocalizationManager::TextType::NORMAL);
    }
    static bool Shown(engine::SceneObject* o) { return o && o->activeInHierarchy(); }

    // Signs in to a sync folder through the panel's form.
    void SignInFolder(const std::string& folder) {
        Panel()->FolderField->SetText(folder);
        if (Helper()->Settings().provider != okey::CloudSettings::Provider::Folder)
            Panel()->OnProviderPressed();
        Panel()->OnSignIn();
        PumpUntilIdle();
    }
    // Loads through the panel and, when the panel asks before replacing the profile, gives the
    // answer. Whether it asked is returned.
    bool LoadAnswering(bool yes) {
        Panel()->OnCloudLoad();
        PumpUntilIdle();
        const bool asked = Shown(Panel()->ConfirmPopUp);
        if (asked) {
            Panel()->OnConfirm(yes);
            PumpUntilIdle();
        }
        return asked;
    }
    void SignInWebDav(const std::string& url, const std::string& user, const std::string& password) {
        if (Panel()->WebDavGroup && !Panel()->WebDavGroup->activeSelf()) Panel()->OnProviderPressed();
        Panel()->UrlField->SetText(url);
        Panel()->UserField->SetText(user);
        Panel()->PasswordField->SetText(password);
        Panel()->OnSignIn();
        PumpUntilIdle();
    }

    int menuReloads = 0;
};

// `rclone serve webdav` over a folder, on a free loopback port, for one test.
class WebDavServer {
  public:
    WebDavServer(std::string root, std::string user, std::string password)
        : root_(std::move(root)), user_(std::move(user)), password_(std::move(password)) {}
    // Serves HTTPS with this certificate and key (PEM files).
    void UseTls(std::string cert, std::string key) {
        // Call this before Start, which builds the server's arguments from these paths; a
        // certificate also switches Url to https.
        cert_ = std::move(cert);
        key_ = std::move(key);
    }
    ~WebDavServer() { Stop(); }

    bool Start() {
        port_ = FreePort();
        const std::string addr = "127.0.0.1:" + std::to_string(port_);
        std::vector<std::string> args{"rclone", "serve",  "webdav",  root_,      "--addr",    addr, "--user",
                                      user_,    "--pass", password_, "--config", "/dev/null", "-q"};
        if (!cert_.empty()) args.insert(args.end(), {"--cert", cert_, "--key", key_});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "rclone", nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            return false;
        }
        for (int i = 0; i < 200; ++i) {  // up to 10 s for the server to listen
            if (Accepts(port_)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    std::string Url() const {
        return (cert_.empty() ? "http://127.0.0.1:" : "https://localhost:") + std::to_string(port_) +
               "/okey101/";
    }
    int Port() const { return port_; }

    static int FreePort() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        close(s);
        return ntohs(a.sin_port);
    }
    static bool Accepts(int port) {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        return ok;
    }

  private:
    std::string root_, user_, password_, cert_, key_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// nginx as a plain reverse proxy (proxy_pass, its defaults: the request body read whole before it
// goes on) in front of a server on a loopback port, run in the foreground as one process from a
// folder of its own, for one test.
class NginxProxy {
  public:
    explicit NginxProxy(int upstreamPort) : upstream_(upstreamPort) {}
    ~NginxProxy() { Stop(); }
    bool Start() {
        port_ = WebDavServer::FreePort();
        const std::string d = dir_.path();
        profiletest::WriteText(
            d + "/nginx.conf",
            "daemon off;\nmaster_process off;\nworker_processes 1;\npid " + d + "/nginx.pid;\nerror_log " +
                d +
                "/error.log warn;\nevents { worker_connections 64; }\nhttp {\n  access_log off;\n"
                "  client_body_temp_path " +
                d + "/body;\n  proxy_temp_path " + d +
                "/proxy;\n"
                "  fastcgi_temp_path " +
                d + "/fastcgi;\n  uwsgi_temp_path " + d +
                "/uwsgi;\n"
                "  scgi_temp_path " +
                d + "/scgi;\n  server {\n    listen 127.0.0.1:" + std::to_string(port_) +
                ";\n    location / { proxy_pass http://127.0.0.1:" + std::to_string(upstream_) +
                "; }\n  }\n}\n");
        // Debian installs it outside a user's PATH.
        const std::string binary = access("/usr/sbin/nginx", X_OK) == 0 ? "/usr/sbin/nginx" : "nginx";
        std::vector<std::string> args{binary, "-e", d + "/error.log", "-p", d, "-c", d + "/nginx.conf"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, binary.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            return false;
        }
        for (int i = 0; i < 200; ++i) {
            if (WebDavServer::Accepts(port_)) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {  // it stopped: a configuration it refused
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/okey101/"; }
    std::string ErrorLog() const { return profiletest::ReadText(dir_.path() + "/error.log"); }

  private:
    int upstream_;
    int port_ = 0;
    pid_t pid_ = -1;
    TempDir dir_;
};

}  // namespace cloudtest
