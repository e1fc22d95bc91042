/*
 * Keeps one cloud password in memory and, where a Secret Service can be reached, also in the
 * desktop's store through libsecret. Storing fills the memory entry first, and a lookup tries that
 * entry before it asks the desktop, so a password stays usable for this run even if the desktop
 * refuses it. Store, Lookup and Forget share one availability check, whose result is remembered.
 * The libsecret calls are the synchronous kind and block the calling thread until the service
 * answers.
 */
#include "game/services/SecretStore.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace okey {
namespace {

const SecretSchema* Schema() {
    // Static because libsecret receives a pointer to it. The entry with the null name ends the
    // attribute list. Passwords are found again by schema name and attributes, so renaming any of
    // these would leave stored ones unreachable.
    static const SecretSchema schema = {"org.okey101.CloudBackup",
                                        SECRET_SCHEMA_NONE,
                                        {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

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
    // Tested before the remembered result, so switching the desktop store off takes effect even
    // after a successful check.
    if (!desktopEnabled_) return false;
    if (!available_) {
        // Without a session bus libsecret would try to start one; there is no store to reach then.
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        bool ok = false;
        if (bus && *bus) {
            GError* error = nullptr;
            SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
            ok = service != nullptr && error == nullptr;
            if (error) {
                engine::Log::Info("no desktop secret store: {}", error->message);
                g_error_free(error);
            }
            if (service) g_object_unref(service);
        }
        // A failure is remembered as well: a service that starts later is not noticed by this
        // object.
        available_ = ok;
        if (!ok)
            engine::Log::Info("no desktop secret store; the cloud password is kept in memory for this run");
    }
    return *available_;
}

bool SecretStore::Store(const std::string& server, const std::string& user, const std::string& password) {
    if (memory_) Wipe(memory_->password);
    memory_ = Entry{user + "@" + server, password};
    if (!DesktopStoreAvailable()) return false;
    GError* error = nullptr;
    // The attribute pairs must use the names from the schema, and the final nullptr ends the
    // variable argument list.
    const gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT,
                                                   "Okey 101 cloud backup", password.c_str(), nullptr, &error,
                                                   "server", server.c_str(), "user", user.c_str(), nullptr);
    if (error) {
        engine::Log::Warn("the desktop secret store refused the cloud password: {}", error->message);
        g_error_free(error);
        return false;
    }
    return ok;
}

std::optional<std::string> SecretStore::Lookup(const std::string& server, const std::string& user) {
    // One entry is held, so storing for a second account replaces the first here; the first can
    // then come from the desktop store alone.
    if (memory_ && memory_->key == user + "@" + server) return memory_->password;
    if (!DesktopStoreAvailable()) return std::nullopt;
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "server", server.c_str(), "user",
                                               user.c_str(), nullptr);
    if (error) {
        engine::Log::Warn("the desktop secret store could not be read: {}", error->message);
        g_error_free(error);
    }
    // Null without an error means that no password matches; both cases give the caller an empty
    // result.
    if (!found) return std::nullopt;
    std::string password = found;
    // The string above is a copy, and libsecret's own buffer has to be released with its matching
    // function.
    secret_password_free(found);
    return password;
}

void SecretStore::Forget(const std::string& server, const std::string& user) {
    if (memory_ && memory_->key == user + "@" + server) {
        Wipe(memory_->password);
        memory_.reset();
    }
    if (!DesktopStoreAvailable()) return;
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "server", server.c_str(), "user", user.c_str(),
                               nullptr);
    if (error) g_error_free(error);
}

}  // namespace okey
