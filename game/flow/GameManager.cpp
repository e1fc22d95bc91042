/*
 * Runs the table from the stake to the saved result: it sets up four seats, deals sealed rounds,
 * passes the turn, settles scores and pays the user who wins. Start prepares the seats and then
 * either resumes a saved game or begins a new one. A finished turn goes through EndTurnProcess,
 * which flags the next seat's turn for Update to begin, or settles the round and, after the last
 * one, ends the game. The steps share the tally, the current seat and the gold on the table and in
 * the pot. Each boundary is noted for the saved game only after this state has moved on.
 */
#include "game/flow/GameManager.h"

#include <algorithm>
#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManager.h"
#include "game/config/DataContainer.h"
#include "game/economy/GameDynamics.h"
#include "game/economy/GoldFormatter.h"
#include "game/flow/ControllerRegistry.h"
#include "game/flow/FlowServices.h"
#include "game/flow/GameInProgress.h"
#include "game/flow/PopUpMessage.h"
#include "game/flow/PotBroken.h"
#include "game/flow/SceneIndex.h"
#include "game/flow/Scoreboard.h"
#include "game/flow/TableCues.h"
#include "game/localization/LocalizationManager.h"
#include "game/model/Board.h"
#include "game/model/PlayerCard.h"
#include "game/model/PutPile.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/SpriteRegistry.h"
#include "game/model/Table.h"
#include "game/model/Tile.h"
#include "game/model/TilePile.h"
#include "game/profile/GameSettings.h"
#include "game/profile/ProfileOwner.h"
#include "game/rules/RoundState.h"

namespace okey {

namespace {

std::string Localized(const std::string& key) {
    return LocalizationManager::GetLocalizedText(key, LocalizationManager::TextType::NORMAL);
}

// The text with its placeholder (as "{points}") replaced by the value.
std::string WithValue(std::string text, const std::string& placeholder, const std::string& value) {
    // Only the first occurrence is replaced, and a text without the placeholder comes back
    // unchanged, so a translation that leaves it out still shows.
    if (const size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

std::string GameTypeName(GameType type) {
    switch (type) {
        case GameType::Normal:
            return "Normal";
        case GameType::Folding:
            return "Folding";
    }
    // Reached only by a value outside the enumerators, for instance a game type read from a
    // profile; it is then named by its number.
    return std::to_string(static_cast<int>(type));
}

void ShowNumber(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

std::string GameManager::RoundFinishTypeName(RoundFinishType type) {
    switch (type) {
        case RoundFinishType::Regular:
            return "Regular";
        case RoundFinishType::Finished:
            return "Finished";
        case RoundFinishType::FinishedWithOpenedDoubles:
            return "FinishedWithOpenedDoubles";
        case RoundFinishType::Okey:
            return "Okey";
        case RoundFinishType::FromHand:
            return "FromHand";
        case RoundFinishType::FromHandAndOkey:
            return "FromHandAndOkey";
    }
    return std::to_string(static_cast<int>(type));
}

void GameManager::EndTurnInternal(PlayerControllerBase* playerController, bool finished,
                                  RoundFinishType finishType) {
    EndTurnProcess(playerController, finished, finishType);
}

void GameManager::RequestInterstitial() {
    // Without an advert service the request simply does nothing.
    if (FlowAdverts* ads = FlowAdverts::Current()) ads->ShowInterstitial(100, [] {});
}

// --- Engine-driven ---

void GameManager::Awake() {
    if (instance && instance != this) {
        // A second game manager in the scene takes no part: the first one runs the table.
        engine::Log::Warn("a second game manager in the scene is switched off");
        SetEnabled(false);
        return;
    }
    instance = this;
    RoundView::Register(this);
}

void GameManager::OnDestroy() {
    // A second, switched-off manager can be destroyed too; the check keeps it from clearing the
    // pointer to the one that runs the table.
    if (instance == this) instance = nullptr;
    RoundView::Unregister(this);
}

void GameManager::Start() {
    if (instance != this) return;
    // A game to resume is played by the kinds of controller that played it.
    GameInProgress::ChooseControllers(*this);
    // Controllers and seats have to be in place before a resume, because the saved round is laid
    // out on them. Both ways on, resumed or new, rely on this step.
    Initialize();
    // A game left by a crash or a closed window goes on where it stood.
    if (GameInProgress::ResumePending(*this)) return;
    StartGameInternal();
}

void GameManager::Update() {
    if (instance != this) return;
    GameInProgress::Poll(*this);
    if (!_doBeginNextTurn) return;
    // Cleared before the turn begins, so that a turn which ends inside OnTurnBegin can set the
    // flag again for the seat after it. Clearing it afterwards would lose that hand-over and the
    // table would stop.
    _doBeginNextTurn = false;
    if (currentPlayerIndex >= 0 && static_cast<size_t>(currentPlayerIndex) < playerControllers.size())
        playerControllers[static_cast<size_t>(currentPlayerIndex)]->OnTurnBegin();
}

// --- The steps ---

void GameManager::Initialize() {
    if (initialized) return;
    // Set at once, so a second call neither makes another set of controllers nor wipes the scores.
    initialized = true;
    const GameConfiguration& rules = *ConfigManager::GameConfig;
    // A name that names no controller keeps the default one of that seat.
    const GameConfiguration defaults;
    playerControllerType =
        ControllerRegistry::Resolve(rules.PlayerControllerTypeName, defaults.PlayerControllerTypeName);
    aiControllerType = ControllerRegistry::Resolve(rules.AIControllerTypeName, defaults.AIControllerTypeName);
    std::string userType = userSeatPlayedByComputer ? aiControllerType : playerControllerType;
    // A kind named for seat 0 counts only when the computer plays that seat; otherwise the user's
    // controller type stands whatever seatControllerTypes says.
    if (userSeatPlayedByComputer && !seatControllerTypes[0].empty())
        userType = ControllerRegistry::Resolve(seatControllerTypes[0], aiControllerType);
    // The difficulty chosen in the settings screen (gameSettings.json) picks the computer seats' kind.
    std::string computerType = aiControllerType;
    // The difficulty setting has a say only while the configuration keeps the default computer
    // controller. A configuration that names another kind wins over Hard, and so does a kind
    // chosen for a single seat further down.
    if (aiControllerType == defaults.AIControllerTypeName && ControllerRegistry::Has(kHardControllerType) &&
        GameSettings::LoadCurrent().difficulty == Difficulty::Hard)
        computerType = kHardControllerType;

    engine::Scene& scene = *gameObject()->scene();
    engine::SceneObject& holder = scene.Create("Player Controllers");
    playerControllers.clear();
    // A user controller that is already set is kept and only moved under the holder; one is
    // created only when there is none.
    if (userPlayerController) {
        userPlayerController->gameObject()->SetParent(&holder);
    } else {
        engine::SceneObject& o = scene.Create("Player Controller 0", &holder);
        userPlayerController = &ControllerRegistry::Create(userType, o, true);
        controllerTypes[0] = userType;
        // A computer player at the user's seat plays for the user: the user's rack stays face up.
        if (userSeatPlayedByComputer) userPlayerController->SetPlayerControlled(true);
    }
    // The position in this list is the seat number: the user goes in first as 0, then the computer
    // seats 1 to 3. SeatIndexOf and the turn order depend on it.
    playerControllers.push_back(userPlayerController);
    for (int i = 1; i < 4; ++i) {
        engine::SceneObject& o = scene.Create("Player Controller " + std::to_string(i), &holder);
        const std::string& chosen = seatControllerTypes[static_cast<size_t>(i)];
        const std::string type =
            chosen.empty() ? computerType : ControllerRegistry::Resolve(chosen, computerType);
        playerControllers.push_back(&ControllerRegistry::Create(type, o, false));
        controllerTypes[static_cast<size_t>(i)] = type;
    }

    for (PlayerControllerBase* controller : playerControllers) controller->BindTable(context);
    if (scoreboard) scoreboard->BindTable(context);
    for (int i = 0; i < 4; ++i) {
        Seat* seat = seats[static_cast<size_t>(i)];
        if (!seat) {
            engine::Log::Error("game manager: seat {} is missing", i);
            continue;
        }
        seat->SetOwningPlayer(playerControllers[static_cast<size_t>(i)]);
        // Each seat learns the seats before and after it in turn order. For seat 0 these are 3 and
        // 1, for seat 3 they are 2 and 0. Adding 3 instead of subtracting 1 keeps the index from
        // going negative.
        seat->SetProperties(seats[static_cast<size_t>((i + 3) % 4)], seats[static_cast<size_t>((i + 1) % 4)]);
    }
    tally.gameScores = {};
    tally.roundScores = {};
}

void GameManager::StartGameInternal() {
    // Has to come first: it sets the bet and takes it from the gold in memory, and the stake's
    // record on the next step is made from that bet.
    GetSettings();
    // The stake reaches the device with the game's first saved game, its record (written first).
    GameInProgress::StakeTaken(betValue);
    SetBetTexts();
    // Counted before the deal, because the seed hook, the seal's log lines and the round reports
    // all use it as the number of the current game.
    ++gamesStarted;

    const DataContainer* data = DataContainer::Instance();
    if (FlowAnalytics* analytics = FlowAnalytics::Current()) {
        analytics->SendProgressionEvent(static_cast<int>(FlowAnalytics::ProgressionStatus::Start), "New game",
                                        "Room " + std::to_string(data ? data->RoomIndex : 0),
                                        "Type " + GameTypeName(gameType), -1);
    }

    FillPlayerCards();

    tally.gameScores = {};
    tally.roundScores = {};
    roundHistory.clear();
    if (scoreboard) scoreboard->ResetScoreboard();
    // StartNewRound raises this to 1, and it recognises a game's first round by the 0 it finds
    // here.
    tally.round = 0;
    StartNewRound();
}

void GameManager::FillPlayerCards() {
    const DataContainer* data = DataContainer::Instance();
    // Names, avatars and gold are filled in, and the scoreboard gets its names, only when there is
    // a profile store.
    if (ProfileOwner* store = ProfileOwner::Inst()) {
        const PlayerSaveData& profile = store->PlayerData();
        std::vector<std::string> names(4);
        for (int i = 0; i < 4; ++i) {
            Seat* seat = seats[static_cast<size_t>(i)];
            PlayerCard* card = seat ? seat->PlayerCard() : nullptr;
            if (i == 0) {
                if (card) {
                    if (data && data->AvatarsSO)
                        card->SetAvatarSprite(
                            SpriteRegistry::Get(data->AvatarsSO->GetUserAvatar(profile.AvatarIndex)));
                    card->SetNameString(profile.PlayerName.value_or(std::string()));
                    card->SetGoldString(GoldFormatter::FormatGold(profile.CurrentGold));
                }
            } else if (data && data->BotInfos[static_cast<size_t>(i - 1)]) {
                // The opponents are stored without the user, so seat 1 takes entry 0 and seat 3
                // takes entry 2.
                const BotInfo& bot = *data->BotInfos[static_cast<size_t>(i - 1)];
                if (card) {
                    if (profile.ShowOpponentAvatars)
                        card->SetAvatarSprite(SpriteRegistry::Get(bot.BotAvatar));
                    else
                        card->SetAvatarSprite(bot.BotSex == BotInfo::Sex::Female ? avatarJaneDoe
                                                                                 : avatarJohnDoe);
                    card->SetNameString(bot.BotName);
                    card->SetGoldString(GoldFormatter::FormatGold(bot.BotTotalGold));
                }
            }
            // Read back from the card, so the scoreboard shows the same name as the table. A seat
            // without a card keeps an empty name and the list still has four entries in seat
            // order.
            if (card) names[static_cast<size_t>(i)] = card->NameString();
        }
        if (scoreboard) scoreboard->Initialize(names);
    }
}

// Takes the settings of a new game from the profile and the chosen room, and moves the stake out
// of the user's gold in memory only. Nothing is saved here. Without a profile or data container
// the earlier values stay and no stake is taken.
void GameManager::GetSettings() {
    ProfileOwner* store = ProfileOwner::Inst();
    const DataContainer* data = DataContainer::Instance();
    if (!store || !data) return;
    PlayerSaveData& profile = store->PlayerData();
    gameType = profile.CurrentGameType;
    betValue = data->CurrentBet;
    // Gold stays in its sane range whatever a damaged profile or saved game held.
    profile.CurrentGold = PlayerSaveData::SaneGoldSum(profile.CurrentGold, -betValue);
    const std::int64_t stakes = PlayerSaveData::SaneGoldTimes(betValue, 4);
    // A fifth of the four stakes goes to the pot and the rest lies on the table. A bet of 1000
    // gives stakes of 4000, 800 for the pot and 3200 on the table. The table's part is found by
    // subtraction, so what the whole-number division drops stays on the table: a bet of 2 gives 8,
    // split into 1 and 7.
    const std::int64_t potPart = stakes / 5;
    goldOnTable = stakes - potPart;
    // The pot is added to, not set, so it grows from game to game until somebody breaks it.
    potShare = PlayerSaveData::SaneGoldSum(potShare, potPart);
    // A damaged profile could ask for no rounds at all; a game has at least one.
    tally.totalRounds = profile.CurrentRoundCount;
    if (tally.totalRounds < 1) {
        engine::Log::Warn("profile asks for {} rounds per game; playing 1", tally.totalRounds);
        tally.totalRounds = 1;
    }
    isPotBroken = false;
    potBrokenByUser = false;
}

void GameManager::SetBetTexts() {
    ShowNumber(goldOnTableText, std::to_string(goldOnTable));
    ShowNumber(potText, std::to_string(potShare));
}

// Fixes the round's deal and publishes its commitment before a tile is laid. It reads the starting
// seat and the round number, so both must be set beforehand. The count per seat is capped at (106
// - 2) / 4 = 26, since the indicator and the starter's extra tile come from the same stock: 4 * 26
// + 2 = 106.
void GameManager::SealNewDeal() {
    // Help switched off for the user cancels a pending okey whichever step asked for it, so the
    // steps that set the flag need not check the setting.
    if (!userHelpEnabled) _doGiveExtraJoker = false;
    rules::DealOptions options;
    options.startingSeat = currentPlayerIndex;
    options.okeyForSeat0 = _doGiveExtraJoker;
    // Sealed as one byte: only the counts a stock of 106 can serve (as the deal would cut it).
    options.tilesPerSeat = std::clamp(ConfigManager::GameConfig->distributedTileCountOnRoundStart, 0,
                                      (rules::kTilesInRound - 2) / 4);
    // A seed hook makes the deals repeatable by game and round number; without one the seed is
    // drawn from the game's generator.
    const uint64_t seed = dealSeedFor ? dealSeedFor(gamesStarted, tally.round) : engine::Random::Next();
    rules::DealSalt salt{};
    // Two 64-bit draws fill 16 bytes, highest byte first: for k = 0 the shift is 56, for k = 7 it
    // is 0, and the second draw goes to bytes 8 to 15. The salt has a generator of its own, apart
    // from the one that gives the seed.
    for (size_t half = 0; half < 2; ++half) {
        const uint64_t bits = engine::SaltRandom::Next();
        for (size_t k = 0; k < 8; ++k) salt[half * 8 + k] = static_cast<uint8_t>(bits >> (56 - 8 * k));
    }
    // The seal and the deal must be made from the same seed and options. If either changed between
    // the two calls, the opened seal would no longer reproduce the racks.
    roundSeal = rules::MakeRoundSeal(seed, options, salt);
    roundDeal = rules::DealRound(seed, options);
    // Only the commitment is logged at this point. The seed and salt would give the deal away, so
    // they wait for RevealDeal at the round's end.
    engine::Log::Info("deal seal of game {} round {}: {}", gamesStarted, tally.round,
                      rules::ToHex(roundSeal.commitment));
    if (dealSealText) {
        dealSealText->SetText(DealSealCaption(roundSeal));
        dealSealText->gameObject()->SetActive(true);
    }
}

void GameManager::RevealDeal() {
    // Taken from the seal, not from the current fields: the help flag has already been cleared
    // since the deal, and the seal holds what was really used.
    const rules::DealOptions& o = roundSeal.options;
    engine::Log::Info(
        "deal opened, game {} round {}: seed {} salt {} (starting seat {}, okey for seat 0 {}, "
        "{} tiles per seat)",
        gamesStarted, tally.round, roundSeal.seed, rules::ToHex(roundSeal.salt), o.startingSeat,
        o.okeyForSeat0 ? "yes" : "no", o.tilesPerSeat);
    // What the racks really held after the deal, for anyone comparing it with the opened seal.
    for (size_t s = 0; s < laidRacks.size(); ++s) {
        std::string tiles;
        for (const rules::TileFace& face : laidRacks[s])
            tiles += (tiles.empty() ? "" : " ") + rules::TileCode(face);
        engine::Log::Info("dealt to seat {}: {}", s, tiles);
    }
    // The score table sends the player to the log for the full seal: it must be there now, not
    // only when the app ends.
    engine::Log::Flush();
    if (scoreboard) scoreboard->SetDealReveal(DealRevealText(roundSeal));
}

// Copies the faces on the racks right after the deal, for RevealDeal to log when the round is
// over. By then the racks have changed, so it cannot be done later. A seat without a rack gets an
// empty list instead of the last round's tiles.
void GameManager::RecordLaidRacks() {
    for (size_t s = 0; s < 4; ++s) {
        laidRacks[s].clear();
        if (!seats[s] || !seats[s]->Board()) continue;
        for (const auto& row : seats[s]->Board()->Tiles())
            for (const Tile* t : row)
                if (t) laidRacks[s].push_back(t->Face());
    }
}

std::string GameManager::OpeningStatus(int value, bool pairs) {
    return std::to_string(value) + " " + Localized(pairs ? "Double" : "Serial");
}

std::string GameManager::DealSealCaption(const rules::RoundSeal& seal) {
    return Localized("Deal_Seal") + ": " + rules::ShortCommitment(seal.commitment);
}

std::string GameManager::DealRevealText(const rules::RoundSeal& seal) {
    std::string text =
        WithValue(Localized("Deal_Seal_Opened"), "{seal}", rules::ShortCommitment(seal.commitment));
    text = WithValue(text, "{seed}", std::to_string(seal.seed));
    text = WithValue(text, "{salt}", rules::ToHex(seal.salt));
    return text;
}

void GameManager::UpdateIndicators() {
    ShowNumber(indicatorSerialText, std::to_string(tally.minValueToOpenSerial));
    const std::string pairs = std::to_string(tally.minNumberToOpenDouble);
    // The digits are joined, not added: a threshold of 5 shows as 55. The caption below shows the
    // plain number.
    ShowNumber(indicatorDoubleText, pairs + pairs);
    if (indicatorDoubleCaption)
        indicatorDoubleCaption->SetText(WithValue(Localized("Caption_Open_Double_Count"), "{count}", pairs));
}

// Deals one round and starts its first turn. Counters and flags are reset first, then the deal is
// sealed, the old tiles are cleared away, and the new ones are drawn from the stock in a fixed
// order: indicator, racks of seats 0 to 3, one extra for the starter. The game is saved just
// before the first player acts.
void GameManager::StartNewRound() {
    // The very first game of a user who has never won is helped with an okey. Without a profile
    // store (tests, tools) the table plays as for a new profile, which has no win yet.
    if (tally.round == 0) {
        ProfileOwner* store = ProfileOwner::Inst();
        if (!store || store->PlayerData().GameWin == 0) _doGiveExtraJoker = true;
    }
    ++tally.round;
    currentPlayerIndex = startingPlayerIndex;
    // A hand-over still pending from before this deal must not start a second seat's turn.
    _doBeginNextTurn = false;
    turnsInRound = 0;
    roundPenalties = {};

    // Back to the defaults before UpdateIndicators, which shows whatever the tally holds.
    tally.minValueToOpenSerial = defaultValueToOpenSerial;
    tally.minNumberToOpenDouble = defaultNumberToOpenDouble;
    isRoundInProgress = true;
    UpdateIndicators();

    if (!tilePile) {
        engine::Log::Error("game manager: no stock; the round cannot be dealt");
        return;
    }
    // Comes after the round number and starting seat are set and before the stock is reset,
    // because the stock is laid out from the deal made here.
    SealNewDeal();
    tilePile->PileReset(roundDeal);
    if (table) table->TableReset();
    for (Seat* seat : seats)
        if (seat) seat->SeatReset();
    SetManager::SetManagerReset();
    if (!putPile) putPile = engine::Engine::Get().FindObjectOfType<PutPile>();
    if (putPile) putPile->PutPileReset();

    // The indicator is the first tile off the stock. Drawing a rack tile before it would shift
    // every later tile by one and the racks would no longer match the sealed deal.
    indicator = tilePile->DrawTile();
    PlaceIndicator();

    // The help okey is in the deal already: it lies on top of the stock, for seat 0's first tile.
    _doGiveExtraJoker = false;

    // As many as the deal gave each seat (a seat that does not start holds exactly that).
    const int perSeat =
        static_cast<int>(roundDeal.racks[static_cast<size_t>((currentPlayerIndex + 1) % 4)].size());
    // The count comes from the seat after the starter, as the starter's rack in the deal holds one
    // more. With 21 per seat the round uses 1 + 84 + 1 = 86 tiles and leaves 20 of the 106. A
    // missing seat's tiles are still drawn, so the other seats get the tiles meant for them.
    for (Seat* seat : seats) {
        for (int k = 0; k < perSeat; ++k) {
            Tile* tile = tilePile->DrawTile();
            if (tile && seat) seat->AddTile(tile);
        }
    }
    if (Seat* starter = seats[static_cast<size_t>(currentPlayerIndex)]) {
        if (Tile* extra = tilePile->DrawTile()) starter->AddTile(extra);
    }

    RecordLaidRacks();
    // Only the user's rack is sorted. It happens after the laid racks are recorded and before the
    // save, so the saved game has the sorted arrangement.
    if (Seat* user = seats[0]; user && user->Board())
        SetManager::SortBoard(user->Board()->SetManagerKey(), SetManager::SortType::Serial);

    tally.roundScores = {};
    if (scoreboard) scoreboard->AddRow();

    // Saved before the first turn begins, while no player has drawn or moved. For a new game this
    // is also the first record of the stake.
    GameInProgress::Note(*this, GameMoment::FirstTurnPending);
    if (static_cast<size_t>(currentPlayerIndex) < playerControllers.size())
        playerControllers[static_cast<size_t>(currentPlayerIndex)]->OnFirstTurnInRound();
}

void GameManager::PlaceIndicator() {
    if (!indicator || !tilePile) return;
    // The rules' store learns the indicator before the tile is moved on screen.
    roundStore.round.SetIndicator(indicator->Id());
    const engine::Vec3 stock = tilePile->transform()->position();
    const float tileWidth = ConfigManager::TileConfig->Scale.x;
    // Puts the tile to the left of the stock with a gap of 0.1: for a tile width of 1 its centre
    // lies 1.1 units left of the stock's, at the same height.
    indicator->PositionCorrection({stock.x - (tileWidth + 0.1f), stock.y}, 0.0f, tilePile->ShrinkScale());
    indicator->gameObject()->SetLayer(engine::Layers::Default);
    if (indicator->IsFlipped()) indicator->Flip();
}

// Gives -1 for a null controller or one that holds no seat here; callers must check before using
// it as an index.
int GameManager::SeatIndexOf(const PlayerControllerBase* controller) const {
    if (!controller) return -1;
    for (size_t i = 0; i < playerControllers.size(); ++i)
        if (playerControllers[i] == controller) return static_cast<int>(i);
    return -1;
}

std::string GameManager::CardName(const PlayerControllerBase* controller) const {
    const int i = SeatIndexOf(controller);
    // A controller outside the list falls back on the seat it holds itself; with no seat or card
    // the name is empty.
    const Seat* seat =
        i >= 0 ? seats[static_cast<size_t>(i)] : (controller ? controller->PlayerSeat() : nullptr);
    // For the message box, which reads rich text: a name shows literally, whatever it holds.
    return seat && seat->PlayerCard() ? engine::RichText::Escape(seat->PlayerCard()->NameString())
                                      : std::string();
}

void GameManager::SwitchUserControlsOff() {
    if (userPlayerController) userPlayerController->EnableControl(false);
}

// Charges a penalty at once to both the round's and the game's score, and counts it for the seat.
// The settlement later adds its points on top, and the count lets the breakdown account for the
// difference. A controller without a seat here is ignored.
void GameManager::AddPenalty_Impl(PlayerControllerBase* controller, PenaltyReason reason) {
    const int i = SeatIndexOf(controller);
    if (i < 0) return;
    const auto s = static_cast<size_t>(i);
    rules::AddPoints(i, rules::kPenaltyPoints, tally.roundScores, tally.gameScores);
    ++roundPenalties[s];
    if (scoreboard) scoreboard->SetPoints(i, tally.roundScores[s], tally.gameScores[s]);
    // "X got a penalty!" and then why, with the points it costs.
    std::string message = CardName(controller) + " " + Localized("Penalty");
    const char* why = reason == PenaltyReason::DiscardedPlayableTile ? "Penalty_Reason_Playable_Discard"
                      : reason == PenaltyReason::SecondUndo          ? "Penalty_Reason_Second_Undo"
                                                                     : "Penalty_Reason_Points";
    message += " " + WithValue(Localized(why), "{points}", std::to_string(kPenalty));
    TableCues::Play(TableCue::Penalty);
    context.DisplayMessage(message);
}

std::string GameManager::RoundEndingText(const std::string& finisherName, bool finished,
                                         RoundFinishType type) {
    // An empty stock ends the round without a finisher, so the name and the finish type are not
    // looked at.
    if (!finished) return Localized("Round_End_Stock_Empty");
    const char* key = "Round_End_Finished";
    switch (type) {
        case RoundFinishType::Regular:
        case RoundFinishType::Finished:
            break;
        case RoundFinishType::FinishedWithOpenedDoubles:
            key = "Round_End_FinishedWithOpenedDoubles";
            break;
        case RoundFinishType::Okey:
            key = "Round_End_Okey";
            break;
        case RoundFinishType::FromHand:
            key = "Round_End_FromHand";
            break;
        case RoundFinishType::FromHandAndOkey:
            key = "Round_End_FromHandAndOkey";
            break;
    }
    return WithValue(Localized(key), "{name}", finisherName);
}

// Ends a turn in one of two ways. Normally it moves on to the next seat, saves and returns. When a
// player finished or the stock is empty it settles the round: the deal is opened, points and pot
// are booked, the breakdown and report are made, and then either the next round is prepared or the
// game is finished.
void GameManager::EndTurnProcess(PlayerControllerBase* playerController, bool finished,
                                 RoundFinishType finishType) {
    // A turn ending after the round was settled is dropped; otherwise the points would be booked
    // twice.
    if (!isRoundInProgress) return;
    ++turnsInRound;
    if (!finished && !(tilePile && tilePile->Depleted())) {
        // The next turn is only flagged and begins in Update, so turns do not nest inside one
        // another's calls. The seat moves on first (3 goes to 0), because the save has to name the
        // seat that is due.
        _doBeginNextTurn = true;
        currentPlayerIndex = (currentPlayerIndex + 1) % 4;
        GameInProgress::Note(*this, GameMoment::TurnPending);
        if (onTurnEnded) onTurnEnded(turnsInRound);
        return;
    }

    isRoundInProgress = false;
    if (userPlayerController) userPlayerController->StopDragging();
    RevealDeal();

    const DataContainer* data = DataContainer::Instance();
    const std::string roomLabel = "Room " + std::to_string(data ? data->RoomIndex : 0);
    const std::string typeLabel = "Type " + GameTypeName(gameType);
    if (FlowAnalytics* analytics = FlowAnalytics::Current()) {
        analytics->SendDesignEvent(
            "End of round: " + roomLabel + ": " + typeLabel + ": Finish " + RoundFinishTypeName(finishType),
            -1.0f);
    }

    // With no finisher this is -1, which matches no seat in the settlement, the breakdown or the
    // pot check.
    const int finisher = finished ? SeatIndexOf(playerController) : -1;
    if (scoreboard)
        scoreboard->SetRoundEnding(RoundEndingText(CardName(playerController), finished, finishType));
    // All four seats are read before any points are booked: how each one opened and what its rack
    // is still worth. A seat without a rack counts as 0.
    if (playerControllers.size() == 4) {
        std::array<rules::SeatAtRoundEnd, 4> atEnd{};
        for (int i = 0; i < 4; ++i) {
            const auto idx = static_cast<size_t>(i);
            const Seat* seat = seats[idx];
            atEnd[idx] = {playerControllers[idx]->RoundState(),
                          seat && seat->Board() ? seat->Board()->GetTotalTileValuesOnBoard() : 0};
        }
        const std::array<int, 4> points = rules::SettleRound(atEnd, finisher, finishType);
        for (int i = 0; i < 4; ++i)
            rules::AddPoints(i, points[static_cast<size_t>(i)], tally.roundScores, tally.gameScores);
    }
    if (scoreboard) {
        scoreboard->SetLastRowValues({tally.roundScores.begin(), tally.roundScores.end()});
        scoreboard->SetTotalScoreValues({tally.gameScores.begin(), tally.gameScores.end()});
    }

    // The whole pot moves to the table's gold, to be paid out at the end of the game. With 3200 on
    // the table and 800 in the pot, the table then holds 4000 and the pot 0. The flag stays set
    // until the next game's settings are read, and the check is given it each round.
    if (rules::BreaksPot(finishType, isPotBroken)) {
        isPotBroken = true;
        potBrokenByUser = finisher == 0;
        // Kept aside because the pot is emptied before the amount is shown.
        const std::int64_t pot = potShare;
        goldOnTable = PlayerSaveData::SaneGoldSum(goldOnTable, potShare);
        potShare = 0;
        if (potBroken) potBroken->Show(pot);
        SetBetTexts();
    }

    PlayerControllerBase* leader = context.GetLeadPlayer();
    // If anyone but the user leads, the next deal gives the user an okey, even when that deal
    // opens a new game. SealNewDeal drops it when help is off.
    if (leader != userPlayerController) _doGiveExtraJoker = true;

    roundHistory.push_back(tally.roundScores);
    // How the round ended is set before the save between rounds, whose document includes it.
    settledFinish = finishType;
    settledFinisher = finisher;
    BreakDownRound(finishType, finisher);
    Report(finishType, finisher);

    if (tally.round < tally.totalRounds) {
        // After an advert has been asked for, the next round end only sets the flag again, so two
        // round ends in a row never both ask. The request at the end of a game is separate and
        // does not touch the flag.
        if (!_doShowAd) {
            _doShowAd = true;
        } else {
            // Chance outside the game: its own generator, so the next deals do not depend on it.
            const int r = engine::ChanceRandom::Range(0, 100);
            if (r < kRoundEndAdvertChance) {
                RequestInterstitial();
                _doShowAd = false;
            }
        }
        // Moved on only after Report, which gives this index as the starter of the round just
        // settled, and before the save, so that a resumed game deals from the right seat.
        startingPlayerIndex = (startingPlayerIndex + 1) % 4;
        SwitchUserControlsOff();
        TableCues::Play(TableCue::RoundEnd);
        if (scoreboard) scoreboard->PopUp(Scoreboard::Type::EndOfRound);
        GameInProgress::Note(*this, GameMoment::BetweenRounds);
    } else {
        FinishGame(finishType);
    }
    if (onTurnEnded) onTurnEnded(turnsInRound);
}

// Books the result in the profile, reports it, shows the final table and saves. The profile is
// changed before the result hook runs, so the hook sees the gold after the win, and the saved game
// is let go only after the profile's save.
void GameManager::FinishGame(RoundFinishType finishType) {
    // The second test matters when there is no user controller: two null pointers would compare
    // equal and count as a win.
    const bool won = context.GetLeadPlayer() == userPlayerController && userPlayerController;
    DataContainer* data = DataContainer::Instance();
    if (FlowAnalytics* analytics = FlowAnalytics::Current()) {
        analytics->SendProgressionEvent(
            static_cast<int>(FlowAnalytics::ProgressionStatus::Complete), won ? "User won" : "User lost",
            "Room " + std::to_string(data ? data->RoomIndex : 0), "Type " + GameTypeName(gameType), -1);
    }
    ProfileOwner* store = ProfileOwner::Inst();
    if (store) {
        PlayerSaveData& profile = store->PlayerData();
        // The stake left the gold at the start, so a loss takes nothing more here. With 10000 gold
        // and a bet of 1000 the user played on with 9000; a win of the 3200 on the table makes it
        // 12200.
        if (won) profile.CurrentGold = PlayerSaveData::SaneGoldSum(profile.CurrentGold, goldOnTable);
        // The user's card shows the gold the game leaves the user with, the table's gold included.
        if (PlayerCard* card = seats[0] ? seats[0]->PlayerCard() : nullptr)
            card->SetGoldString(GoldFormatter::FormatGold(profile.CurrentGold));
        GameDynamics::AddExperience(
            profile,
            GameDynamics::GetGameExperience(won, tally.totalRounds, finishType == RoundFinishType::Okey));
        // The counters stop at their largest value instead of overflowing.
        if (profile.GamePlayed < INT_MAX) profile.GamePlayed += 1;
        if (won && profile.GameWin < INT_MAX) profile.GameWin += 1;
        // Counted even when the user broke the pot but lost the game.
        if (potBrokenByUser && profile.PotsBroken < INT_MAX) profile.PotsBroken += 1;
        if (data) data->HasWonPreviousGame = won;
    }
    if (onGameFinished) {
        GameResult result;
        result.room = data ? data->RoomIndex : 0;
        result.gameType = gameType;
        result.won = won;
        result.lastFinish = finishType;
        result.rounds = tally.totalRounds;
        result.bet = data ? data->CurrentBet : 0;
        if (store) result.goldAfter = store->PlayerData().CurrentGold;
        onGameFinished(result);
    }

    // The game's first seat rotates separately from the round's. If a game of three rounds started
    // at seat 0, its rounds began at 0, 1 and 2, yet the next game begins at seat 1.
    gameStartingPlayerIndex = (gameStartingPlayerIndex + 1) % 4;
    startingPlayerIndex = gameStartingPlayerIndex;
    SwitchUserControlsOff();
    // The user's win has its fanfare; any other end of a game its own cadence.
    TableCues::Play(won ? TableCue::Win : TableCue::GameEnd);
    if (scoreboard) scoreboard->PopUp(Scoreboard::Type::EndOfGame);
    RequestInterstitial();
    if (data) data->HasSeenRateUsRecently = false;
    // The won gold and the statistics reach the device now, so a crash cannot take the game with it.
    const bool saved = store && store->Save();
    // Without a profile store the result also counts as not saved, but there is no failure to log.
    if (store && !saved) engine::Log::Error("the profile could not be saved after the game");
    // Only once the result is on the device does the saved game go (until then a resume would
    // replay its end); a result saved but the file left behind is recognised at the next start.
    GameInProgress::GameOver(*this, saved);
}

// Works out each seat's score a second time from its rack, opening and penalties, for the score
// table's explanation. The result is compared with the booked score and a difference is only
// logged; the booked score stands. It needs the racks as the round left them, so it must run
// before the next deal.
void GameManager::BreakDownRound(RoundFinishType finishType, int finisher) {
    rules::RoundEnd end;
    // Without an indicator the default rule stays in place.
    if (indicator) end.rule = rules::OkeyRule(indicator->Face());
    end.finish = finishType;
    end.okeyOnRackPoints = ConfigManager::GameConfig->PenaltyForHavingAnOkeyOnBoardOnRoundEnd;
    for (size_t i = 0; i < 4; ++i) {
        rules::SeatRoundEnd seat;
        if (i < playerControllers.size())
            seat.opened = static_cast<rules::OpenState>(static_cast<int>(playerControllers[i]->RoundState()));
        if (seats[i] && seats[i]->Board())
            for (const auto& row : seats[i]->Board()->Tiles())
                for (const Tile* t : row)
                    if (t) seat.rack.push_back(t->Face());
        seat.finisher = static_cast<int>(i) == finisher;
        seat.penalties = roundPenalties[i];
        roundBreakdowns[i] = rules::BreakDownSeat(end, seat);
        if (roundBreakdowns[i].score != tally.roundScores[i])
            engine::Log::Error("round breakdown of seat {} adds up to {}, the round's score is {}", i,
                               roundBreakdowns[i].score, tally.roundScores[i]);
    }
    if (scoreboard) scoreboard->SetBreakdowns(roundBreakdowns, finishType);
}

void GameManager::Report(RoundFinishType finishType, int finisher) {
    // One line per round in the log, so a bug report (and a replay of it) carries the results.
    engine::Log::Info(
        "round {} of game {} settled: finish {} by seat {}, scores {} {} {} {}, totals {} {} {} {}",
        tally.round, gamesStarted, static_cast<int>(finishType), finisher, tally.roundScores[0],
        tally.roundScores[1], tally.roundScores[2], tally.roundScores[3], tally.gameScores[0],
        tally.gameScores[1], tally.gameScores[2], tally.gameScores[3]);
    // The report is put together only when somebody listens; the log line above is written either
    // way.
    if (!onRoundSettled) return;
    RoundReport report;
    report.game = gamesStarted;
    report.round = tally.round;
    report.starter = startingPlayerIndex;
    report.indicator = indicator;
    report.finish = finishType;
    report.finisher = finisher;
    report.stockLeft = tilePile ? tilePile->RemainingTileCount() : 0;
    report.turns = turnsInRound;
    report.lastRound = tally.round >= tally.totalRounds;
    for (int i = 0; i < 4; ++i) {
        SeatReport& s = report.seats[static_cast<size_t>(i)];
        const auto idx = static_cast<size_t>(i);
        if (idx < playerControllers.size()) s.opened = playerControllers[idx]->RoundState();
        if (seats[idx] && seats[idx]->Board()) {
            // The report carries pointers to the live tiles, not copies of their faces, so a
            // listener that needs them after the next deal has to copy what it reads.
            for (const auto& row : seats[idx]->Board()->Tiles())
                for (Tile* t : row)
                    if (t) s.rack.push_back(t);
        }
        s.penalties = roundPenalties[idx];
        s.score = tally.roundScores[idx];
        s.total = tally.gameScores[idx];
    }
    onRoundSettled(report);
}

}  // namespace okey
