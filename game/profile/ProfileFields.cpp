/*
 * Builds the table that pairs each stored field name with a pointer to the matching PlayerSaveData
 * member, so code can walk the profile without naming its fields. The entries follow the
 * declaration order of the class, which is also the member order of the stored form. A new,
 * renamed or moved field therefore has to be changed in both places, and ProfileFieldCount must
 * match the number of entries.
 */
#include "game/profile/ProfileFields.h"

namespace okey {

const std::array<ProfileField, ProfileFieldCount>& ProfileFields() {
    using P = PlayerSaveData;
    // Built once, on the first call. The entries hold member pointers and no player's values, so
    // the same table serves every PlayerSaveData object.
    static const std::array<ProfileField, ProfileFieldCount> fields{{
        {"UltimateVersion", &P::UltimateVersion},
        {"userId", &P::userId},
        {"PlayerName", &P::PlayerName},
        {"CurrentGold", &P::CurrentGold},
        {"AvatarIndex", &P::AvatarIndex},
        {"MascotID", &P::MascotID},
        {"Level", &P::Level},
        {"CurrentExperience", &P::CurrentExperience},
        {"MaxExpThisLevel", &P::MaxExpThisLevel},
        {"BackToBackLoses", &P::BackToBackLoses},
        {"CurrentDeckIndex", &P::CurrentDeckIndex},
        {"DeckConditions", &P::DeckConditions},
        {"CurrentGameType", &P::CurrentGameType},
        {"CurrentRoundCount", &P::CurrentRoundCount},
        {"HasSaveToCloud", &P::HasSaveToCloud},
        {"RecoveredOldSave", &P::RecoveredOldSave},
        {"PotsBroken", &P::PotsBroken},
        {"GamePlayed", &P::GamePlayed},
        {"GameWin", &P::GameWin},
        {"TotalGoldEarned", &P::TotalGoldEarned},
        {"Sounds", &P::Sounds},
        {"SendNotification", &P::SendNotification},
        {"ShowOpponentAvatars", &P::ShowOpponentAvatars},
        {"HasGift", &P::HasGift},
        {"GiftTime", &P::GiftTime},
        {"GiftSenderName", &P::GiftSenderName},
        {"GiftSenderAvatarIndex", &P::GiftSenderAvatarIndex},
        {"isGiftSenderMale", &P::isGiftSenderMale},
        {"GiftAmount", &P::GiftAmount},
        {"PrivacyPolicyDecided", &P::PrivacyPolicyDecided},
        {"ShowPersonalizedAds", &P::ShowPersonalizedAds},
        {"HasSeenAppTracking", &P::HasSeenAppTracking},
        {"GoogleAdConsent", &P::GoogleAdConsent},
        {"HasRated", &P::HasRated},
        {"HasSeenOnlinePromo", &P::HasSeenOnlinePromo},
        {"WatchAdReward", &P::WatchAdReward},
        {"HasReceivedOneTimeReward_2_0_6", &P::HasReceivedOneTimeReward_2_0_6},
        {"_serializedMascotPos", &P::_serializedMascotPos},
    }};
    // The table is static, so the returned reference stays valid after the call.
    return fields;
}

}  // namespace okey
