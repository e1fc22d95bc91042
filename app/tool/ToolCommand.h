#pragma once
// Subcommands of okey101-tool register themselves here. Each command gets its arguments (without
// the program and subcommand names), writes JSON to stdout and returns the exit code: 0 on success,
// 2 on bad input (with a message on stderr), 1 when a check it runs fails.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct CommandInfo {
    std::string name;
    std::string usage;
    CommandFn run;
};

std::vector<CommandInfo>& Commands();

// A file-scope `static tool::Register reg{"name", "usage", Fn};` adds a command.
struct Register {
    Register(std::string name, std::string usage, CommandFn run) {
        Commands().push_back({std::move(name), std::move(usage), std::move(run)});
    }
};

// Prints "okey101-tool: <message>" to stderr and returns 2.
int BadInput(const std::string& message);

// A user's argument for an error message: in single quotes, at most its first 40 bytes (then
// "..."), control bytes and broken UTF-8 escaped. A megabyte argument stays a short line.
std::string Quoted(std::string_view argument);

}  // namespace tool
