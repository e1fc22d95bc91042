// okey101-tool: the command-line companion of the game (JSON on stdout).

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/tool/ToolCommand.h"
#include "app/version/BuildInfo.h"
#include "engine/core/Log.h"

namespace tool {

std::vector<CommandInfo>& Commands() {
    static std::vector<CommandInfo> commands;
    return commands;
}

int BadInput(const std::string& message) {
    std::cerr << "okey101-tool: " << message << "\n";
    return 2;
}

std::string Quoted(std::string_view argument) {
    constexpr std::size_t kMax = 40;
    std::size_t cut = std::min(argument.size(), kMax);
    // Never cut inside a UTF-8 sequence.
    while (cut < argument.size() && cut > 0 && (static_cast<unsigned char>(argument[cut]) & 0xC0) == 0x80)
        --cut;
    return "'" + engine::Log::EscapeForLog(argument.substr(0, cut)) + (cut < argument.size() ? "...'" : "'");
}

}  // namespace tool

namespace {
int Usage() {
    std::cerr << "usage: okey101-tool <command> [args...] | --help | --version\ncommands:\n";
    for (const auto& c : tool::Commands()) std::cerr << "  " << c.name << " " << c.usage << "\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    // Only warnings, and on stderr (the engine's log writes there until a file is opened), so
    // stdout stays clean JSON.
    engine::Log::SetLevel("warn");
    if (argc < 2) return Usage();
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        Usage();
        return 0;
    }
    if (name == "--version") {
        std::cout << "okey101-tool " << okey::VersionText() << "\n";
        return 0;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& c : tool::Commands()) {
        if (c.name == name) {
            try {
                return c.run(args);
            } catch (const std::exception& e) {
                return tool::BadInput(e.what());
            }
        }
    }
    std::cerr << "okey101-tool: unknown command " << tool::Quoted(name) << "\n";
    return Usage();
}
