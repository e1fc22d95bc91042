#pragma once
// The saved game in progress as a document: what `game_in_progress.json` holds (see
// GameInProgress for when it is written, read, removed and moved aside), and its text form. The
// round is the rules' value of it (rules::Round, written by rules::RoundToJson); the document adds
// the game around the round. Plain values, so reading a file needs no scene.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "game/rules/DealSeal.h"
#include "game/rules/Round.h"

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
    // 2: the round as a rules::Round value. 1 (the round's state and the game's numbers side by
    // side) still reads, converted to this form.
    static constexpr int kVersion = 2;

    std::string appVersion;
    GameMoment moment = GameMoment::TurnPending;

    // The round: tiles, openings, scores, penalties, thresholds, whose turn, the round's rules
    // (the game type among them) and, between rounds, how it ended.
    rules::Round round;
    // The tiles drawn from the stock so far in drawing order, the indicator first. With the
    // round's stock (its undrawn rest) it is the whole stock order the next round shuffles from.
    std::vector<rules::TileFace> drawnOrder;

    // The game around the round.
    int room = 0;
    int minBet = 0;
    std::int64_t bet = 0;
    std::int64_t goldOnTable = 0;
    std::int64_t pot = 0;
    bool potBroken = false;
    bool potBrokenByUser = false;  // by the user's own finish
    int totalRounds = 3;
    int roundNumber = 1;  // the round being played (or just settled), from 1
    int startingPlayer = 0;
    int gameStartingPlayer = 0;
    bool doShowAd = false;
    bool doGiveExtraJoker = false;
    std::array<int, 4> gameScores{};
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
    // Between rounds, the score table's line on how the round ended as it was shown: used only
    // when the round does not say how it ended (a file of version 1 written before that was kept).
    std::string roundEnding;
    // Who plays each seat: the controller kind the table made ("PlayerController",
    // "AIController", "HardAIController"). Empty in files of version 1: the table then makes the
    // kinds this run's settings give.
    std::array<std::string, 4> controllers;
    std::array<SavedOpponent, 3> opponents;

    engine::RandomState random;
    engine::RandomState cosmetic;
    engine::RandomState salts;  // the deal seals' salts, so later rounds seal as they would have
    // The round's deal seal: its shuffle seed, salt and options (the commitment is recomputed).
    rules::RoundSeal seal;

    int CurrentPlayer() const { return round.state.turn; }
    // The whole stock order, drawn tiles first (what the table's stock is reset to).
    std::vector<rules::TileFace> StockOrder() const;

    bool operator==(const GameDocument&) const = default;
};

// The document as JSON text (always the current version), and back. Reading checks everything a
// resume relies on: the format and version, every member's kind and range, the round as the rules
// check it (rules::RoundFromJson: exactly the 106 tiles of a stock, valid sets in their places,
// openings, this turn and the ending consistent), the drawn tiles and the stock making one stock
// order that begins with the indicator; anything else gives no document and a reason. A version 1
// file is read into the same document.
std::string WriteGameDocument(const GameDocument& document);
std::optional<GameDocument> ReadGameDocument(std::string_view text, std::string* error = nullptr);

}  // namespace okey
