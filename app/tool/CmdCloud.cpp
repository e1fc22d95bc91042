// okey101-tool cloud save|load --data-dir D [--folder DIR | --webdav URL --user U] [--timeout S]
// Backs the profile of a data folder up to the cloud, or restores it, through the same profile
// store and cloud services as the game's settings screen. The provider is the one in the data
// folder's cloud settings unless given here; a WebDAV app password comes from the environment
// variable OKEY101_CLOUD_PASSWORD (never an argument, which other users could read in the process
// list). Prints one JSON line, {"ok":true,"adopted":false}, and exits 0 on success, 1 on failure
// (a backup that does not read as a profile is a failure). --timeout bounds the whole command: at
// its end the cloud operation under way is cancelled. A loaded profile that replaces the data
// folder's keeps the replaced one beside it ("replaced" in the line names the copy).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/tool/ToolCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Platform.h"
#include "game/profile/BuildSettings.h"
#include "game/profile/DataConverter.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/CloudWorker.h"

namespace {

using okey::CloudSettings;
using okey::CloudWorker;
using okey::ProfileOwner;

// The index of the one scene this command registers and loads. The game's own scenes are not
// registered here.
constexpr int kToolScene = 90;

int Print(bool ok, bool adopted, const std::string& error = {}, const std::string& replaced = {}) {
    nlohmann::ordered_json out{{"ok", ok}, {"adopted", adopted}};
    if (!error.empty()) out["error"] = error;
    if (!replaced.empty()) out["replaced"] = replaced;
    std::printf("%s\n", out.dump().c_str());
    return ok ? 0 : 1;
}

int Cloud(const std::vector<std::string>& args) {
    if (args.empty() || (args[0] != "save" && args[0] != "load"))
        return tool::BadInput("cloud: expected save or load");
    const bool save = args[0] == "save";
    std::string dataDir, folder, webdav, user;
    double timeoutSeconds = 60;
    for (size_t i = 1; i < args.size(); ++i) {
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string t;
        if (args[i] == "--data-dir" && value(dataDir)) continue;
        if (args[i] == "--folder" && value(folder)) continue;
        if (args[i] == "--webdav" && value(webdav)) continue;
        if (args[i] == "--user" && value(user)) continue;
        if (args[i] == "--timeout" && value(t)) {
            timeoutSeconds = std::atof(t.c_str());
            if (timeoutSeconds > 0) continue;
        }
        if (args[i] == "--password")
            return tool::BadInput(
                "cloud: the password is read from OKEY101_CLOUD_PASSWORD, not from an argument");
        return tool::BadInput("cloud: unexpected argument " + args[i]);
    }
    if (dataDir.empty()) return tool::BadInput("cloud: --data-dir is required");
    if (!folder.empty() && !webdav.empty())
        return tool::BadInput("cloud: give --folder or --webdav, not both");
    if (!webdav.empty() && user.empty()) return tool::BadInput("cloud: --webdav needs --user");

    // The game's own lock: a game running on this folder would save its profile over a loaded one
    // (and a start here would remove the temporary file of a save it has under way).
    engine::Platform::SetPersistentDataPath(dataDir);
    std::string lockError;
    const std::optional<engine::FolderLock> lock =
        engine::FolderLock::TryAcquire(engine::Platform::PersistentDataPath() + "/okey101.lock", lockError);
    if (!lock) return Print(false, false, lockError);
    okey::BuildSettings::Reload();
    engine::Engine& engine = engine::Engine::Get();
    engine.RegisterScene(kToolScene, "cloud-tool", [](engine::Scene& scene) {
        scene.Create("Profile").AddComponent<ProfileOwner>();
        scene.Create("GameServices").AddComponent<CloudWorker>();
    });
    engine.LoadScene(kToolScene);
    ProfileOwner* profile = ProfileOwner::Inst();
    CloudWorker* helper = CloudWorker::Instance();
    if (!profile || !helper) return Print(false, false, "the profile store could not start");

    // One limit for the whole command, whatever each step takes.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000));
    const auto runUntilIdle = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        return helper->RunUntilIdle(std::max(left, std::chrono::milliseconds(0)));
    };
    const auto timedOut = [&] {
        helper->CancelAll();
        engine.Shutdown();  // waits a moment for the cancelled request, never for the server
        return Print(false, false, "timed out");
    };
    if (!runUntilIdle()) return timedOut();  // a quiet sign-in of the stored settings
    if (!folder.empty() || !webdav.empty()) {
        CloudSettings settings = helper->Settings();
        settings.provider =
            webdav.empty() ? CloudSettings::Provider::Folder : CloudSettings::Provider::WebDav;
        if (!folder.empty()) settings.folder = folder;
        if (!webdav.empty()) {
            settings.webdavUrl = webdav;
            settings.webdavUser = user;
        }
        std::optional<std::string> password;
        if (const char* env = std::getenv("OKEY101_CLOUD_PASSWORD"); env && *env) password = env;
        helper->Configure(settings, std::move(password), /*persist=*/false);
    } else if (helper->Settings().provider == CloudSettings::Provider::WebDav && !helper->IsAlreadySignIn()) {
        if (const char* env = std::getenv("OKEY101_CLOUD_PASSWORD"); env && *env)
            helper->Configure(helper->Settings(), std::string(env), /*persist=*/false);
    }

    std::optional<bool> signedIn;
    helper->SignIn([&](bool ok) { signedIn = ok; });
    if (!runUntilIdle() || !signedIn) return timedOut();
    if (!*signedIn) {
        engine.Shutdown();
        return Print(false, false, "sign-in failed");
    }

    std::optional<bool> result;
    std::optional<ProfileOwner::CloudLoad> loaded;
    if (save) {
        profile->SaveToCloud([&](bool ok) { result = ok; });
    } else {
        profile->LoadFromCloud([&](ProfileOwner::CloudLoad outcome) { loaded = outcome; }, {});
    }
    if (!runUntilIdle() || (!result && !loaded)) return timedOut();
    using Load = ProfileOwner::CloudLoad;
    const bool adopted = loaded == Load::Adopted;
    const bool ok = save ? *result : (loaded != Load::Failed && loaded != Load::Unreadable);
    const std::string replaced = adopted ? profile->ReplacedProfileCopy() : std::string{};
    // A loaded profile counts only once it is in the data folder: this process ends here.
    if (ok && adopted && !profile->Save()) {
        engine.Shutdown();
        return Print(false, true, "the loaded profile could not be written to the data folder", replaced);
    }
    engine.Shutdown();
    std::string error;
    if (!ok)
        error = save                         ? "save failed"
                : loaded == Load::Unreadable ? "the backup could not be read"
                                             : "load failed";
    return Print(ok, adopted, error, replaced);
}

const tool::Register reg{"cloud",
                         "save|load --data-dir D [--folder DIR | --webdav URL --user U] [--timeout S]  "
                         "(password: OKEY101_CLOUD_PASSWORD)",
                         Cloud};

}  // namespace
