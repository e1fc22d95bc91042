#pragma once
// The table a game scene plays at, handed to what plays at it or shows it when the scene is built:
// the live round's store, the table of opened sets, the four seats, the stock and the indicator,
// the game's numbers (the tally), the game type, the sound switch, and the table's operations (end
// a turn, report an opening, give a penalty, show a message, deal on, quit). The game manager owns
// it and binds it to the controllers and the scene pieces it makes; a piece that was handed none
// holds the detached context, whose every answer is "none" and whose operations do nothing.
#include <array>
#include <string>

#include "game/model/RoundStore.h"
#include "game/profile/GameType.h"
#include "game/rules/GameTally.h"
#include "game/rules/Moves.h"

namespace okey {

class GameManager;
class PlayerControllerBase;
class Scoreboard;
class Seat;
class Table;
class Tile;
class TilePile;

// Why a penalty is given; the message names the reason and the points.
enum class PenaltyReason { Unspecified, DiscardedPlayableTile, SecondUndo };

class TableContext {
  public:
    // The detached context: no table.
    TableContext() = default;
    explicit TableContext(GameManager& manager) : manager(&manager) {}
    TableContext(const TableContext&) = delete;
    TableContext& operator=(const TableContext&) = delete;

    // The one context of no table (what an unbound piece reads).
    static TableContext& Detached();

    // The game manager that runs this table, or none.
    GameManager* Manager() const { return manager; }

    // --- The live round ---
    // This round's indicator (none before the first deal).
    Tile* Indicator() const;
    TilePile* Pile() const;
    // The table of opened sets. (Named GetTable because a member called Table would hide the class.)
    ::okey::Table* GetTable() const;
    // seats[0], the user's seat.
    Seat* UserSeat() const;
    const std::array<Seat*, 4>& Seats() const;
    // Where every tile of the round lies: the manager's store, or the standby one without a table.
    RoundStore& Store() const;

    // --- The game's numbers (those a new game starts with when detached) ---
    const rules::GameTally& Tally() const;
    int MinValueToOpenSerial() const { return Tally().minValueToOpenSerial; }
    int MinNumberToOpenDouble() const { return Tally().minNumberToOpenDouble; }
    int RoundCount() const { return Tally().round; }
    int TotalRoundCount() const { return Tally().totalRounds; }
    // Each seat's game total and score in the current round (index = seat).
    const std::array<int, 4>& PlayerGameScores() const { return Tally().gameScores; }
    const std::array<int, 4>& PlayerRoundScores() const { return Tally().roundScores; }
    // The game's type (named GetGameType so that the enumeration keeps its name).
    ::okey::GameType GetGameType() const;
    // The controller at the user's seat (a computer player's while the computer plays it), or none
    // before the manager made the controllers.
    PlayerControllerBase* UserController() const;
    // The table's score table, or none.
    ::okey::Scoreboard* GetScoreboard() const;
    // The controller of the seat with the lowest game total; ties go to the lower seat.
    PlayerControllerBase* GetLeadPlayer() const;
    // Whether sounds play: true without a profile store, else the profile's setting.
    bool SoundsOn() const;

    // --- The table's operations (nothing happens when detached) ---
    // A controller ends its turn; settles the round when it is over, otherwise hands the turn on.
    void EndTurn(PlayerControllerBase* controller, bool finished, rules::FinishType finishType) const;
    // A player opened by runs and groups worth score / with count pairs.
    void OpenedSerial(PlayerControllerBase* controller, int score) const;
    void OpenedDouble(PlayerControllerBase* controller, int count) const;
    // 101 penalty points for the controller's seat, shown at once.
    void AddPenalty(PlayerControllerBase* controller,
                    PenaltyReason reason = PenaltyReason::Unspecified) const;
    // Shows a short message over the table.
    void DisplayMessage(const std::string& message) const;
    // Starts a new game at the same table (Play again).
    void StartGame() const;
    // Deals the next round of the game.
    void ContinueNextRound() const;
    // Asks for an interstitial advert.
    void ShowAd() const;
    // Loads the menu scene. The bet is not given back.
    void QuitGame() const;
    // Reports the abandoned game, then loads the menu scene.
    void QuitGameWithoutCompletingGame() const;

  private:
    GameManager* manager = nullptr;
};

}  // namespace okey
