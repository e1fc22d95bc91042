/*
 * Converts a PlayerSaveData to a JSON object and back. Both directions walk the ProfileFields
 * table and let std::visit pick a handler by the type of the member pointer, so a new field of a
 * known type needs no change here. Writing turns special cases into null, names or strings, and
 * reading accepts those same forms. Reading first refuses unknown keys, then overwrites a default
 * profile field by field; a mismatch raises ProfileError and no profile is returned.
 */
#include "game/profile/ProfileJson.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/NumberText.h"
#include "game/profile/ProfileError.h"
#include "game/profile/ProfileFields.h"

namespace okey {
namespace {

using json = nlohmann::ordered_json;
using Vec3Record = ProfileField::Vec3Record;

// Merges several lambdas into one callable for std::visit. The visit must compile for every
// alternative of ProfileField::Pointer, so adding a field type there breaks the build until both
// ToJson and FromJson handle it.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// A key of the document for a message: at most its first 40 bytes.
std::string ShortKey(const std::string& key) {
    constexpr std::size_t kMax = 40;
    if (key.size() <= kMax) return key;
    // The cut must not split a UTF-8 character. If a two-byte character occupies bytes 39 and 40,
    // key[40] is a continuation byte, so the cut moves back to 39 and the whole character is
    // dropped.
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(key[cut]) & 0xC0) == 0x80) --cut;
    return key.substr(0, cut) + "...";
}

[[noreturn]] void Bad(const std::string& key, const char* expected) {
    throw ProfileError(fmt::format("profile JSON: '{}' must be {}", key, expected));
}

// A float as the JSON number whose text is the float's shortest round-trip form.
json FloatToJson(float f) {
    // JSON numbers cannot express these values, so they travel as strings, which FloatFromJson
    // recognizes by exactly the same spelling.
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Widening 6.26f directly would print as about 6.2600002; going through the float's shortest
    // text gives the double 6.26, which prints as 6.26. The plain widening is only the fallback
    // when that text does not parse.
    return engine::ParseDouble(engine::ShortestFloatText(f)).value_or(static_cast<double>(f));
}

float FloatFromJson(const json& v, const std::string& key) {
    // Only the three special names are accepted as strings; a quoted "6.26" is refused.
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
        Bad(key, "a number");
    }
    if (!v.is_number()) Bad(key, "a number");
    // Parse the number's text as a float directly, so "6.26" is the float nearest 6.26.
    const std::string text = v.dump();
    const std::optional<float> f = engine::ParseFloat(text);
    if (!f) Bad(key, "a number in float range");
    return *f;
}

template <typename Int>
Int IntFromJson(const json& v, const std::string& key) {
    // Non-negative numbers from parsed text are unsigned, and is_number_integer is true for them
    // as well, so this branch must come first: a value above the int64 maximum would otherwise
    // wrap to a negative one.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) Bad(key, "an integer in range");
        return static_cast<Int>(u);
    }
    if (v.is_number_integer()) {
        const auto s = v.get<std::int64_t>();
        if (s < std::numeric_limits<Int>::min() || s > std::numeric_limits<Int>::max())
            Bad(key, "an integer in range");
        return static_cast<Int>(s);
    }
    Bad(key, "an integer");
}

// FromJson compares against these same spellings, so the two must change together.
const char* KindName(DateTime::DateTimeKind k) {
    switch (k) {
        case DateTime::DateTimeKind::Utc:
            return "Utc";
        case DateTime::DateTimeKind::Local:
            return "Local";
        default:
            return "Unspecified";
    }
}

}  // namespace

json ProfileJson::ToJson(const PlayerSaveData& p) {
    json doc = json::object();
    for (const ProfileField& f : ProfileFields()) {
        // Inserting the key here makes the output follow the table's order, as ordered_json keeps
        // insertion order. The next insertion may move the stored values, so the reference is used
        // only within this pass.
        json& out = doc[f.name];
        std::visit(Overloaded{
                       [&](int PlayerSaveData::*field) { out = p.*field; },
                       [&](std::int64_t PlayerSaveData::*field) { out = p.*field; },
                       [&](bool PlayerSaveData::*field) { out = p.*field; },
                       [&](std::optional<std::string> PlayerSaveData::*field) {
                           out = p.*field ? json(*(p.*field)) : json(nullptr);
                       },
                       [&](std::optional<std::vector<bool>> PlayerSaveData::*field) {
                           if (!(p.*field)) {
                               out = nullptr;
                               return;
                           }
                           // Starting from an array keeps an empty flag list as [], distinct from
                           // the null of an absent one.
                           out = json::array();
                           for (bool b : *(p.*field)) out.push_back(b);
                       },
                       [&](GameType PlayerSaveData::*field) {
                           // Values without a name are written as numbers, which FromJson reads
                           // back to the same value.
                           const GameType t = p.*field;
                           if (t == GameType::Normal)
                               out = "Normal";
                           else if (t == GameType::Folding)
                               out = "Folding";
                           else
                               out = static_cast<std::int32_t>(t);
                       },
                       [&](DateTime PlayerSaveData::*field) {
                           out = json{{"ticks", (p.*field).Ticks}, {"kind", KindName((p.*field).Kind)}};
                       },
                       [&](Vec3Record PlayerSaveData::*field) {
                           if (!(p.*field)) {
                               out = nullptr;
                               return;
                           }
                           out = json{{"x", FloatToJson((p.*field)->x)},
                                      {"y", FloatToJson((p.*field)->y)},
                                      {"z", FloatToJson((p.*field)->z)}};
                       },
                   },
                   f.field);
    }
    return doc;
}

PlayerSaveData ProfileJson::FromJson(const json& doc) {
    if (!doc.is_object()) throw ProfileError("profile JSON must be an object");
    // A misspelled key would otherwise go unnoticed and leave its field at the default.
    for (const auto& [key, value] : doc.items()) {
        bool known = false;
        for (const ProfileField& f : ProfileFields()) known = known || key == f.name;
        if (!known) throw ProfileError(fmt::format("profile JSON: unknown key '{}'", ShortKey(key)));
    }

    // Keys left out keep the defaults of a new profile, such as CurrentGold 950. Values are
    // checked for type and width, not for game ranges: a Level of 0 is stored as given, since
    // ClampToSaneRanges is not called here.
    PlayerSaveData p;
    for (const ProfileField& f : ProfileFields()) {
        auto it = doc.find(f.name);
        if (it == doc.end()) continue;
        const json& v = *it;
        const std::string key = f.name;
        std::visit(
            Overloaded{
                [&](int PlayerSaveData::*field) { p.*field = IntFromJson<std::int32_t>(v, key); },
                [&](std::int64_t PlayerSaveData::*field) { p.*field = IntFromJson<std::int64_t>(v, key); },
                [&](bool PlayerSaveData::*field) {
                    if (!v.is_boolean()) Bad(key, "true or false");
                    p.*field = v.get<bool>();
                },
                [&](std::optional<std::string> PlayerSaveData::*field) {
                    if (v.is_null())
                        p.*field = std::nullopt;
                    else if (v.is_string())
                        p.*field = v.get<std::string>();
                    else
                        Bad(key, "a string or null");
                },
                [&](std::optional<std::vector<bool>> PlayerSaveData::*field) {
                    if (v.is_null()) {
                        p.*field = std::nullopt;
                        return;
                    }
                    if (!v.is_array()) Bad(key, "an array of true/false or null");
                    // Any length is accepted and kept; padding to MarketDeckCount is the work of
                    // CompleteDeckConditions.
                    std::vector<bool> flags;
                    for (const json& b : v) {
                        if (!b.is_boolean()) Bad(key, "an array of true/false or null");
                        flags.push_back(b.get<bool>());
                    }
                    p.*field = std::move(flags);
                },
                [&](GameType PlayerSaveData::*field) {
                    // Comparing a JSON value of another type with a string is simply false, so no
                    // type test is needed first. A fraction such as 1.5 reaches IntFromJson and is
                    // refused there.
                    if (v == "Normal")
                        p.*field = GameType::Normal;
                    else if (v == "Folding")
                        p.*field = GameType::Folding;
                    else if (v.is_number())
                        p.*field = static_cast<GameType>(IntFromJson<std::int32_t>(v, key));
                    else
                        Bad(key, "\"Normal\", \"Folding\" or a number");
                },
                [&](DateTime PlayerSaveData::*field) {
                    if (!v.is_object() || !v.contains("ticks")) Bad(key, "{\"ticks\": N, \"kind\": ...}");
                    for (const auto& [k, unused] : v.items())
                        if (k != "ticks" && k != "kind") Bad(key, "{\"ticks\": N, \"kind\": ...}");
                    DateTime t;
                    t.Ticks = IntFromJson<std::int64_t>(v["ticks"], key + ".ticks");
                    if (!t.IsValid()) Bad(key + ".ticks", "between 0 and 3155378975999999999");
                    // The kind may be left out, unlike the ticks: {"ticks": 0} reads as
                    // Unspecified.
                    const json kind = v.contains("kind") ? v["kind"] : json("Unspecified");
                    if (kind == "Unspecified")
                        t.Kind = DateTime::DateTimeKind::Unspecified;
                    else if (kind == "Utc")
                        t.Kind = DateTime::DateTimeKind::Utc;
                    else if (kind == "Local")
                        t.Kind = DateTime::DateTimeKind::Local;
                    else
                        Bad(key + ".kind", "\"Unspecified\", \"Utc\" or \"Local\"");
                    p.*field = t;
                },
                [&](Vec3Record PlayerSaveData::*field) {
                    if (v.is_null()) {
                        p.*field = std::nullopt;
                        return;
                    }
                    if (!v.is_object()) Bad(key, "{\"x\",\"y\",\"z\"} or null");
                    for (const auto& [k, unused] : v.items())
                        if (k != "x" && k != "y" && k != "z") Bad(key, "{\"x\",\"y\",\"z\"} or null");
                    // Missing coordinates become 0, not those of DefaultMascotPos: {"x": 1.5}
                    // gives (1.5, 0, 0). Leaving out the whole key is what keeps the default
                    // position.
                    PlayerSaveData::BFSerializeVec3QuickSolution pos;
                    if (v.contains("x")) pos.x = FloatFromJson(v["x"], key + ".x");
                    if (v.contains("y")) pos.y = FloatFromJson(v["y"], key + ".y");
                    if (v.contains("z")) pos.z = FloatFromJson(v["z"], key + ".z");
                    p.*field = pos;
                },
            },
            f.field);
    }
    return p;
}

}  // namespace okey
