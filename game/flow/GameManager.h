#pragma once
// The table's game manager: one per game scene, which owns the table's context (TableContext) and
// hands it to the controllers and scene pieces it makes. It creates the four player controllers and binds
// them to the seats, takes the bet and the settings from the menu, deals each round, hands the turn from seat
// to seat one frame after the previous turn ended, keeps the opening thresholds (101 points by runs and
// groups, 5 pairs; raised by every opening in the folding game), and settles turns, rounds and games: round
// scores, the pot, the help okey for a user who is behind, the table gold, experience, level and
// statistics of the user's profile.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/flow/TableContext.h"
#include "game/model/RoundView.h"
#include "game/profile/GameType.h"
#include "game/rules/Deal.h"
#include "game/rules/DealSeal.h"
#include "game/rules/GameTally.h"
#include "game/rules/Moves.h"
#include "game/rules/Opening.h"
#include "game/rules/RoundBreakdown.h"
#include "game/rules/Scoring.h"
#include "game/rules/Settlement.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace okey {

class PopUpMessage;
class PotBroken;
class PutPile;
class Scoreboard;
class Seat;
class Table;
class Tile;
class TilePile;

class GameManager : public engine::Component, public RoundView {
  public:
    // How a round ended (the rules' finish types, game/rules/Moves.h).
    using RoundFinishType = rules::FinishType;

    static constexpr int defaultValueToOpenSerial = rules::kDefaultValueToOpenSerial;
    static constexpr int defaultNumberToOpenDouble = rules::kDefaultNumberToOpenDouble;

    // The fixed numbers of the settlement.
    static constexpr int kPenalty = rules::kPenaltyPoints;
    static constexpr int kNotOpenedPenalty = rules::kNotOpenedPoints;
    // Chance, in 100, of an advert at a round end once the first round end has passed.
    static constexpr int kRoundEndAdvertChance = 41;

    // How a game ended, for the player's statistics; told once per game after the profile was paid.
    struct GameResult {
        int room = 0;  // DataContainer::RoomIndex
        GameType gameType = GameType::Normal;
        bool won = false;
        RoundFinishType lastFinish = RoundFinishType::Regular;
        int rounds = 0;
        std::int64_t bet = 0;
        std::int64_t goldAfter = -1;  // the user's gold after the game; -1 without a profile store
    };
    // Set from above (the services record it in the analytics log); empty: nobody is told.
    static inline std::function<void(const GameResult&)> onGameFinished;

    // What one seat ended a round with (for the score log of tools and tests).
    struct SeatReport {
        PlayerControllerBase::ERoundState opened = PlayerControllerBase::ERoundState::NotOpen;
        std::vector<Tile*> rack;  // the tiles left on the rack, bottom row then top row, left to right
        int penalties = 0;        // penalties taken during the round
        int score = 0;            // the round's score, penalties included
        int total = 0;            // the game total after the round
    };
    struct RoundReport {
        int game = 0;   // games started in this scene, from 1
        int round = 0;  // round within the game, from 1
        int starter = 0;
        Tile* indicator = nullptr;
        RoundFinishType finish = RoundFinishType::Regular;
        int finisher = -1;  // the seat that emptied its rack; -1 when the stock ran out
        int stockLeft = 0;
        int turns = 0;  // turn ends of the round, the last one included
        std::array<SeatReport, 4> seats;
        bool lastRound = false;
    };

    // The live game manager's table, or the detached one: for tools and tests that find the table
    // after its scene was built. What the scene builds is handed Context() instead.
    static GameManager* Instance() { return instance; }
    static TableContext& LiveContext() { return instance ? instance->context : TableContext::Detached(); }
    // This manager's table, bound to its controllers and the scene pieces it makes.
    TableContext& Context() { return context; }
    // The finish type's name as analytics and tools report it ("Okey", "FromHandAndOkey", ...).
    static std::string RoundFinishTypeName(RoundFinishType type);

    // The live round as the table's components ask for it (RoundView).
    Tile* RoundIndicator() const override { return indicator; }
    TilePile* RoundPile() const override { return tilePile; }
    ::okey::Table* RoundTable() const override { return table; }
    Seat* RoundUserSeat() const override { return seats[0]; }
    bool RoundSoundsOn() const override { return context.SoundsOn(); }
    RoundStore& RoundTiles() override { return roundStore; }
    // Where every tile of the live round lies (owned here while the manager runs the table).
    const RoundStore& LiveStore() const { return roundStore; }
    // This manager's game: thresholds, round of rounds, the seats' totals and round scores.
    const rules::GameTally& Tally() const { return tally; }
    // Why a penalty is given (TableContext::AddPenalty).
    using PenaltyReason = ::okey::PenaltyReason;
    // The text that names how a round ended: who finished and how, or that the stock ran out.
    static std::string RoundEndingText(const std::string& finisherName, bool finished, RoundFinishType type);

    // --- Engine-driven ---
    // Registers as the live instance (a second game manager removes itself).
    void Awake() override;
    // First frame: Initialize, then the first game.
    void Start() override;
    // The turn hand-over.
    void Update() override;
    void OnDestroy() override;

    // --- The steps, in the order the table runs them ---
    void Initialize();
    void StartGameInternal();
    void GetSettings();
    void SetBetTexts();
    void StartNewRound();
    void UpdateIndicators();
    void EndTurnProcess(PlayerControllerBase* playerController, bool finished, RoundFinishType finishType);
    void AddPenalty_Impl(PlayerControllerBase* controller, PenaltyReason reason);

    // --- Scene data (set when the scene is built) ---
    Tile* indicator = nullptr;
    // The user's controller when the scene places one; otherwise made from the rules asset.
    PlayerControllerBase* userPlayerController = nullptr;
    TilePile* tilePile = nullptr;
    std::array<Seat*, 4> seats{};
    ::okey::Table* table = nullptr;
    // The put pile beside the user's rack (found in the scene when not set).
    PutPile* putPile = nullptr;
    engine::Text* indicatorSerialText = nullptr;
    engine::Text* indicatorDoubleText = nullptr;
    // The pairs' threshold in words over indicatorDoubleText ("5 pairs"), when the scene has one.
    engine::Text* indicatorDoubleCaption = nullptr;
    engine::Text* goldOnTableText = nullptr;
    engine::Text* potText = nullptr;
    // The short form of the round's deal seal, shown on the table while the round is played.
    engine::Text* dealSealText = nullptr;
    Scoreboard* scoreboard = nullptr;
    PopUpMessage* popUpMessage = nullptr;
    PotBroken* potBroken = nullptr;
    engine::SpritePtr avatarJohnDoe;
    engine::SpritePtr avatarJaneDoe;
    // The user's seat is played by the computer player (--autoplay, the simulation tool).
    bool userSeatPlayedByComputer = false;
    // The controller kind of each seat when set before the first frame (the simulation tool's
    // --ai); an empty entry keeps the seat's usual kind. Seat 0 uses its entry only when the
    // computer plays the user's seat.
    std::array<std::string, 4> seatControllerTypes{};
    // The kind each seat's controller was made as (what a saved game records).
    std::array<std::string, 4> controllerTypes{};
    // Whether the user's seat gets the help okey (the first game of a user who never won, and every
    // round after which the user is not leading). The simulation tool turns it off to compare
    // computer players on equal seats; the game always has it on.
    bool userHelpEnabled = true;
    // When set, the seed of each deal comes from here (game of this scene and round, both from 1)
    // instead of the game's random stream, so the same deal can be played again with other
    // players at the table (the simulation tool's duplicate runs). The game never sets it.
    std::function<std::uint64_t(int game, int round)> dealSeedFor;
    // The computer seats' kind for the Hard difficulty of the game settings file (used when the
    // rules name the default computer player and no seat entry is set).
    static constexpr const char* kHardControllerType = "HardAIController";

    // Listeners for tools and tests: after every turn end that the table accepted (with the turn's
    // number in the round), and after every round's settlement.
    std::function<void(int turn)> onTurnEnded;
    std::function<void(const RoundReport&)> onRoundSettled;

    // --- Read-outs ---
    ::okey::GameType GameTypeValue() const { return gameType; }
    std::int64_t BetValue() const { return betValue; }
    std::int64_t GoldOnTable() const { return goldOnTable; }
    std::int64_t PotShare() const { return potShare; }
    bool IsPotBroken() const { return isPotBroken; }
    bool PotBrokenByUser() const { return potBrokenByUser; }
    bool IsRoundInProgress() const { return isRoundInProgress; }
    bool DoBeginNextTurn() const { return _doBeginNextTurn; }
    bool DoShowAd() const { return _doShowAd; }
    bool DoGiveExtraJoker() const { return _doGiveExtraJoker; }
    int CurrentPlayerIndex() const { return currentPlayerIndex; }
    int StartingPlayerIndex() const { return startingPlayerIndex; }
    int GameStartingPlayerIndex() const { return gameStartingPlayerIndex; }
    const std::vector<PlayerControllerBase*>& PlayerControllers() const { return playerControllers; }
    const std::string& PlayerControllerType() const { return playerControllerType; }
    const std::string& AIControllerType() const { return aiControllerType; }
    // Games started in this scene; turn ends accepted in the current round.
    int GamesStarted() const { return gamesStarted; }
    int TurnsInRound() const { return turnsInRound; }
    // The final scores of the rounds settled in the current game, in order.
    const std::vector<std::array<int, 4>>& RoundHistory() const { return roundHistory; }
    const std::array<int, 4>& RoundPenalties() const { return roundPenalties; }
    // The seal of the round in play, or of the last one dealt: the shuffle seed, the salt, the
    // deal's options and the commitment (a plain record, so a saved game can keep it).
    const rules::RoundSeal& RoundSealRecord() const { return roundSeal; }
    // The deal that round was laid out from.
    const rules::DealtRound& RoundDeal() const { return roundDeal; }
    // What each seat's rack held right after the deal was laid out on the table.
    const std::array<std::vector<rules::TileFace>, 4>& LaidRacks() const { return laidRacks; }
    // The text the table shows for a seal ("Deal seal: 1a2b3c4d5e6f") and the score table's line
    // that opens it after the round (seed and salt).
    static std::string DealSealCaption(const rules::RoundSeal& seal);
    static std::string DealRevealText(const rules::RoundSeal& seal);
    // A player card's opening status, in this run's language: "105 Serial" or "5 Double" (the
    // localized word after the points or the pairs).
    static std::string OpeningStatus(int value, bool pairs);
    // How each seat's score of the last settled round is made up (index = seat), computed from the
    // round's end state by the rules; its scores equal the round's row.
    const std::array<rules::RoundBreakdown, 4>& RoundBreakdowns() const { return roundBreakdowns; }
    // The seat index of a controller, -1 when it plays at no seat of this table.
    int SeatIndexOf(const PlayerControllerBase* controller) const;

  protected:
    virtual void EndTurnInternal(PlayerControllerBase* playerController, bool finished,
                                 RoundFinishType finishType);

  private:
    // Saves the game in progress and builds the table back from a saved one.
    friend class GameInProgress;
    // The table's operations act on the manager's round and game.
    friend class TableContext;
    TableContext context{*this};
    RoundStore roundStore;
    // Fills the four player cards and the score table's names (start of a game, a resumed game).
    void FillPlayerCards();
    // Sends the round's indicator beside the stock, face up and not pickable.
    void PlaceIndicator();
    void FinishGame(RoundFinishType finishType);
    void Report(RoundFinishType finishType, int finisher);
    // The seat's card name escaped for rich text (the message box).
    std::string CardName(const PlayerControllerBase* controller) const;
    void RequestInterstitial();
    void SwitchUserControlsOff();
    // Draws the round's shuffle seed (one draw of the shared generator) and salt (the salt
    // generator), deals, seals and logs the commitment.
    void SealNewDeal();
    void RevealDeal();
    void RecordLaidRacks();
    void BreakDownRound(RoundFinishType finishType, int finisher);

    static inline GameManager* instance = nullptr;

    rules::GameTally tally;

    bool _doBeginNextTurn = false;
    ::okey::GameType gameType = ::okey::GameType::Normal;
    std::int64_t betValue = 0;
    std::int64_t goldOnTable = 0;
    std::int64_t potShare = 0;
    bool isPotBroken = false;
    // The user's own finish broke this game's pot: counted in the profile's pots broken when the
    // game ends, with the rest of its result.
    bool potBrokenByUser = false;
    bool isRoundInProgress = false;
    std::string playerControllerType;
    std::string aiControllerType;
    std::vector<PlayerControllerBase*> playerControllers;
    int currentPlayerIndex = 0;
    int startingPlayerIndex = 0;
    int gameStartingPlayerIndex = 0;
    bool _doShowAd = false;
    bool _doGiveExtraJoker = false;

    bool initialized = false;
    int gamesStarted = 0;
    int turnsInRound = 0;
    std::array<int, 4> roundPenalties{};
    std::vector<std::array<int, 4>> roundHistory;
    rules::RoundSeal roundSeal;
    rules::DealtRound roundDeal;
    // The tiles each rack held right after the deal was laid out (before any arrangement).
    std::array<std::vector<rules::TileFace>, 4> laidRacks{};
    std::array<rules::RoundBreakdown, 4> roundBreakdowns{};
    // How the last settled round ended: its finish type and the finisher's seat (-1: the stock ran
    // out), kept for a game saved between rounds.
    RoundFinishType settledFinish = RoundFinishType::Regular;
    int settledFinisher = -1;
};

}  // namespace okey
