// okey101-tool analytics summary --data-dir D
// Sums up the local event log of a data folder: games per room and type, wins, finish types and
// gold earned and spent, as JSON.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/tool/ToolCommand.h"
#include "game/services/AnalyticsSummary.h"

namespace {

int RunAnalytics(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "summary")
        return tool::BadInput("analytics: expected 'summary --data-dir D'");
    std::string dir;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--data-dir" && i + 1 < args.size())
            dir = args[++i];
        else if (args[i].rfind("--data-dir=", 0) == 0)
            dir = args[i].substr(11);
        else
            return tool::BadInput("analytics summary: unknown argument " + args[i]);
    }
    if (dir.empty()) return tool::BadInput("analytics summary: --data-dir D is required");
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return tool::BadInput("analytics summary: no folder " + dir);
    std::cout << okey::SummarizeAnalytics(dir).dump() << "\n";
    return 0;
}

static tool::Register reg{"analytics", "summary --data-dir D", RunAnalytics};

}  // namespace
