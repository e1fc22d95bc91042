#pragma once
// Something the player must be told about the profile on the device: it was moved aside as
// damaged, it could not be read and is left alone, or a save failed. The store queues these; the
// menu and the table show them as banners (ProfileNoticeBanner).
#include <string>

namespace okey {

struct ProfileNotice {
    // The language key of the message; its "{0}" is replaced by the detail.
    std::string key;
    // The copy's file name, or the reason of the failure.
    std::string detail;

    bool operator==(const ProfileNotice&) const = default;
};

namespace ProfileNoticeKey {
inline constexpr const char* MovedAside = "Profile_Moved_Aside";
inline constexpr const char* Unreadable = "Profile_Unreadable";
inline constexpr const char* SaveFailed = "Profile_Save_Failed";
// The stake of an unfinished game had not reached the profile and is taken at its resume; or the
// game cannot be continued and its stake is given back. The detail is the stake.
inline constexpr const char* StakeTaken = "Stake_Taken_On_Resume";
inline constexpr const char* StakeGivenBack = "Stake_Given_Back";
}  // namespace ProfileNoticeKey

}  // namespace okey
