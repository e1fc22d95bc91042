/*
 * Fills and shows the score table over the life of a game. Names go in first, each round then
 * appends a row of dashes that later receives the seats' scores, and the mode given at pop-up
 * decides which buttons, notes and background appear. The text lists are collected from the scene
 * once, on the first call that needs them, so calls may come before or after Awake. A round's
 * breakdowns take their round number from the current row count, so they must be set after that
 * round's row is added and before the next one. Scene parts left null are skipped.
 */
#include "game/flow/Scoreboard.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/config/DataContainer.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerControllerBase.h"
#include "game/flow/RoundDetails.h"
#include "game/localization/LocalizationManager.h"
#include "game/model/PlayerCard.h"
#include "game/model/Seat.h"
#include "game/profile/ProfileOwner.h"

namespace okey {

namespace {

std::string Localized(const std::string& key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

void SetShown(engine::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetLabel(engine::SceneObject* button, const std::string& text) {
    if (!button) return;
    if (auto* label = button->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}

void SetText(engine::Text* t, const std::string& text) {
    if (t) t->SetText(text);
}

}  // namespace

// The search can return a text on the row object itself, which is no column, so it is left out.
// The order found is the column order: in a round row index 0 is the number and index s + 1 is
// seat s; in the name and total rows index s is seat s.
std::vector<engine::Text*> Scoreboard::TextsOf(const engine::SceneObject* row) {
    std::vector<engine::Text*> texts;
    if (!row) return texts;
    for (engine::Text* t : row->GetComponentsInChildren<engine::Text>(true))
        if (t->gameObject() != row) texts.push_back(t);
    return texts;
}

TableContext& Scoreboard::Context() const {
    return context ? *context : TableContext::Detached();
}

void Scoreboard::Awake() {
    EnsureInitialized();
}

void Scoreboard::EnsureInitialized() {
    // The flag goes up before the work and is never lowered, so the texts are collected and the
    // buttons labelled once, however many calls arrive.
    if (initialized) return;
    initialized = true;
    names = TextsOf(nameRow);
    totalScores = TextsOf(totalScoreRow);
    // A wrong count is only logged. The loops over these lists stop at their real sizes, so a row
    // with three texts leaves the fourth seat unwritten instead of reading past the end.
    if (names.size() != 4 || totalScores.size() != 4)
        engine::Log::Error("score table rows hold {} names and {} totals; four of each expected",
                           names.size(), totalScores.size());
    rows.clear();
    SetLabel(quitButton, Localized("Quit"));
    SetLabel(continueButton, Localized("Continue"));
    SetLabel(newGameButton, Localized("Play_Again"));
    if (notEnoughGold) {
        if (auto* note = notEnoughGold->GetComponentInChildren<engine::Text>(true))
            note->SetText(Localized("Insufficient_Gold"));
    }
}

void Scoreboard::Initialize(const std::vector<std::string>& playerNames) {
    EnsureInitialized();
    // Kept unescaped for the details view, while the row itself gets the escaped form.
    plainNames = playerNames;
    // Names are player-typed: shown literally, never read as rich-text tags.
    for (size_t i = 0; i < names.size() && i < playerNames.size(); ++i)
        names[i]->SetText(engine::RichText::Escape(playerNames[i]));
    for (engine::Text* t : totalScores) t->SetText("-");
}

void Scoreboard::ResetScoreboard() {
    EnsureInitialized();
    // The objects are destroyed while their pointers are still listed; clearing the list then
    // makes RowCount 0, so the next round starts again at "1.".
    for (engine::SceneObject* row : rows) row->Destroy();
    rows.clear();
    if (roundsTable) roundsTable->SetSizeDelta({0.0f, kContainerMargin});
    for (engine::Text* t : totalScores) t->SetText("-");
    SetText(title, Localized("Score_Table"));
    if (subtitle) subtitle->gameObject()->SetActive(true);
    SetRoundEnding("");
    SetDealReveal("");
    hasBreakdowns = false;
    if (details) details->Hide();
}

void Scoreboard::SetDealReveal(const std::string& text) {
    dealRevealText = text;
    SetText(dealReveal, text);
}

void Scoreboard::SetBreakdowns(const std::array<rules::RoundBreakdown, 4>& seatBreakdowns,
                               rules::FinishType finish) {
    breakdowns = seatBreakdowns;
    hasBreakdowns = true;
    // Rows are numbered from 1, so the count is the number of the newest row: with three rows
    // these breakdowns belong to round 3.
    breakdownRound = RowCount();
    if (details) details->finish = finish;
}

void Scoreboard::ShowDetails(int seat) {
    // shownType is the mode of the last PopUp, so a table opened during play refuses details even
    // when an earlier round's breakdowns are still held.
    if (!details || !hasBreakdowns || shownType == Type::Regular || seat < 0 || seat > 3) return;
    const auto i = static_cast<size_t>(seat);
    details->Show(i < plainNames.size() ? plainNames[i] : std::string(), breakdownRound, breakdowns[i]);
    details->ShowDeal(dealRevealText);
}

void Scoreboard::SetRoundEnding(const std::string& text) {
    SetText(roundEnding, text);
}

void Scoreboard::AddRow() {
    EnsureInitialized();
    if (!roundRowTemplate || !roundsTable) {
        engine::Log::Error("score table has no round row template or container; row not added");
        return;
    }
    engine::SceneObject& row =
        gameObject()->scene()->Instantiate(roundRowTemplate, roundsTable->gameObject());
    rows.push_back(&row);
    // Traced for the third row: count is 3, the container becomes 50 * 3 + 200 = 350 high, the row
    // sits at y = -100, its label is "3." and the range scrolled into view is 100 to 150. The row
    // is pushed first so that the count includes it.
    const float count = static_cast<float>(rows.size());
    roundsTable->SetSizeDelta({0.0f, kRowHeight * count + kContainerMargin});
    // Rows stack downwards from the top of the container.
    if (auto* rect = row.GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({rect->anchoredPosition().x, -kRowHeight * (count - 1.0f)});
    const std::vector<engine::Text*> texts = TextsOf(&row);
    for (size_t k = 0; k < texts.size(); ++k)
        texts[k]->SetText(k == 0 ? std::to_string(rows.size()) + "." : std::string("-"));
    // In long games the newest round must be in view when the table pops up.
    if (engine::SceneObject* view = roundsTable->gameObject()->parent())
        if (auto* scroll = view->GetComponent<engine::ScrollList>())
            scroll->ScrollToShow(kRowHeight * (count - 1.0f), kRowHeight * count);
}

void Scoreboard::SetLastRowValues(const std::vector<int>& scores) {
    EnsureInitialized();
    if (rows.empty()) return;
    const std::vector<engine::Text*> texts = TextsOf(rows.back());
    // Column 0 holds the round number, so score k goes to text k + 1. Writing the bound as k + 1 <
    // size also holds for a row without texts, where size - 1 would wrap around.
    for (size_t k = 0; k + 1 < texts.size() && k < scores.size(); ++k)
        texts[k + 1]->SetText(std::to_string(scores[k]));
}

void Scoreboard::SetTotalScoreValues(const std::vector<int>& values) {
    EnsureInitialized();
    for (size_t k = 0; k < totalScores.size() && k < values.size(); ++k)
        totalScores[k]->SetText(std::to_string(values[k]));
}

void Scoreboard::SetPoints(int playerIndex, int lastRowScore, int totalScore) {
    EnsureInitialized();
    if (playerIndex < 0 || playerIndex > 3) return;
    const auto i = static_cast<size_t>(playerIndex);
    if (!rows.empty()) {
        const std::vector<engine::Text*> texts = TextsOf(rows.back());
        if (i + 1 < texts.size()) texts[i + 1]->SetText(std::to_string(lastRowScore));
    }
    if (i < totalScores.size()) totalScores[i]->SetText(std::to_string(totalScore));
}

void Scoreboard::PopUp(int typeValue) {
    // The range test comes before the cast, so an unknown number such as 3 never reaches the
    // switch, which has no default case.
    if (typeValue < 0 || typeValue > 2) {
        engine::Log::Warn("score table mode {} is unknown; showing the regular table", typeValue);
        typeValue = 0;
    }
    PopUp(static_cast<Type>(typeValue));
}

void Scoreboard::PopUp(Type type) {
    EnsureInitialized();
    gameObject()->SetActive(true);
    // Remembered for ShowDetails, which tells a settled round from one in play by it.
    shownType = type;
    if (details) details->Hide();
    // The opened seal and the details belong to the round just settled, not to one in play.
    const bool afterRound = type != Type::Regular;
    SetShown(dealReveal ? dealReveal->gameObject() : nullptr, afterRound);
    SetShown(dealCheck, afterRound);
    SetShown(detailsHint, afterRound && hasBreakdowns);

    const std::string typeName =
        Context().GetGameType() == GameType::Folding ? Localized("Game_Type_2") : Localized("Game_Type_1");
    SetText(subtitle, std::to_string(Context().RoundCount()) + " / " +
                          std::to_string(Context().TotalRoundCount()) + " " + typeName);

    switch (type) {
        case Type::EndOfGame: {
            SetShown(closeButton, false);
            SetShown(continueButton, false);
            SetShown(quitButton, true);
            DataContainer* data = DataContainer::Instance();
            // The flag works once: it is lowered at the end of this branch, so the next game's end
            // takes the other branch and weighs the gold against the bet.
            if (data && data->DisableNewGameButtonForFirstGame) {
                // The very first game after the privacy notice offers only Quit, in the middle.
                SetShown(newGameButton, false);
                if (quitButton) {
                    if (auto* rect = quitButton->GetComponent<engine::RectTransform>())
                        rect->SetAnchoredPosition({0.0f, rect->anchoredPosition().y});
                }
                data->DisableNewGameButtonForFirstGame = false;
            } else {
                ProfileOwner* store = ProfileOwner::Inst();
                // A missing profile or data container counts as enough gold. Otherwise holding
                // exactly the bet suffices: 500 gold against a bet of 500 still offers a new game,
                // while 499 shows the note instead.
                const bool enoughGold =
                    !store || !data || store->PlayerData().CurrentGold >= data->CurrentBet;
                SetShown(newGameButton, enoughGold);
                SetShown(notEnoughGold, !enoughGold);
            }
            PlayerControllerBase* leader = Context().GetLeadPlayer();
            std::string leaderName;
            if (leader && leader->PlayerSeat() && leader->PlayerSeat()->PlayerCard())
                leaderName = leader->PlayerSeat()->PlayerCard()->NameString();
            SetText(title, engine::RichText::Escape(leaderName) + Localized("Won_Game"));
            SetShown(roundEnding ? roundEnding->gameObject() : nullptr, true);
            // The seat is tested for null before the comparison, since a leader without a seat
            // would otherwise match a missing user seat.
            const bool userLeads =
                leader && leader->PlayerSeat() && leader->PlayerSeat() == Context().UserSeat();
            // The background is hidden at every other end; only a user's win shows it.
            SetShown(winBackground, userLeads);
            break;
        }
        case Type::EndOfRound:
            SetShown(roundEnding ? roundEnding->gameObject() : nullptr, true);
            SetShown(closeButton, false);
            SetShown(quitButton, true);
            SetShown(continueButton, true);
            SetShown(newGameButton, false);
            SetShown(winBackground, false);
            SetShown(notEnoughGold, false);
            break;
        case Type::Regular:
            // Looking at the table during a round: the last round's ending is old news.
            SetShown(roundEnding ? roundEnding->gameObject() : nullptr, false);
            SetShown(closeButton, true);
            SetShown(quitButton, false);
            SetShown(continueButton, false);
            SetShown(newGameButton, false);
            SetShown(winBackground, false);
            SetShown(notEnoughGold, false);
            break;
    }
}

void Scoreboard::PopDown() {
    gameObject()->SetActive(false);
}

bool Scoreboard::IsShown() const {
    return gameObject()->activeInHierarchy();
}

std::vector<std::string> Scoreboard::RowTexts(int r) const {
    std::vector<std::string> out;
    // r counts from 0, so r = 0 is the row labelled "1."; an index out of range gives an empty
    // list.
    if (r < 0 || r >= RowCount()) return out;
    for (engine::Text* t : TextsOf(rows[static_cast<size_t>(r)])) out.push_back(t->text());
    return out;
}

std::vector<std::string> Scoreboard::NameTexts() const {
    std::vector<std::string> out;
    for (engine::Text* t : names) out.push_back(t->text());
    return out;
}

std::vector<std::string> Scoreboard::TotalTexts() const {
    std::vector<std::string> out;
    for (engine::Text* t : totalScores) out.push_back(t->text());
    return out;
}

}  // namespace okey
