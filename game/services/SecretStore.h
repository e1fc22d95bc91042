#pragma once
// Where the WebDAV app password is kept. With a Secret Service on the desktop's session bus
// (GNOME Keyring, KWallet, KeePassXC) it goes there through libsecret, so it survives restarts
// and is stored encrypted by the desktop; without one it is held in this process's memory only,
// and the player is asked again at the next start. The password is never written to a file of
// ours and never logged.
#include <optional>
#include <string>

namespace okey {

class SecretStore {
  public:
    // The process-wide store.
    static SecretStore& Get();

    // Keeps the password of user@server; true when it reached the desktop's store (false: kept in
    // memory only).
    bool Store(const std::string& server, const std::string& user, const std::string& password);
    std::optional<std::string> Lookup(const std::string& server, const std::string& user);
    void Forget(const std::string& server, const std::string& user);

    // Whether a Secret Service answered (checked once). Tests turn it off to use memory only.
    bool DesktopStoreAvailable();
    void SetDesktopStoreEnabled(bool enabled) { desktopEnabled_ = enabled; }

  private:
    bool desktopEnabled_ = true;
    std::optional<bool> available_;
    // user@server -> password, for this run.
    struct Entry {
        std::string key, password;
    };
    std::optional<Entry> memory_;
};

}  // namespace okey
