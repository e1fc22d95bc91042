/*
 * The constructor runs the script with its output on a pipe and blocks until the port line
 * arrives, so Url can be used as soon as the object exists.
 */
#pragma once
// Starts tests/data/http/time_server.py on 127.0.0.1 with a free port and stops it (kill and wait)
// when destroyed. Port() is 0 when the server could not start.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

extern char** environ;

namespace testsupport {

class LoopbackServer {
  public:
    LoopbackServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The script's standard output becomes the pipe's write end.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string script = std::string(OKEY_TEST_DATA) + "/http/time_server.py";
        // With -u Python does not buffer its output; otherwise the port line could stay in the
        // buffer while the script runs on.
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>("-u"),
                        const_cast<char*>(script.c_str()), nullptr};
        const int rc = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // With this copy open, the read below would not see the end of the pipe if the script died
        // early.
        close(fds[1]);
        if (rc != 0) {
            pid_ = -1;
            close(fds[0]);
            return;
        }
        // The first line is the port.
        std::string line;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
        close(fds[0]);
        port_ = line.empty() ? 0 : std::stoi(line);
    }
    ~LoopbackServer() {
        // Also guards kill, which takes -1 as every process it may signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    // A copy would stop the same process twice.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
