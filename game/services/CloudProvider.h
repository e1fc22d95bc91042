#pragma once
// What the cloud backup needs from a storage service: the operations a phone's game-services SDK
// offers for one saved game. CloudWorker is the only caller; it runs every operation except
// construction on its worker thread, one at a time, so a provider needs no locking of its own.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace okey {

using CloudBytes = std::vector<std::uint8_t>;

// An opened saved game: the bytes it held when it was opened (none for a saved game that does
// not exist yet), the provider's version tag, which a commit checks, and when the saved game was
// last written (seconds since 1970, UTC) if the provider can tell.
struct CloudSavedGame {
    std::string name;
    std::optional<CloudBytes> bytes;
    std::string version;
    std::optional<std::int64_t> modifiedUnix;
};

// A copy kept beside the saved game (<name>.kept-<n>): a version that lost a conflict or that a
// save would otherwise have replaced.
struct CloudKeptCopy {
    std::string name;
    CloudBytes bytes;
    std::optional<std::int64_t> modifiedUnix;
};

// What the cloud holds for one saved game, without changing anything there.
struct CloudSurvey {
    bool exists = false;
    std::optional<std::int64_t> modifiedUnix;
    std::vector<CloudKeptCopy> kept;
};

class CloudProvider {
  public:
    // At most this many kept copies are read by a survey (the newest ones).
    static constexpr int kMaxKeptRead = 20;

    virtual ~CloudProvider() = default;

    // Short name for the log ("folder", "webdav").
    virtual std::string Kind() const = 0;
    // Checks the account (folder writable, server credentials accepted); true when signed in.
    virtual bool Authenticate() = 0;
    virtual bool IsAuthenticated() const = 0;
    // The signed-in player's stable id; none when not signed in.
    virtual std::optional<std::string> PlayerId() const = 0;
    virtual void SignOut() = 0;
    // Opens a saved game by name, resolving conflicting versions first (the one with the most
    // games played stays, the others are kept beside it under new names). None on failure.
    virtual std::optional<CloudSavedGame> Open(const std::string& name) = 0;
    // Replaces the saved game's content; false on failure.
    virtual bool Commit(CloudSavedGame& game, std::span<const std::uint8_t> bytes) = 0;
    // The saved game's bytes (empty for one that does not exist yet); none on failure.
    virtual std::optional<CloudBytes> Read(const CloudSavedGame& game) = 0;
    // Whether the saved game exists and when it was written, and its kept copies; none on failure.
    // A provider that cannot tell gives none.
    virtual std::optional<CloudSurvey> Survey(const std::string&) { return std::nullopt; }

    // Once the flag is set, the operation under way gives up as soon as it can: a request in
    // flight is aborted and no further one is sent. Set by CloudWorker when it stops.
    void SetCancelFlag(std::shared_ptr<const std::atomic<bool>> flag) { cancel_ = std::move(flag); }
    bool Cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

  private:
    std::shared_ptr<const std::atomic<bool>> cancel_;
};

// The games played of a stored profile, the measure by which conflicting versions are ranked;
// -1 for bytes that do not read as a profile (so any readable version wins over them).
int GamesPlayedOf(std::span<const std::uint8_t> bytes);

// The number n of a kept copy's name <name>.kept-<n>, or none for any other name.
std::optional<int> KeptNumber(const std::string& fileName, const std::string& name);

}  // namespace okey
