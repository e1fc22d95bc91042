#pragma once
// A game in progress that survives a crash or a closed window. At every turn boundary (a round dealt
// and its first turn about to begin, a turn ended and the next one due, a round settled and the
// score table waiting for Continue) the whole game is captured into a GameDocument: the round as
// plain values (rules::RoundState), the game around it (scores of earlier rounds, stake, room, bet,
// rounds, pot, thresholds, the starting seats, the help and advert flags), the opponents, and both
// random generators' states. It is written atomically to `game_in_progress.json` in the data
// folder on a writer thread, so a save costs the frame only the capture. A game that ended (its
// result saved in the profile) or was quit removes the file.
//
// Saves happen only between turns, so no computer player is ever half-way through its paced turn
// in a saved game: the document records which seat's turn comes next and how (the round's first
// turn or an ordinary one), and the resumed game begins that turn with the same generator state,
// which gives the same waits, draws and moves as the game that stopped.
//
// On start the menu (or `okey101 --resume`) looks at the file: a good one is offered as "Continue
// the game"; a damaged or foreign one (bad JSON, another format or version, tiles that are not the
// 106 of a stock, seats other than four) is moved aside as `game_in_progress.json.bad-<time>`, with
// a log line and a notice for the player; one whose game the profile has already counted is
// removed. None of this ever changes the profile.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/GameDocument.h"

namespace okey {

class GameManager;

class GameInProgress {
  public:
    static constexpr const char* FileName = "game_in_progress.json";

    // Saving is on in the game (the launcher switches it on); off, the table behaves as before and
    // touches no file (tools, most tests).
    static void SetRecording(bool on);
    static bool Recording() { return recording; }
    // The app's version, written into every document.
    static void SetAppVersion(std::string version) { appVersion = std::move(version); }
    // The file in the data folder.
    static std::string FilePath();

    // The live game as a document; none (and why) while something is in motion that a document
    // cannot hold (a tile on its way to the put pile or back to the stock, a tile in the hand).
    static std::optional<GameDocument> Capture(const GameManager& gm, GameMoment moment,
                                               std::string* why = nullptr);
    // The round as the game manager's store has it (what Capture writes): the tiles' faces where
    // they lie, the table's sets by column and row, the seats' openings and scores and the turn.
    // The table must be built (a stock, four seats with racks and discard piles, four controllers).
    static rules::RoundState RoundFromStore(const GameManager& gm);
    // The same read off the table's components (racks, discard piles, table rows): the store's
    // cross-check while both exist.
    static rules::RoundState RoundFromComponents(const GameManager& gm);
    // Builds the live table from a document; false (and why) when the scene lacks a part.
    static bool Restore(GameManager& gm, const GameDocument& document, std::string* why = nullptr);

    // --- Hooks of the game manager (each does nothing while recording is off) ---
    // The stake has left the user's gold: the profile is saved now.
    static void StakeTaken();
    // A turn boundary: the game is captured and handed to the writer when it changed.
    static void Note(GameManager& gm, GameMoment moment);
    // Every frame: when the user (a person, not --autoplay) has only rearranged the rack since the
    // last save, the saved game takes the new arrangement (the same tiles, so the saved moment
    // stays true). A rack holding other tiles (a draw in the user's turn, a tile in the hand)
    // waits for the next turn boundary.
    static void Poll(GameManager& gm);
    // The game ended; its result is (saved true) or is not on the device.
    static void GameOver(GameManager& gm, bool saved);
    // The game was quit (or a resume declined): the file goes.
    static void Discard();

    // --- Start ---
    struct Found {
        enum class Kind { None, Ready, MovedAside } kind = Kind::None;
        GameDocument document;  // Ready
        std::string reason;     // MovedAside: what was wrong
        std::string movedTo;    // MovedAside: the file's new name
    };
    // Reads the file. A damaged one is moved aside (logged); one the profile (gamePlayed, the
    // profile's finished-game count) has already counted is removed. Never changes the profile.
    static Found Look(std::optional<int> gamePlayed);
    // The game to resume when the game scene starts (set by Continue or --resume).
    static void SetPending(GameDocument document);
    static bool HasPending() { return pending.has_value(); }
    // Called by the game manager on its first frame: restores the pending game (true) or leaves
    // the scene to start a new one (false).
    static bool ResumePending(GameManager& gm);
    // How the table leaves when the game to resume turns out to be settled already (the launcher
    // loads the menu); without it a new game starts.
    static void SetLeaveHook(std::function<void()> leave) { leaveHook = std::move(leave); }
    // A notice for the player left by a look at start (a file moved aside), taken once.
    static std::optional<std::string> TakeNotice();

    // Figures of the saves (for the log and the benchmark): documents handed to the writer, the
    // last and the longest capture and write, in microseconds.
    struct Figures {
        int saves = 0;
        std::int64_t lastCaptureMicros = 0;
        std::int64_t maxCaptureMicros = 0;
        std::int64_t lastWriteMicros = 0;
        std::int64_t maxWriteMicros = 0;
    };
    static Figures SaveFigures();
    // Waits until the writer has written or removed everything handed to it.
    static void Flush();

  private:
    // Who opened, the round scores and the turn: the controllers' and the game manager's.
    static void FillSeatsAndTurn(const GameManager& gm, rules::RoundState& r);

    static inline bool recording = false;
    static inline std::string appVersion;
    static inline std::optional<GameDocument> pending;
    static inline std::optional<std::string> notice;
    static inline std::function<void()> leaveHook;
};

}  // namespace okey
