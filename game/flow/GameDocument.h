#pragma once
// The saved game in progress as a document: what `game_in_progress.json` holds (see
// GameInProgress for when it is written, read, removed and moved aside), and its text form. Plain
// values over the rules' round state and the engine's generator states, so that reading a file
// needs no scene.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "game/rules/DealSeal.h"
#include "game/rules/RoundState.h"

namespace okey {

// Where a saved game stood between two turns.
enum class GameMoment : int {
    FirstTurnPending = 0,  // a round was dealt; the starting seat's first turn begins next
    TurnPending = 1,       // a turn ended; the next seat's turn begins next
    BetweenRounds = 2,     // a round was settled; the score table waits for Continue
};

// One computer opponent as the game shows it.
struct SavedOpponent {
    std::string name;
    int level = 1;
    std::int64_t gold = 0;
    int sex = 0;      // BotInfo::Sex
    int avatar = -1;  // index in the catalogue's pictures of that sex; -1 for none
    bool operator==(const SavedOpponent&) const = default;
};

struct GameDocument {
    static constexpr const char* kFormat = "okey101-game-in-progress";
    static constexpr int kVersion = 1;

    std::string appVersion;
    GameMoment moment = GameMoment::TurnPending;

    // The game.
    int gameType = 0;  // GameType
    int room = 0;
    int minBet = 0;
    std::int64_t bet = 0;
    std::int64_t goldOnTable = 0;
    std::int64_t pot = 0;
    bool potBroken = false;
    bool potBrokenByUser = false;  // by the user's own finish
    int totalRounds = 3;
    int round = 1;  // the round being played (or just settled), from 1
    int startingPlayer = 0;
    int gameStartingPlayer = 0;
    int currentPlayer = 0;
    bool doShowAd = false;
    bool doGiveExtraJoker = false;
    int minValueToOpenSerial = 101;
    int minNumberToOpenDouble = 5;
    std::array<int, 4> gameScores{};
    std::array<int, 4> roundPenalties{};
    std::vector<std::array<int, 4>> roundHistory;  // final scores of the settled rounds
    int turnsInRound = 0;
    int gamesStarted = 1;
    // The profile's finished-game count when the game began: a profile that counts more has
    // already settled this game, and the document is stale.
    int gamePlayedAtStart = 0;
    // The user's gold once the stake had left it.
    std::int64_t goldAfterStake = 0;
    // The user's gold before the stake left it. The document is the record of the stake: it is
    // written before the profile's save that takes the stake, so a profile still holding this gold
    // at a resume has not kept the stake, and the resume takes it (GameInProgress::Reconcile).
    // Absent from files written before it was kept (goldAfterStake plus the bet then).
    std::optional<std::int64_t> goldBeforeStake;
    std::array<std::string, 4> cardStatus;  // the opening shown on each player card
    std::string roundEnding;                // the score table's line on how the round ended
    // Between rounds, how the settled round ended: the finish type (GameManager::RoundFinishType)
    // and the finisher's seat (-1 when the stock ran out). Both -1 when not known (any other
    // moment, or a file written before they were kept): the score table then shows roundEnding as
    // it was saved, without the seats' breakdowns.
    int roundFinish = -1;
    int roundFinisher = -1;
    std::array<SavedOpponent, 3> opponents;

    engine::RandomState random;
    engine::RandomState cosmetic;
    engine::RandomState salts;  // the deal seals' salts, so later rounds seal as they would have
    // The round's deal seal: its shuffle seed, salt and options (the commitment is recomputed).
    rules::RoundSeal seal;
    rules::RoundState table;  // the round: tiles, openings, round scores, whose turn
    // Every tile of the stock in the stock's own order, the drawn ones first (the next round's
    // shuffle starts from this order; the undrawn end is the round's stock).
    std::vector<rules::TileFace> pileOrder;

    bool operator==(const GameDocument&) const = default;
};

// The document as JSON text, and back. Reading checks everything a resume relies on: the format
// and version, the round (rules::FromJson: four seats, good tile codes), exactly the 106 tiles of a
// stock (two of every number face, two jokers), numbers in range; anything else gives no document
// and a reason.
std::string WriteGameDocument(const GameDocument& document);
std::optional<GameDocument> ReadGameDocument(std::string_view text, std::string* error = nullptr);

}  // namespace okey
