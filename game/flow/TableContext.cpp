/*
 * Answers what is asked about a table by reading the bound game manager's fields at each call, so
 * a caller sees the current round and not a copy. Without a manager the getters give null, empty
 * or starting values, and the operations that need one return at once. The two quit operations
 * work either way, because they discard the game in progress and load the menu without touching
 * the manager. The openings do more than forward: they store a new threshold in the tally, then
 * announce the opening through the player card, a sound and a message.
 */
#include "game/flow/TableContext.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/config/DataContainer.h"
#include "game/flow/FlowServices.h"
#include "game/flow/GameInProgress.h"
#include "game/flow/GameManager.h"
#include "game/flow/PopUpMessage.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/TableCues.h"
#include "game/localization/LocalizationManager.h"
#include "game/model/PlayerCard.h"
#include "game/model/RoundView.h"
#include "game/model/Seat.h"
#include "game/rules/Opening.h"
#include "game/rules/Settlement.h"

namespace okey {

namespace {

// Seats() returns a reference, so its answer without a manager needs an array that outlives the
// call; the braces make all four pointers null.
const std::array<Seat*, 4> kNoSeats{};

std::string Localized(const std::string& key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

// A value outside the two named types comes back as its number, so 7 gives "7" and the analytics
// event still tells which type was played.
std::string GameTypeName(GameType type) {
    switch (type) {
        case GameType::Normal:
            return "Normal";
        case GameType::Folding:
            return "Folding";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace

TableContext& TableContext::Detached() {
    static TableContext detached;
    return detached;
}

Tile* TableContext::Indicator() const {
    return manager ? manager->indicator : nullptr;
}
TilePile* TableContext::Pile() const {
    return manager ? manager->tilePile : nullptr;
}
::okey::Table* TableContext::GetTable() const {
    return manager ? manager->table : nullptr;
}
Seat* TableContext::UserSeat() const {
    return manager ? manager->seats[0] : nullptr;
}
const std::array<Seat*, 4>& TableContext::Seats() const {
    return manager ? manager->seats : kNoSeats;
}
// The reference is to the live store, so a caller can change the round through it although this
// method is const.
RoundStore& TableContext::Store() const {
    return manager ? manager->roundStore : RoundView::Store();
}

// A default-built tally stands in without a manager; it is static because a reference to it leaves
// the function.
const rules::GameTally& TableContext::Tally() const {
    static const rules::GameTally fresh;
    return manager ? manager->tally : fresh;
}
GameType TableContext::GetGameType() const {
    return manager ? manager->gameType : GameType::Normal;
}
PlayerControllerBase* TableContext::UserController() const {
    return manager ? manager->userPlayerController : nullptr;
}
Scoreboard* TableContext::GetScoreboard() const {
    return manager ? manager->scoreboard : nullptr;
}
PlayerControllerBase* TableContext::GetLeadPlayer() const {
    if (!manager) return nullptr;
    const int lead = rules::LeadSeat(manager->tally.gameScores);
    const auto& controllers = manager->playerControllers;
    // The cast turns a negative seat into a huge number, so this one comparison rejects -1 as well
    // as a seat past the end, and gives null while there are no controllers.
    return static_cast<size_t>(lead) < controllers.size() ? controllers[static_cast<size_t>(lead)] : nullptr;
}
bool TableContext::SoundsOn() const {
    return TableCues::SoundsOn();
}

void TableContext::EndTurn(PlayerControllerBase* controller, bool finished,
                           rules::FinishType finishType) const {
    if (manager) manager->EndTurnInternal(controller, finished, finishType);
}

void TableContext::OpenedSerial(PlayerControllerBase* controller, int score) const {
    if (!manager) return;
    const bool folding = manager->gameType == GameType::Folding;
    // Bound by reference, so the assignment below writes into the manager's tally, where
    // MinValueToOpenSerial() reads it for later openings.
    int& threshold = manager->tally.minValueToOpenSerial;
    threshold = rules::ThresholdAfterOpening(folding, threshold, score);
    // Comes after the threshold is stored, so anything it reads from the tally is already the new
    // value.
    if (folding) manager->UpdateIndicators();
    // Any link of this chain may be null; then just the status text is left out, and the sound and
    // the message still follow.
    if (controller && controller->PlayerSeat() && controller->PlayerSeat()->PlayerCard())
        controller->PlayerSeat()->PlayerCard()->SetStatusString(GameManager::OpeningStatus(score, false));
    TableCues::Play(TableCue::Opening);
    // The number stands between two localized parts with nothing added, so a score of 101 reads as
    // part 1, "101", part 2, and any spaces must be in the texts themselves.
    DisplayMessage(manager->CardName(controller) + Localized("AI_Opened_Serial_Part_1") +
                   std::to_string(score) + Localized("AI_Opened_Serial_Part_2"));
}

// Takes the same steps as OpenedSerial, but against the pair threshold: a count of 5 can move
// minNumberToOpenDouble and leaves minValueToOpenSerial alone. The true passed to OpeningStatus
// marks the opening as one by pairs.
void TableContext::OpenedDouble(PlayerControllerBase* controller, int count) const {
    if (!manager) return;
    const bool folding = manager->gameType == GameType::Folding;
    int& threshold = manager->tally.minNumberToOpenDouble;
    threshold = rules::ThresholdAfterOpening(folding, threshold, count);
    if (folding) manager->UpdateIndicators();
    if (controller && controller->PlayerSeat() && controller->PlayerSeat()->PlayerCard())
        controller->PlayerSeat()->PlayerCard()->SetStatusString(GameManager::OpeningStatus(count, true));
    TableCues::Play(TableCue::Opening);
    DisplayMessage(manager->CardName(controller) + Localized("AI_Opened_Double_Part_1") +
                   std::to_string(count) + Localized("AI_Opened_Double_Part_2"));
}

void TableContext::AddPenalty(PlayerControllerBase* controller, PenaltyReason reason) const {
    if (manager) manager->AddPenalty_Impl(controller, reason);
}

void TableContext::DisplayMessage(const std::string& message) const {
    // Where no laid set is covered.
    if (manager && manager->popUpMessage) manager->popUpMessage->DisplayMessage(message, manager->table);
}

void TableContext::StartGame() const {
    if (manager) manager->StartGameInternal();
}

void TableContext::ContinueNextRound() const {
    if (!manager) return;
    // A second press while the next round is already being played would deal it again.
    if (manager->isRoundInProgress) {
        engine::Log::Warn("continue pressed while a round is in progress; ignored");
        return;
    }
    manager->StartNewRound();
}

void TableContext::ShowAd() const {
    if (manager) manager->RequestInterstitial();
}

void TableContext::QuitGame() const {
    GameInProgress::Discard();
    engine::Engine::Get().LoadScene(SceneIndex::Menu);
}

void TableContext::QuitGameWithoutCompletingGame() const {
    // Without analytics only the event is skipped; the game is still discarded and the menu
    // loaded. A missing data container reports "Room 0", and a context without a manager reports
    // "Type Normal".
    if (FlowAnalytics* analytics = FlowAnalytics::Current()) {
        const DataContainer* data = DataContainer::Instance();
        analytics->SendProgressionEvent(
            static_cast<int>(FlowAnalytics::ProgressionStatus::Fail), "Quit before completing",
            "Room " + std::to_string(data ? data->RoomIndex : 0), "Type " + GameTypeName(GetGameType()), -1);
    }
    GameInProgress::Discard();
    engine::Engine::Get().LoadScene(SceneIndex::Menu);
}

}  // namespace okey
