// okey101-tool validset --indicator CODE TILE...
// Judges the tiles, in the order given, as one stretch of a rack, the way the game detects sets:
// prints {"valid":true,"type":"<kind>","score":N} or {"valid":false}.
#include <cstdio>
#include <string>
#include <vector>

#include "app/tool/TileCodes.h"
#include "app/tool/ToolCommand.h"
#include "game/rules/OkeyRule.h"
#include "game/rules/SetRules.h"

namespace {

namespace rules = okey::rules;

// Every refusal returns through BadInput before anything reaches stdout, so a caller gets either
// one JSON line or an error message. A stretch that breaks the rules is still an answer: it prints
// {"valid":false} and returns 0.
int RunValidSet(const std::vector<std::string>& args) {
    std::string indicatorText;
    bool haveIndicator = false;
    std::vector<std::string> tileTexts;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Both spellings share this branch so that the duplicate check also catches a mix, such as
        // "--indicator R5 --indicator=K3".
        if (arg == "--indicator" || arg.rfind("--indicator=", 0) == 0) {
            if (haveIndicator) return tool::BadInput("validset: --indicator given twice");
            if (arg == "--indicator") {
                if (i + 1 >= args.size()) return tool::BadInput("validset: --indicator needs a tile code");
                indicatorText = args[++i];
            } else {
                // 12 is the length of "--indicator=", so "--indicator=R5" leaves "R5". An empty
                // value still counts as given and is refused later by ParseTileCode.
                indicatorText = arg.substr(12);
            }
            haveIndicator = true;
        } else if (arg.rfind("--", 0) == 0) {
            return tool::BadInput("validset: unknown option " + tool::Quoted(arg));
        } else {
            tileTexts.push_back(arg);
        }
    }
    if (!haveIndicator) return tool::BadInput("validset: --indicator CODE is required");
    const auto indicator = tool::ParseTileCode(indicatorText);
    if (!indicator) return tool::BadInput("validset: bad indicator code " + tool::Quoted(indicatorText));
    if (indicator->IsJoker()) return tool::BadInput("validset: the indicator cannot be a joker");
    if (tileTexts.empty()) return tool::BadInput("validset: expected the tiles of the stretch");

    std::vector<tool::TileCode> codes;
    for (const std::string& text : tileTexts) {
        const auto code = tool::ParseTileCode(text);
        if (!code) return tool::BadInput("validset: bad tile code " + tool::Quoted(text));
        codes.push_back(*code);
    }
    // The tiles and the face-up indicator all come from one set of 106.
    std::vector<tool::TileCode> counted = codes;
    // With indicator R5, the tiles R5 R5 make three copies and are refused, though the two alone
    // would pass.
    counted.push_back(*indicator);
    const std::string copies = tool::CheckCopyCounts(counted);
    if (!copies.empty()) return tool::BadInput("validset: " + copies + ", counting the indicator");

    // The rules alone judge the stretch: no scene, no game manager.
    const rules::OkeyRule rule(indicator->Face());
    std::vector<rules::SetTile> stretch;
    // The typed order is kept, because the stretch is judged by position. ReadForSet gives each
    // face its reading under this round's okey rule.
    for (const tool::TileCode& code : codes) stretch.push_back(rules::ReadForSet(rule, code.Face()));

    // The starting value carries no verdict; type is read only when ValidSet returns true.
    rules::SetType type = rules::SetType::SequentialAscending;
    const bool valid = rules::ValidSet(stretch, 0, static_cast<int>(stretch.size()), type, false);
    std::string json = "{\"valid\":false}";
    if (valid)
        json = std::string("{\"valid\":true,\"type\":\"") + rules::SetTypeName(type) +
               "\",\"score\":" + std::to_string(rules::SetScore(stretch, type)) + "}";
    std::printf("%s\n", json.c_str());
    return 0;
}

// Constructing this object at program start adds the command to Commands(), which is how
// RunValidSet becomes reachable.
static tool::Register reg{"validset", "--indicator CODE TILE...", RunValidSet};

}  // namespace
