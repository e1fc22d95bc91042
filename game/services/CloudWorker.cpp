/*
 * Runs the storage operations one after another on a worker thread and brings their outcomes back
 * to the main thread. Post queues a job, WorkerLoop runs it and queues the continuation it
 * returns, and DeliverResults calls that continuation, where the members are updated and the
 * listener is told. The queues and stop flags live in a shared Worker under its mutex; the sign-in
 * state and settings are left to the main thread, so a job must not touch them. Jobs hold their
 * provider by shared_ptr, so one that is replaced lives until its last job ends.
 */
#include "game/services/CloudWorker.h"

#include <algorithm>

#include "engine/core/FrameDemand.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/platform/Platform.h"
#include "game/profile/ProfileOwner.h"
#include "game/services/SecretStore.h"
#include "game/services/SyncFolderProvider.h"
#include "game/services/WebDavProvider.h"

namespace okey {
namespace {

void Wipe(std::optional<std::string>& s) {
    if (s) std::fill(s->begin(), s->end(), '\0');
    s.reset();
}

}  // namespace

CloudWorker::CloudWorker() = default;

// Waits for the worker for kStopWait at most, so a stuck request cannot hold up the exit.
// Detaching is possible because the thread owns a share of the Worker, and jobs only pass `this`
// on to continuations, which are not delivered once stopping is set.
CloudWorker::~CloudWorker() {
    CancelAll();
    if (thread_.joinable()) {
        std::unique_lock lock(worker_->mutex);
        // The exited flag covers a worker that finished before this wait began, whose notification
        // would otherwise be missed.
        const bool stopped = worker_->finished.wait_for(lock, kStopWait, [this] { return worker_->exited; });
        lock.unlock();
        if (stopped) {
            thread_.join();
        } else {
            engine::Log::Warn("a cloud operation did not stop in time; it is left to end with the process");
            thread_.detach();
        }
    }
    Wipe(pendingPassword_);
}

// Drops the waiting jobs, whose listeners are then not called, and tells the one under way to give
// up through the flag shared with the provider. Setting stopping under the mutex means the worker
// cannot miss it between testing its condition and going to sleep.
void CloudWorker::CancelAll() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
        worker_->jobs.clear();
        worker_->cancel->store(true);
    }
    worker_->wake.notify_all();
}

void CloudWorker::InitOnCreate() {
    // Looks the instance up at every call instead of capturing `this`, so the source gives none
    // when there is no worker.
    ProfileOwner::SetSignedInPlayerIdSource(
        []() -> std::optional<std::string> { return Instance() ? Instance()->PlayerId() : std::nullopt; });
    // Must come before SignIn, which captures the provider that Configure creates. Nothing is
    // persisted, as these settings were just read from the file.
    Configure(CloudSettings::Load(engine::Platform::PersistentDataPath()), std::nullopt, /*persist=*/false);
    // A player who signed in before is signed in again quietly, as a phone's game services do.
    // A server without a known password would only refuse.
    const bool configured = settings_.provider == CloudSettings::Provider::WebDav
                                ? !settings_.webdavUrl.empty() && !settings_.webdavUser.empty() &&
                                      SecretStore::Get().Lookup(settings_.webdavUrl, settings_.webdavUser)
                                : !settings_.folder.empty();
    if (configured && !settings_.signedOut) SignIn({});
}

void CloudWorker::OnDestroy() {
    // Only the live instance withdraws the source; a duplicate being destroyed must leave it in
    // place.
    if (Instance() == this) ProfileOwner::SetSignedInPlayerIdSource({});
    SingletonInScene::OnDestroy();
}

// Replaces the provider and leaves the worker signed out, so a SignIn has to follow. A password
// given here is held in pendingPassword_ and reaches SecretStore only once a sign-in has
// succeeded; without one, the stored password is used if there is one.
void CloudWorker::Configure(const CloudSettings& settings, std::optional<std::string> password,
                            bool persist) {
    settings_ = settings;
    if (persist) PersistSettings();
    Wipe(pendingPassword_);
    if (settings.provider == CloudSettings::Provider::WebDav) {
        WebDavProvider::Options options;
        options.folderUrl = settings.webdavUrl;
        options.user = settings.webdavUser;
        options.caFile = settings.webdavCaFile;
        if (password) {
            options.password = *password;
            pendingPassword_ = std::move(password);
        } else if (auto stored = SecretStore::Get().Lookup(settings.webdavUrl, settings.webdavUser)) {
            options.password = std::move(*stored);
        }
        UseProvider(std::make_shared<WebDavProvider>(std::move(options)));
    } else {
        UseProvider(std::make_shared<SyncFolderProvider>(settings.folder));
    }
}

// The old provider's sign-out is queued behind the jobs already posted to it, so those run first.
// Changing provider_ also makes a sign-in still under way for the old one count as outdated when
// its result arrives.
void CloudWorker::UseProvider(std::shared_ptr<CloudProvider> provider) {
    if (provider_ && signedIn_) {
        Post([old = provider_]() -> Continuation {
            old->SignOut();
            return {};
        });
    }
    provider_ = std::move(provider);
    if (provider_) provider_->SetCancelFlag(worker_->cancel);
    signedIn_ = false;
    playerId_.reset();
}

bool CloudWorker::PersistSettings() const {
    return settings_.Save(engine::Platform::PersistentDataPath());
}

void CloudWorker::Post(Job job) {
    if constexpr (!engine::kThreadsAvailable) {
        // One thread: the job runs now; its continuation is delivered with the others.
        ++outstanding_;
        Continuation then;
        try {
            then = job();
        } catch (const std::exception& e) {
            engine::Log::Error("cloud operation failed: {}", e.what());
        }
        std::lock_guard lock(worker_->mutex);
        worker_->results.push_back(std::move(then));
        return;
    }
    {
        std::lock_guard lock(worker_->mutex);
        if (worker_->stopping) return;  // cancelled: nothing more is taken
        worker_->jobs.push_back(std::move(job));
        // The thread starts with the first job and captures the shared Worker, not `this`, so it
        // can outlive this object.
        if (!thread_.joinable()) thread_ = std::thread([w = worker_] { WorkerLoop(w); });
    }
    // Raising the count after the unlock is harmless even if the job has already finished: only
    // DeliverResults lowers it, on the main thread like this call.
    ++outstanding_;
    worker_->wake.notify_one();
}

void CloudWorker::WorkerLoop(const std::shared_ptr<Worker>& w) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(w->mutex);
            // The condition is tested before sleeping, so a job posted while the previous one ran
            // is found without a new notification.
            w->wake.wait(lock, [&] { return w->stopping || !w->jobs.empty(); });
            if (w->stopping) break;
            job = std::move(w->jobs.front());
            w->jobs.pop_front();
        }
        // Runs without the lock, so a slow request does not block Post or DeliverResults.
        Continuation then;
        try {
            then = job();
        } catch (const std::exception& e) {
            engine::Log::Error("cloud operation failed: {}", e.what());
        }
        {
            std::lock_guard lock(w->mutex);
            // Pushed even when a job threw and `then` is empty, because DeliverResults lowers the
            // outstanding count once per entry.
            w->results.push_back(std::move(then));
        }
        engine::FrameDemand::Wake();  // Update hands the result over on the main thread
    }
    std::lock_guard lock(w->mutex);
    w->exited = true;
    w->finished.notify_all();
}

void CloudWorker::DeliverResults() {
    std::deque<Continuation> ready;
    {
        std::lock_guard lock(worker_->mutex);
        if (worker_->stopping) return;
        // Taken out under the lock but called after it is released: a listener may start another
        // operation, and Post locks the same mutex. Results that arrive meanwhile wait for the
        // next call.
        ready.swap(worker_->results);
    }
    for (Continuation& then : ready) {
        // Lowered before the call, so a listener that asks Idle() no longer finds its own
        // operation counted.
        --outstanding_;
        if (then) then();
    }
}

// A job counts as outstanding until its continuation is delivered, not merely until it has run.
bool CloudWorker::Idle() const {
    return outstanding_ == 0;
}

// Delivers results itself, so it also waits for operations that listeners start in turn. The
// deadline is tested after a delivery, so even a zero timeout hands over what is ready.
bool CloudWorker::RunUntilIdle(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!Idle()) {
        DeliverResults();
        if (Idle()) break;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Calls the listener at once when already signed in, otherwise from DeliverResults.
void CloudWorker::SignIn(BoolListener listener) {
    if (signedIn_) {
        if (listener) listener(true);
        return;
    }
    auto provider = provider_;
    Post([this, provider, listener = std::move(listener)]() -> Continuation {
        const bool ok = provider && provider->Authenticate();
        std::optional<std::string> id = ok ? provider->PlayerId() : std::nullopt;
        return [this, provider, ok, id = std::move(id), listener] {
            // If Configure swapped provider A for B while A was signing in, A's result must not
            // mark B as signed in: the state stays as it is and the listener gets false.
            if (provider == provider_) {
                signedIn_ = ok;
                playerId_ = ok ? id : std::nullopt;
                if (ok) RememberSignedOut(false);
                if (ok && pendingPassword_ && settings_.provider == CloudSettings::Provider::WebDav)
                    SecretStore::Get().Store(settings_.webdavUrl, settings_.webdavUser, *pendingPassword_);
                // Wiped after a refusal too, so a rejected password cannot be stored by a later
                // sign-in.
                Wipe(pendingPassword_);
            }
            if (listener) listener(ok && provider == provider_);
        };
    });
}

// The local state changes at once, while the provider's own sign-out waits its turn behind
// operations already posted.
void CloudWorker::SignOut() {
    if (provider_) {
        Post([provider = provider_]() -> Continuation {
            provider->SignOut();
            return {};
        });
    }
    // Signing out forgets the app password, so the next sign-in asks for it.
    if (settings_.provider == CloudSettings::Provider::WebDav)
        SecretStore::Get().Forget(settings_.webdavUrl, settings_.webdavUser);
    signedIn_ = false;
    playerId_.reset();
    RememberSignedOut(true);
    engine::Log::Info("SignOut");
}

void CloudWorker::RememberSignedOut(bool signedOut) {
    // The quiet sign-in at start finds the flag already false and so writes no file.
    if (settings_.signedOut == signedOut) return;
    settings_.signedOut = signedOut;
    // Only this choice is written: a provider given for this run (the companion tool) does not
    // replace the player's stored one.
    const std::string folder = engine::Platform::PersistentDataPath();
    CloudSettings stored = CloudSettings::Load(folder);
    stored.signedOut = signedOut;
    stored.Save(folder);
}

void CloudWorker::SaveGameData(CloudBytes savedData, BoolListener listener) {
    if (!signedIn_) {
        if (listener) listener(false);
        engine::Log::Info("/////----- Couldn't SAVE game data from cloud because not signed in -----/////");
        return;
    }
    Post([this, provider = provider_, data = std::move(savedData),
          listener = std::move(listener)]() -> Continuation {
        engine::Log::Info("Save 1");
        engine::Log::Info("Save 2");
        // Opening comes first because it settles conflicting versions and yields the version tag
        // that Commit checks.
        auto game = provider->Open(SAVED_FILE_NAME);
        if (!game) {
            engine::Log::Info("Error OPEN game data onSaveGameData!");
            return [listener] {
                if (listener) listener(false);
            };
        }
        engine::Log::Info("Save 3");
        engine::Log::Info("Save 4");
        const bool ok = provider->Commit(*game, data);
        engine::Log::Info("Save 5");
        if (!ok) engine::Log::Info("Error WRITE game data onSaveGameData!");
        return [this, ok, listener] {
            if (ok) {
                // Only the time is recorded in the stored settings: a provider given for this run
                // (the companion tool) does not replace the player's choice.
                const std::string folder = engine::Platform::PersistentDataPath();
                CloudSettings stored = CloudSettings::Load(folder);
                settings_.lastBackupUnix = stored.lastBackupUnix = CloudClock::NowUnix();
                stored.Save(folder);
            }
            if (listener) listener(ok);
        };
    });
}

// The listener gets true with bytes for a saved game, true with none when no saved game exists,
// and false with none when opening or reading failed.
void CloudWorker::LoadGameData(LoadListener listener) {
    if (!signedIn_) {
        if (listener) listener(false, std::nullopt);
        engine::Log::Info("Couldn't LOAD game data from cloud because not signed in");
        return;
    }
    Post([this, provider = provider_, listener = std::move(listener)]() -> Continuation {
        auto game = provider->Open(SAVED_FILE_NAME);
        if (!game) {
            engine::Log::Info("Error OPEN game data onLoadGameData!");
            return [listener] {
                if (listener) listener(false, std::nullopt);
            };
        }
        auto bytes = provider->Read(*game);
        if (!bytes) engine::Log::Info("Error READ game data onLoadGameData!");
        // Only a backup that reads as a profile counts as one loaded (its time is recorded).
        const bool backupFound = game->bytes.has_value() && bytes && GamesPlayedOf(*bytes) >= 0;
        // No saved game at all: a successful read of nothing.
        if (!game->bytes && bytes) bytes.reset();
        const bool ok = bytes.has_value() || !game->bytes;
        // Mutable so that the bytes can be moved on to the listener rather than copied.
        return [this, provider, listener, bytes = std::move(bytes), backupFound, ok,
                made = game->modifiedUnix]() mutable {
            if (ok && backupFound && provider == provider_) NoteLoadedBackup(made);
            if (listener) listener(ok, std::move(bytes));
        };
    });
}

// None reaches the listener alike when not signed in, when the survey failed and when the provider
// cannot tell.
void CloudWorker::SurveyGameData(SurveyListener listener) {
    if (!signedIn_) {
        if (listener) listener(std::nullopt);
        return;
    }
    Post([provider = provider_, listener = std::move(listener)]() -> Continuation {
        auto survey = provider->Survey(SAVED_FILE_NAME);
        return [listener, survey = std::move(survey)]() mutable {
            if (listener) listener(std::move(survey));
        };
    });
}

// May move the recorded time back: loading a backup older than the last recorded one stores the
// older time. With no time known, the recorded one stays and only the flag is set.
void CloudWorker::NoteLoadedBackup(std::optional<std::int64_t> madeUnix) {
    if (!madeUnix) {
        loadedBackupOfUnknownTime_ = true;
        return;
    }
    // The backup just loaded is the one in the cloud: its time is the last backup's, as a save's is.
    const std::string folder = engine::Platform::PersistentDataPath();
    CloudSettings stored = CloudSettings::Load(folder);
    settings_.lastBackupUnix = stored.lastBackupUnix = *madeUnix;
    stored.Save(folder);
}

}  // namespace okey
