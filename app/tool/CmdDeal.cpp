// okey101-tool deal verify --seed S --salt T --commitment H
// Opens a round's deal seal: recomputes the commitment from the shuffle seed S (decimal), the salt T
// (32 hex digits) and each of the deal's possible public options (starting seat, okey for seat 0,
// tiles per seat), compares it with H (64 hex digits) in constant time, and on a match prints the
// deal: the indicator, each seat's tiles and the first tiles of the stock. Exit 0 on a match, 2 on
// a mismatch or bad input (with a message on stderr).
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/tool/ToolCommand.h"
#include "game/rules/Deal.h"
#include "game/rules/DealSeal.h"
#include "game/rules/OkeyRule.h"
#include "game/rules/RoundState.h"

namespace {

namespace rules = okey::rules;
using json = nlohmann::ordered_json;

// How many tiles of the stock the answer lists.
constexpr size_t kStockShown = 10;
// The most tiles per seat a deal of 106 can serve (the indicator and the extra tile aside).
constexpr int kMostTilesPerSeat = (rules::kTilesInRound - 2) / 4;

// A decimal unsigned 64-bit number: digits only, no sign, no overflow.
std::optional<uint64_t> ParseSeed(const std::string& text) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

json Tiles(const std::vector<rules::TileFace>& faces, size_t limit = SIZE_MAX) {
    json out = json::array();
    for (size_t i = 0; i < faces.size() && i < limit; ++i) out.push_back(rules::TileCode(faces[i]));
    return out;
}

int RunVerify(const std::vector<std::string>& args) {
    std::optional<std::string> seedText, saltText, commitmentText;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string>* target = nullptr;
        if (arg == "--seed")
            target = &seedText;
        else if (arg == "--salt")
            target = &saltText;
        else if (arg == "--commitment")
            target = &commitmentText;
        else
            return tool::BadInput("deal verify: unknown argument " + tool::Quoted(arg));
        if (*target) return tool::BadInput("deal verify: " + arg + " given twice");
        if (i + 1 >= args.size()) return tool::BadInput("deal verify: " + arg + " needs a value");
        *target = args[++i];
    }
    if (!seedText || !saltText || !commitmentText)
        return tool::BadInput("deal verify: --seed S --salt T --commitment H are all required");

    const std::optional<uint64_t> seed = ParseSeed(*seedText);
    if (!seed)
        return tool::BadInput("deal verify: the seed is a decimal number below 2^64, not " +
                              tool::Quoted(*seedText));
    const auto salt = rules::ParseHex<16>(*saltText);
    if (!salt)
        return tool::BadInput("deal verify: the salt is 32 hex digits, not " + tool::Quoted(*saltText));
    const auto commitment = rules::ParseHex<32>(*commitmentText);
    if (!commitment)
        return tool::BadInput("deal verify: the commitment is 64 hex digits, not " +
                              tool::Quoted(*commitmentText));

    // Every option a deal can have is tried; each comparison takes the same time, and at most one
    // option set can match (the options are part of the sealed bytes).
    std::optional<rules::DealOptions> found;
    for (int start = 0; start < 4; ++start) {
        for (int okey = 0; okey < 2; ++okey) {
            for (int perSeat = 0; perSeat <= kMostTilesPerSeat; ++perSeat) {
                const rules::DealOptions options{start, okey == 1, perSeat};
                if (rules::SameCommitment(rules::DealCommitment(*seed, options, *salt), *commitment) &&
                    !found)
                    found = options;
            }
        }
    }
    if (!found) {
        std::printf("%s\n", json{{"match", false}}.dump().c_str());
        return tool::BadInput("deal verify: the commitment does not match this seed and salt");
    }

    const rules::DealtRound deal = rules::DealRound(*seed, *found);
    json out;
    out["match"] = true;
    out["commitment"] = rules::ToHex(*commitment);
    out["seed"] = std::to_string(*seed);
    out["salt"] = rules::ToHex(*salt);
    out["startingSeat"] = found->startingSeat;
    out["okeyForSeat0"] = found->okeyForSeat0;
    out["tilesPerSeat"] = found->tilesPerSeat;
    out["indicator"] = rules::TileCode(deal.indicator);
    out["okey"] = rules::TileCode(rules::OkeyRule(deal.indicator).Okey());
    json seats = json::array();
    for (const auto& rack : deal.racks) seats.push_back(Tiles(rack));
    out["seats"] = seats;
    out["stockLeft"] = deal.stock.size();
    out["stockFirst"] = Tiles(deal.stock, kStockShown);
    std::printf("%s\n", out.dump().c_str());
    return 0;
}

int RunDeal(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "verify")
        return tool::BadInput("deal: expected 'verify', got " +
                              (args.empty() ? std::string("nothing") : tool::Quoted(args[0])));
    return RunVerify({args.begin() + 1, args.end()});
}

static tool::Register reg{"deal", "verify --seed S --salt T --commitment H", RunDeal};

}  // namespace
