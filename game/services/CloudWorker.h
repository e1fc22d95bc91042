#pragma once
// The only code that talks to a cloud provider: sign-in, sign-out and the one saved game
// "user_cloud". Kept across scene loads; the first instance registers as Instance(), a later
// duplicate destroys its object. The provider is chosen by the player's cloud settings
// (CloudSettings: a sync folder or a WebDAV server).
//
// Every provider operation runs on the helper's worker thread, one at a time and in the order
// asked; its listener is called exactly once, on the main thread, from the frame loop (Update ->
// DeliverResults), because the load's listener replaces the live profile. The signed-in state
// and player id read by the game are the main thread's copy, updated when a result is delivered.
//
// When the helper goes (the window closed, the process ends) the operation under way is cancelled:
// its request is aborted and the helper waits at most kStopWait for it; one that still does not
// stop is left to end with the process, so quitting never waits on a server.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "game/profile/SingletonInScene.h"
#include "game/services/CloudProvider.h"
#include "game/services/CloudSettings.h"

namespace okey {

class CloudWorker : public SingletonInScene<CloudWorker> {
  public:
    static constexpr const char* SAVED_FILE_NAME = "user_cloud";
    using BoolListener = std::function<void(bool)>;
    using LoadListener = std::function<void(bool, std::optional<CloudBytes>)>;
    using SurveyListener = std::function<void(std::optional<CloudSurvey>)>;
    static constexpr std::chrono::milliseconds kStopWait{1500};

    CloudWorker();
    ~CloudWorker() override;

    static CloudWorker* Instance() { return Inst(); }

    void OnDestroy() override;
    void Update() override { DeliverResults(); }

    // Signs the player in if needed; listener(true) at once when already signed in.
    void SignIn(BoolListener listener);
    bool IsAlreadySignIn() const { return signedIn_; }
    void SignOut();
    void SaveGameData(CloudBytes savedData, BoolListener listener);
    // listener(true, bytes) with the saved game's bytes, listener(true, none) when there is no
    // saved game yet, listener(false, none) when it could not be read.
    void LoadGameData(LoadListener listener);
    // What the cloud holds for the saved game (whether it exists, its time, its kept copies),
    // none when it cannot be told; changes nothing there.
    void SurveyGameData(SurveyListener listener);
    // Cancels the operation under way and every queued one; their listeners are not called. For
    // the end of a program (the tool's time limit): the helper takes no further operation.
    void CancelAll();
    // The signed-in player's id, or none.
    const std::optional<std::string>& PlayerId() const { return playerId_; }
    // A backup was loaded in this run whose time the provider could not tell (then the settings'
    // last backup time may be unknown although a backup exists). A load whose time is known
    // records that time as the last backup's.
    bool LoadedBackupOfUnknownTime() const { return loadedBackupOfUnknownTime_; }

    // Chooses the provider from the settings (and, for WebDAV, the password: the one given, else
    // the secret store's). Signs out of the previous provider. The settings are saved to the data
    // folder when `persist` is set. A password given here reaches the secret store only after a
    // successful sign-in.
    void Configure(const CloudSettings& settings, std::optional<std::string> password = {},
                   bool persist = true);
    // Uses a provider made elsewhere (tests, the companion tool). Signs out of the previous one.
    void UseProvider(std::shared_ptr<CloudProvider> provider);
    const CloudSettings& Settings() const { return settings_; }
    // The player's settings as last saved; a successful save to the cloud records its time here.
    CloudSettings& MutableSettings() { return settings_; }
    bool PersistSettings() const;
    // Records in the stored settings whether the player signed out (no quiet sign-in at the next
    // start) or signed in again.
    void RememberSignedOut(bool signedOut);

    // Calls the listeners of finished operations (main thread).
    void DeliverResults();
    // No operation is queued, running or waiting for delivery.
    bool Idle() const;
    // For programs without a frame loop: delivers results until idle or until the timeout.
    bool RunUntilIdle(std::chrono::milliseconds timeout);

  protected:
    // SDK configuration: the provider of the stored settings, and a quiet sign-in when the player
    // has chosen one before (in the background; the panel follows when it completes).
    void InitOnCreate() override;
    bool KeepAcrossSceneLoads() const override { return true; }

  private:
    using Continuation = std::function<void()>;
    using Job = std::function<Continuation()>;
    // What the worker thread shares with the helper; it outlives the helper when the worker is
    // left to end with the process.
    struct Worker {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable finished;
        std::deque<Job> jobs;
        std::deque<Continuation> results;
        bool stopping = false;
        bool exited = false;
        std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    };
    void Post(Job job);
    static void WorkerLoop(const std::shared_ptr<Worker>& worker);
    void NoteLoadedBackup(std::optional<std::int64_t> madeUnix);

    std::shared_ptr<CloudProvider> provider_;
    CloudSettings settings_;
    std::optional<std::string> pendingPassword_;
    bool signedIn_ = false;
    bool loadedBackupOfUnknownTime_ = false;
    std::optional<std::string> playerId_;
    int outstanding_ = 0;  // posted and not yet delivered (main thread)

    std::shared_ptr<Worker> worker_ = std::make_shared<Worker>();
    std::thread thread_;
};

}  // namespace okey
