#pragma once
// The score table: the players' names, one row per round of the game, the game totals, and the
// buttons that lead on after a round (Continue, Quit) or after the game (Play again, Quit). During a
// round the user can open it to look (Regular mode, with a Close button).
//
// The scene wires the parts below and the buttons' actions; the component fills and shows them.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "game/rules/RoundBreakdown.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace okey {

class RoundDetails;
class TableContext;

class Scoreboard : public engine::Component {
  public:
    // The table whose game the score table shows (the game manager binds it); the detached
    // context until then.
    void BindTable(TableContext& table) { context = &table; }
    TableContext& Context() const;

    enum class Type : int { Regular = 0, EndOfRound = 1, EndOfGame = 2 };

    // Height of one round row and the room kept around the rows, in canvas units.
    static constexpr float kRowHeight = 50.0f;
    static constexpr float kContainerMargin = 200.0f;

    // --- Scene data ---
    engine::Text* title = nullptr;
    engine::Text* subtitle = nullptr;
    // How the last round ended ("Emma finished with the okey."), shown at a round's and a game's end.
    engine::Text* roundEnding = nullptr;
    void SetRoundEnding(const std::string& text);
    // Rows of exactly four texts each (seat 0..3 in child order).
    engine::SceneObject* nameRow = nullptr;
    engine::SceneObject* totalScoreRow = nullptr;
    // The container of round rows (the content of the table's scroll list).
    engine::RectTransform* roundsTable = nullptr;
    // One round row: a number text followed by four score texts.
    engine::Scene::Template roundRowTemplate;
    engine::SceneObject* closeButton = nullptr;
    engine::SceneObject* quitButton = nullptr;
    engine::SceneObject* continueButton = nullptr;
    engine::SceneObject* newGameButton = nullptr;
    engine::SceneObject* winBackground = nullptr;
    engine::SceneObject* notEnoughGold = nullptr;
    // After a round: the line opening the round's deal seal (seed and salt), the line saying in a
    // player's words that the deal was sealed before the round and can be checked (the command is
    // in the round details), and the hint that a name opens the seat's details. Hidden while a
    // round is played.
    engine::Text* dealReveal = nullptr;
    engine::SceneObject* dealCheck = nullptr;
    engine::SceneObject* detailsHint = nullptr;
    // The details view of one seat (RoundDetails), opened by ShowDetails.
    RoundDetails* details = nullptr;

    // The opened seal of the round just settled (shown on the table and in the round details).
    void SetDealReveal(const std::string& text);
    const std::string& DealReveal() const { return dealRevealText; }
    // How each seat's score of the round just settled is made up (index = seat).
    void SetBreakdowns(const std::array<rules::RoundBreakdown, 4>& breakdowns, rules::FinishType finish);
    // Opens the details of a seat of the last settled round; nothing while a round is played (the
    // Regular table) or before any round was settled.
    void ShowDetails(int seat);
    bool HasBreakdowns() const { return hasBreakdowns; }

    // Writes the four names; every total shows "-".
    void Initialize(const std::vector<std::string>& names);
    // Removes every round row; totals "-"; the title reads "Score table"; the subtitle shows.
    void ResetScoreboard();
    // Appends the row of a new round ("1.", "2.", ... and four "-").
    void AddRow();
    // The newest row's four scores.
    void SetLastRowValues(const std::vector<int>& scores);
    // The four game totals.
    void SetTotalScoreValues(const std::vector<int>& totalScoreValues);
    // One seat's newest-row score and game total.
    void SetPoints(int playerIndex, int lastRowScore, int totalScore);
    // Shows the table in the given mode (the number form is for buttons: 0 Regular, 1, 2).
    void PopUp(Type type);
    void PopUp(int typeValue);
    // Hides the table.
    void PopDown();

    void Awake() override;

    // Read-outs.
    bool IsShown() const;
    const std::vector<engine::SceneObject*>& Rows() const { return rows; }
    int RowCount() const { return static_cast<int>(rows.size()); }
    // The texts of round row r (number first), of the names and of the totals.
    std::vector<std::string> RowTexts(int r) const;
    std::vector<std::string> NameTexts() const;
    std::vector<std::string> TotalTexts() const;

  private:
    TableContext* context = nullptr;
    void EnsureInitialized();
    static std::vector<engine::Text*> TextsOf(const engine::SceneObject* row);

    std::vector<engine::Text*> names;
    std::vector<engine::Text*> totalScores;
    std::vector<engine::SceneObject*> rows;
    bool initialized = false;
    std::vector<std::string> plainNames;
    std::array<rules::RoundBreakdown, 4> breakdowns{};
    bool hasBreakdowns = false;
    std::string dealRevealText;
    int breakdownRound = 0;
    Type shownType = Type::Regular;
};

}  // namespace okey
