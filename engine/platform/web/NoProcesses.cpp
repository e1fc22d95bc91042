// A page cannot start programs: the C library of the web build has no posix_spawnp (its posix_spawn
// is a stub that fails), so it is given here as the call that always fails (ENOSYS). The callers (desktop
// notifications, opening a folder) already treat a program that cannot be started as a feature not available.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
