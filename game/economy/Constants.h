#pragma once
// Game-wide constants and the given names from which opponents and gift senders are named.
#include <array>
#include <string_view>

namespace okey {

class Constants {
  public:
    // A user entering the main menu with less gold than this is topped up to it.
    static constexpr int MIN_GOLD_AMOUNT = 10;

    // Opponents when the device language is not Turkish, and gift senders in every language.
    static const std::array<std::string_view, 302> BOT_NAMES_MALE;
    static const std::array<std::string_view, 303> BOT_NAMES_FEMALE;
    // Opponents when the device language is Turkish.
    static const std::array<std::string_view, 125> BOT_NAMES_MALE_TR;
    static const std::array<std::string_view, 100> BOT_NAMES_FEMALE_TR;
};

}  // namespace okey
