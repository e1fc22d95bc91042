// okey101-tool sort serial|double --indicator CODE TILE...
// Arranges the given rack as the game's automatic arrangement would and prints the sets, the
// leftovers and the value of the sets as JSON.
#include <cstdio>
#include <string>
#include <vector>

#include "app/tool/TileCodes.h"
#include "app/tool/ToolCommand.h"
#include "game/rules/OkeyRule.h"
#include "game/sorter/Sorter.h"

namespace {

using okey::Sorter;

// How a record reads on the rack: "J" for a joker, an okey as its current face with "*", any other
// tile as its code.
std::string Describe(const Sorter::TileData& record, const std::vector<tool::TileCode>& codes) {
    const tool::TileCode& code = codes[static_cast<std::size_t>(record.tag)];
    if (code.IsJoker()) return "J";
    if (record.isOkey) return tool::FormatFace(record.Number, record.Color) + "*";
    return tool::FormatTileCode(code);
}

std::string JsonList(const Sorter::TileList& records, const std::vector<tool::TileCode>& codes) {
    std::string text = "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i > 0) text += ",";
        text.append("\"").append(Describe(*records[i], codes)).append("\"");
    }
    return text + "]";
}

int RunSort(const std::vector<std::string>& args) {
    if (args.empty()) return tool::BadInput("sort: expected serial or double");
    const std::string& mode = args[0];
    if (mode != "serial" && mode != "double")
        return tool::BadInput("sort: unknown arrangement " + tool::Quoted(mode) +
                              " (expected serial or double)");

    std::string indicatorText;
    bool haveIndicator = false;
    std::vector<std::string> tileTexts;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--indicator") {
            if (i + 1 >= args.size()) return tool::BadInput("sort: --indicator needs a tile code");
            if (haveIndicator) return tool::BadInput("sort: --indicator given twice");
            indicatorText = args[++i];
            haveIndicator = true;
        } else if (arg.rfind("--indicator=", 0) == 0) {
            if (haveIndicator) return tool::BadInput("sort: --indicator given twice");
            indicatorText = arg.substr(12);
            haveIndicator = true;
        } else if (arg.rfind("--", 0) == 0) {
            return tool::BadInput("sort: unknown option " + tool::Quoted(arg));
        } else {
            tileTexts.push_back(arg);
        }
    }
    if (!haveIndicator) return tool::BadInput("sort: --indicator CODE is required");

    const auto indicator = tool::ParseTileCode(indicatorText);
    if (!indicator) return tool::BadInput("sort: bad indicator code " + tool::Quoted(indicatorText));
    if (indicator->IsJoker()) return tool::BadInput("sort: the indicator cannot be a joker");

    std::vector<tool::TileCode> codes;
    codes.reserve(tileTexts.size());
    for (const std::string& text : tileTexts) {
        const auto code = tool::ParseTileCode(text);
        if (!code) return tool::BadInput("sort: bad tile code " + tool::Quoted(text));
        codes.push_back(*code);
    }

    const std::string rackCopies = tool::CheckCopyCounts(codes);
    if (!rackCopies.empty()) return tool::BadInput("sort: " + rackCopies);
    // The indicator lies face up on the table, so it is one of the copies of its tile.
    std::vector<tool::TileCode> counted = codes;
    counted.push_back(*indicator);
    const std::string copies = tool::CheckCopyCounts(counted);
    if (!copies.empty()) return tool::BadInput("sort: " + copies + ", counting the indicator");

    // Records as the rack would give them, read by the round's okey rule: a joker reads as the
    // okey and is no okey; a tile equal to the okey is an okey.
    const okey::rules::OkeyRule rule(indicator->Face());
    std::vector<Sorter::TileData> records;
    records.reserve(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const okey::rules::TileFace face = codes[i].Face();
        records.emplace_back(nullptr, rule.ReadNumber(face), rule.ReadColor(face), rule.IsOkey(face),
                             static_cast<int>(i));
    }
    Sorter::TileList list;
    list.reserve(records.size());
    for (auto& record : records) list.push_back(&record);

    const Sorter::SortResult result = mode == "serial" ? Sorter::sortSerial(list) : Sorter::sortDouble(list);

    std::string json = "{\"sets\":[";
    for (std::size_t i = 0; i < result.sets.size(); ++i) {
        if (i > 0) json += ",";
        json += JsonList(result.sets[i], codes);
    }
    json.append("],\"remains\":").append(JsonList(result.remains, codes));
    json.append(",\"value\":").append(std::to_string(result.valueOfSetsWithKnownOkey())).append("}");
    std::printf("%s\n", json.c_str());
    return 0;
}

static tool::Register reg{"sort", "serial|double --indicator CODE TILE...", RunSort};

}  // namespace
