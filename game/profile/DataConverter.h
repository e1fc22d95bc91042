#pragma once
// Object to bytes and back in the profile's stored form: one MS-NRBF object graph laid out exactly
// as .NET's BinaryFormatter lays out PlayerSaveData, so files and cloud copies pass both ways
// between this game and the earlier app.
//
// Reading is tolerant where the earlier app's stored forms may differ from today's record: members
// are matched by name, the library's name is ignored, members the profile does not have are
// skipped, and fields the stream lacks keep the profile's defaults (not zero, which would turn the
// sounds off). It is strict about everything else: a root of another type, a member of the wrong
// type or a damaged stream raise ProfileError.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/profile/PlayerSaveData.h"

namespace okey {

class DataConverter {
  public:
    // The code module named in the stored form's library record.
    static constexpr std::string_view LibraryName =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // The stored form of obj. Failures raise ProfileError.
    template <typename T>
    static std::vector<std::uint8_t> ObjectToByteArray(const T& obj);

    // Reads one object graph and returns its root as a T; a root of another type is a failure.
    // Failures (an empty buffer included) raise ProfileError.
    template <typename T>
    static T ByteArrayToObject(std::span<const std::uint8_t> arrBytes);
};

template <>
std::vector<std::uint8_t> DataConverter::ObjectToByteArray<PlayerSaveData>(const PlayerSaveData& obj);
template <>
PlayerSaveData DataConverter::ByteArrayToObject<PlayerSaveData>(std::span<const std::uint8_t> arrBytes);

}  // namespace okey
