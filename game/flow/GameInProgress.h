#pragma once
// A game in progress that survives a crash or a closed window. At every turn boundary (a round dealt
// and its first turn about to begin, a turn ended and the next one due, a round settled and the
// score table waiting for Continue) the whole game is captured into a GameDocument: the round as
// the rules' value (rules::Round), the game around it (scores of earlier rounds, stake, room, bet,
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
// the game"; a damaged or foreign one (bad JSON, another format or version, a number out of range,
// a round the rules refuse: tiles that are not the 106 of a stock, a set that is no set or lies
// outside the table, seats other than four) is moved aside as `game_in_progress.json.bad-<time>`, with
// a log line and a notice for the player; one this user may not read is left where it is, told,
// and not saved over; one whose game the profile has already counted is removed. Looking never
// changes the profile; a found game's record of the stake then brings the profile in line with
// it (Reconcile), so the stake is taken once whatever was killed or failed in between.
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
class Tile;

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
    // The live round as the rules' value (what Capture writes): the store's tiles (RoundFromStore),
    // the table's rules and shape, the thresholds and penalties, and between rounds how it ended.
    static rules::Round RoundOf(const GameManager& gm, GameMoment moment);
    // The round as the game manager's store has it: the tiles' faces where
    // they lie, the table's sets by column and row, the seats' openings and scores and the turn.
    // The table must be built (a stock, four seats with racks and discard piles, four controllers).
    static rules::RoundState RoundFromStore(const GameManager& gm);
    // The same read off the table's components (racks, discard piles, table rows): the store's
    // cross-check while both exist.
    static rules::RoundState RoundFromComponents(const GameManager& gm);
    // Builds the live table from a document; false (and why) when the scene lacks a part or cannot
    // hold the round (racks too short, a set outside this table's places).
    static bool Restore(GameManager& gm, const GameDocument& document, std::string* why = nullptr);
    // Before the table makes its controllers: the computer seats of the game to resume are played
    // by the kinds that played them (a file that does not say leaves the settings' choice).
    static void ChooseControllers(GameManager& gm);

    // --- Hooks of the game manager (each does nothing while recording is off) ---
    // The stake (bet) has left the user's gold in memory. The saved game is the record of the
    // stake: the first one of the game (the deal, at the next Note) is written at once on this
    // thread with the gold before and after the stake, and only then is the profile saved with
    // the stake taken. A kill before the record leaves the profile with the stake and no game; a
    // kill after it leaves a game whose resume takes the stake if the profile has not (Reconcile).
    // While no record could be written the profile is not saved for the stake.
    static void StakeTaken(std::int64_t bet);
    // For tests: called after the stake's record is written and after the profile's stake save;
    // returning false stops the game's saving there, as if the process had been killed.
    enum class StakeStep { RecordWritten, ProfileSaved };
    static void SetStakeHook(std::function<bool(StakeStep)> hook) { stakeHook = std::move(hook); }

    // Brings the profile in line with a saved game's record of the stake: a profile of the same
    // game that still holds the gold from before the stake has the stake taken now (saved, and
    // told). Anything else leaves it. Called when a saved game is found at start and at a resume.
    enum class StakeCheck { Kept, Taken, NotThisGame, Unknown };
    static StakeCheck Reconcile(const GameDocument& document);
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
        // LeftInPlace: the file could not be opened for lack of permission; it stays where it is
        // (its game may still be good) and no game is saved over it in this run.
        enum class Kind { None, Ready, MovedAside, LeftInPlace } kind = Kind::None;
        GameDocument document;  // Ready
        std::string reason;     // MovedAside, LeftInPlace: what was wrong
        std::string movedTo;    // MovedAside: the file's new name
    };
    // Reads the file. A damaged one is moved aside (logged); one this user may not read is left
    // in place (logged); one the profile (gamePlayed, the profile's finished-game count) has
    // already counted is removed. Never changes the profile.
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
    // A notice for the player left by a look at start (a file moved aside or left in place),
    // taken once: the language key of its text and the reason for its "{0}".
    struct Notice {
        std::string key;
        std::string detail;
    };
    static constexpr const char* kMovedAsideKey = "Continue_Game_Damaged";
    static constexpr const char* kLeftInPlaceKey = "Continue_Game_Unreadable";
    static std::optional<Notice> TakeNotice();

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
    // The round's tiles into the table's components, and the seats' openings and cards.
    static bool LayOut(GameManager& gm, const GameDocument& document, Tile* indicator);
    // The saved moment resumed: the first turn begun, the next turn flagged, or the score table.
    static void ResumeMoment(GameManager& gm, const GameDocument& document);
    // Who opened, the round scores and the turn: the controllers' and the game manager's.
    static void FillSeatsAndTurn(const GameManager& gm, rules::RoundState& r);

    static inline bool recording = false;
    static inline std::string appVersion;
    static inline std::optional<GameDocument> pending;
    static inline std::optional<Notice> notice;
    static inline std::function<void()> leaveHook;
    static inline std::function<bool(StakeStep)> stakeHook;
    // Why the saved game in the data folder is left alone (it could not be read), or empty.
    static inline std::string leftInPlace;
    // The stake's record is still to be written (and then the profile saved).
    static inline bool stakeToRecord = false;
    // A stake hook stopped the saving (a simulated kill): nothing more is written or removed.
    static inline bool halted = false;
    // Gives the stake of a game that cannot be continued back (saved, and told).
    static void GiveStakeBack(const GameDocument& document);
};

}  // namespace okey
