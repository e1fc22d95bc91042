#pragma once
// The earlier app's player record, as its JSON document holds it. Members the record does not have
// are ignored; members that are absent keep the defaults below (a new record holds a new
// LegacyReviewData, everything else zero, false or absent). A member given as null is absent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/profile/LegacyMascotData.h"
#include "game/profile/LegacyPlayerData.h"
#include "game/profile/LegacyReviewData.h"

namespace okey::Kestrin::Compatibility {

struct LegacyUserData {
    std::optional<std::string> userId;
    std::optional<std::string> name;
    std::int64_t chips = 0;
    int avatarIndex = 0;
    int level = 0;
    int experience = 0;
    int maxScore = 0;
    int gamePlayed = 0;
    int gameWin = 0;
    int brokenPot = 0;
    std::int64_t lastGiftTime = 0;
    bool hasGift = false;
    std::optional<LegacyPlayerData> giftSender;
    std::int64_t adColonyTime = 0;
    int adColonyStack = 0;
    bool sounds = false;
    bool botAvatarsEnabled = false;
    int oyunTuruOptionIndex = 0;
    int elSayisiOptionIndex = 0;
    std::optional<LegacyMascotData> mascotData;
    std::optional<LegacyReviewData> reviewData = LegacyReviewData{};
    int privacyPolicyState = 0;

    // Reads the JSON document. Invalid JSON, a document that is not an object, or a member of the
    // wrong type or range raises ProfileError.
    static LegacyUserData FromJson(std::string_view text);
};

}  // namespace okey::Kestrin::Compatibility
