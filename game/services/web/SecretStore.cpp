// The browser has no desktop secret store: the cloud password is held in memory for this page.
#include "game/services/SecretStore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace okey {
namespace {

// Overwrites the characters before clearing, since clear() only sets the length to zero and leaves
// the old bytes in the buffer.
void Wipe(std::string& s) {
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
}

}  // namespace

SecretStore& SecretStore::Get() {
    static SecretStore store;
    return store;
}

bool SecretStore::DesktopStoreAvailable() {
    if (!available_) {
        available_ = false;
        engine::Log::Info("no desktop secret store in the browser; the cloud password is kept in memory");
    }
    return false;
}

// Keeps one entry only, so storing for a second server or user drops the first. The result is
// false even though Lookup will now find the password.
bool SecretStore::Store(const std::string& server, const std::string& user, const std::string& password) {
    if (memory_) Wipe(memory_->password);
    memory_ = Entry{user + "@" + server, password};
    // Called for its log line; the result is not used.
    DesktopStoreAvailable();
    return false;
}

std::optional<std::string> SecretStore::Lookup(const std::string& server, const std::string& user) {
    if (memory_ && memory_->key == user + "@" + server) return memory_->password;
    return std::nullopt;
}

void SecretStore::Forget(const std::string& server, const std::string& user) {
    // A different server or user leaves the held entry untouched.
    if (memory_ && memory_->key == user + "@" + server) {
        // Must come before reset(), after which the characters can no longer be reached.
        Wipe(memory_->password);
        memory_.reset();
    }
}

}  // namespace okey
