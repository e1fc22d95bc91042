/*
 * Turns the earlier app's JSON text into a LegacyUserData. FromJson parses the text, then passes
 * each known key to a small typed reader that looks it up, checks type and range, and overwrites
 * the field. Nested records go through ReadRecord, which calls a Fill function built from the same
 * readers. Fields start at their struct defaults, and a reader leaves them alone when its key is
 * absent. A value that fails its check ends the whole read with a ProfileError, so no partly
 * filled record is returned.
 */
#include "game/profile/LegacyUserData.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "game/profile/ProfileError.h"

namespace okey::Kestrin::Compatibility {
namespace {

using nlohmann::json;

[[noreturn]] void Bad(const char* key, const char* expected) {
    throw ProfileError(fmt::format("legacy player data: '{}' is not {}", key, expected));
}

// The member `key` if present; nullptr when absent (the field keeps its default).
const json* Member(const json& obj, const char* key) {
    // The returned pointer refers into `obj`, so it is usable only while the parsed document
    // lives; FromJson keeps that document until its last read.
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

template <typename Int>
void ReadInt(const json& obj, const char* key, Int& out) {
    const json* v = Member(obj, key);
    if (!v) return;
    // Unsigned is tested first because is_number_integer is true for unsigned values too:
    // 9223372036854775808 read as int64 would wrap to a negative number and be stored in an int64
    // field. For a 32-bit field, 3000000000 is above 2147483647 and is refused. 5.0 is a
    // floating-point value and fits neither branch.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) Bad(key, "an integer in range");
        out = static_cast<Int>(u);
    } else if (v->is_number_integer()) {
        const auto s = v->get<std::int64_t>();
        if (s < std::numeric_limits<Int>::min() || s > std::numeric_limits<Int>::max())
            Bad(key, "an integer in range");
        out = static_cast<Int>(s);
    } else {
        Bad(key, "an integer");
    }
}

void ReadBool(const json& obj, const char* key, bool& out) {
    const json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_boolean()) Bad(key, "true or false");
    out = v->get<bool>();
}

void ReadFloat(const json& obj, const char* key, float& out) {
    const json* v = Member(obj, key);
    if (!v) return;
    if (!v->is_number()) Bad(key, "a number");
    out = static_cast<float>(v->get<double>());
}

void ReadString(const json& obj, const char* key, std::optional<std::string>& out) {
    const json* v = Member(obj, key);
    if (!v) return;
    if (v->is_null()) {
        out.reset();
        return;
    }
    if (!v->is_string()) Bad(key, "a string");
    out = v->get<std::string>();
}

// A nested record: absent keeps the default, null clears it, an object is read over a new record.
template <typename R, typename Fill>
void ReadRecord(const json& obj, const char* key, std::optional<R>& out, Fill fill) {
    const json* v = Member(obj, key);
    if (!v) return;
    if (v->is_null()) {
        out.reset();
        return;
    }
    if (!v->is_object()) Bad(key, "an object");
    // Members missing from the object take R's own defaults, not what `out` held before: a
    // reviewData of {"rated": true} still has userEventLimit 3.
    R r;
    fill(*v, r);
    out = r;
}

void FillVector(const json& j, LegacyVector2& v) {
    ReadFloat(j, "x", v.x);
    ReadFloat(j, "y", v.y);
}

void FillPlayer(const json& j, LegacyPlayerData& p) {
    // ReadInt writes to an integer, so the enum passes through its underlying type. A number
    // without an enumerator, such as 9, is kept as it is.
    std::int32_t type = static_cast<std::int32_t>(p.playerType);
    ReadInt(j, "playerType", type);
    p.playerType = static_cast<LegacyPlayerData::PlayerType>(type);
    ReadString(j, "name", p.name);
    ReadInt(j, "avatarIndex", p.avatarIndex);
    ReadInt(j, "level", p.level);
    ReadInt(j, "golds", p.golds);
}

void FillMascot(const json& j, LegacyMascotData& m) {
    ReadInt(j, "index", m.index);
    ReadString(j, "name", m.name);
    // The positions are plain vectors while ReadRecord works on optionals. An absent position
    // comes back unchanged, null comes back empty and becomes (0, 0), and {"x": 2} gives (2, 0).
    std::optional<LegacyVector2> home = m.positionHome;
    std::optional<LegacyVector2> table = m.positionTable;
    ReadRecord(j, "positionHome", home, FillVector);
    ReadRecord(j, "positionTable", table, FillVector);
    m.positionHome = home.value_or(LegacyVector2{});
    m.positionTable = table.value_or(LegacyVector2{});
    ReadBool(j, "isEnabled", m.isEnabled);
    ReadBool(j, "isFirstTimeUsed", m.isFirstTimeUsed);
}

void FillReview(const json& j, LegacyReviewData& r) {
    ReadInt(j, "userEventLimit", r.userEventLimit);
    ReadInt(j, "dayForReminding", r.dayForReminding);
    ReadInt(j, "userEventCount", r.userEventCount);
    ReadInt(j, "lastLaunchMillis", r.lastLaunchMillis);
    ReadBool(j, "cancelled", r.cancelled);
    ReadBool(j, "rated", r.rated);
}

}  // namespace

LegacyUserData LegacyUserData::FromJson(std::string_view text) {
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // A failed parse yields a discarded value, which is not an object either, so this test has to
    // come first for the message to name the real cause.
    if (doc.is_discarded()) throw ProfileError("legacy player data is not valid JSON");
    if (!doc.is_object()) throw ProfileError("legacy player data is not a JSON object");
    LegacyUserData u;
    ReadString(doc, "userId", u.userId);
    ReadString(doc, "name", u.name);
    ReadInt(doc, "chips", u.chips);
    ReadInt(doc, "avatarIndex", u.avatarIndex);
    ReadInt(doc, "level", u.level);
    ReadInt(doc, "experience", u.experience);
    ReadInt(doc, "maxScore", u.maxScore);
    ReadInt(doc, "gamePlayed", u.gamePlayed);
    ReadInt(doc, "gameWin", u.gameWin);
    ReadInt(doc, "brokenPot", u.brokenPot);
    ReadInt(doc, "lastGiftTime", u.lastGiftTime);
    ReadBool(doc, "hasGift", u.hasGift);
    ReadRecord(doc, "giftSender", u.giftSender, FillPlayer);
    ReadInt(doc, "adColonyTime", u.adColonyTime);
    ReadInt(doc, "adColonyStack", u.adColonyStack);
    ReadBool(doc, "sounds", u.sounds);
    ReadBool(doc, "botAvatarsEnabled", u.botAvatarsEnabled);
    ReadInt(doc, "oyunTuruOptionIndex", u.oyunTuruOptionIndex);
    ReadInt(doc, "elSayisiOptionIndex", u.elSayisiOptionIndex);
    ReadRecord(doc, "mascotData", u.mascotData, FillMascot);
    ReadRecord(doc, "reviewData", u.reviewData, FillReview);
    ReadInt(doc, "privacyPolicyState", u.privacyPolicyState);
    return u;
}

}  // namespace okey::Kestrin::Compatibility
