#pragma once
// The player's choices that belong to this installation rather than to the profile, kept in
// <data folder>/gameSettings.json: the computer players' difficulty and whether the table asks
// before a discard that costs the penalty (the first one of each game). A missing file gives
// the defaults; a damaged one or an unknown value is logged and the defaults are used. The game
// scene reads it when a game scene starts; the settings screen writes it on every change.
#include <cstddef>
#include <string>

namespace okey {

enum class Difficulty : int { Normal = 0, Hard = 1 };

struct GameSettings {
    static constexpr const char* FileName = "gameSettings.json";
    // A few hundred bytes when written by the game; a larger file is not one of ours.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    Difficulty difficulty = Difficulty::Normal;
    // Ask before the first discard of a game that costs the penalty ("confirmPenaltyDiscard").
    bool confirmPenaltyDiscard = true;

    // From <dataFolder>/gameSettings.json.
    static GameSettings Load(const std::string& dataFolder);
    // From the platform's data folder.
    static GameSettings LoadCurrent();
    // Written atomically; false (logged) on failure.
    bool Save(const std::string& dataFolder) const;
    bool SaveCurrent() const;

    // "Normal", "Hard"; and back (false for anything else).
    static const char* DifficultyName(Difficulty d);
    static bool ParseDifficulty(const std::string& name, Difficulty& out);
};

}  // namespace okey
