#pragma once
// The earlier app's player record, as its JSON document holds it. Members the record does not have
// are ignored; members that are absent keep the defaults below (a new record holds a new
// ReviewData_Old, everything else zero, false or absent). A member given as null is absent.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/profile/MascotData_Old.h"
#include "game/profile/PlayerData_Old.h"
#include "game/profile/ReviewData_Old.h"

namespace okey::Kestrin::Compatibility {

struct UserData_Old {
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
    std::optional<PlayerData_Old> giftSender;
    std::int64_t adColonyTime = 0;
    int adColonyStack = 0;
    bool sounds = false;
    bool botAvatarsEnabled = false;
    int oyunTuruOptionIndex = 0;
    int elSayisiOptionIndex = 0;
    std::optional<MascotData_Old> mascotData;
    std::optional<ReviewData_Old> reviewData = ReviewData_Old{};
    int privacyPolicyState = 0;

    // Reads the JSON document. Invalid JSON, a document that is not an object, or a member of the
    // wrong type or range raises ProfileError.
    static UserData_Old FromJson(std::string_view text);
};

}  // namespace okey::Kestrin::Compatibility
