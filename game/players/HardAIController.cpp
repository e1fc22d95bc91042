#include "game/players/HardAIController.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/flow/ControllerRegistry.h"
#include "game/flow/PublicTable.h"
#include "game/flow/SeatMoves.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/Table.h"
#include "game/model/TilePile.h"
#include "game/model/TileSet.h"
#include "game/players/HardEndgame.h"
#include "game/players/HardWorlds.h"
#include "game/profile/GameType.h"
#include "game/rules/Moves.h"

namespace okey {

namespace {

const ControllerRegistry::Registrar registrar{
    HardAIController::kTypeName,
    [](engine::SceneObject& host) -> PlayerControllerBase& { return host.AddComponent<HardAIController>(); }};

using ERoundState = PlayerControllerBase::ERoundState;
using RoundFinishType = GameManager::RoundFinishType;

DecisionTimes& Micros() {
    static DecisionTimes micros;
    return micros;
}

constexpr double kSmallestBucket = 0.1;  // µs
constexpr double kBucketRatio = 1.02;

int BucketOf(double micros) {
    if (!(micros > kSmallestBucket)) return 0;
    const double i = std::log(micros / kSmallestBucket) / std::log(kBucketRatio);
    return static_cast<int>(std::min(i, static_cast<double>(DecisionTimes::kBuckets - 1)));
}

// CPU time of this thread, in microseconds: the decision's own work, not time the thread spent
// preempted on a busy machine.
double ThreadMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// Measures one decision from construction to destruction.
class DecisionTimer {
  public:
    DecisionTimer() : start(ThreadMicros()) {}
    ~DecisionTimer() { Micros().Add(ThreadMicros() - start); }
    DecisionTimer(const DecisionTimer&) = delete;
    DecisionTimer& operator=(const DecisionTimer&) = delete;

  private:
    double start;
};

// Where a face is counted: the 52 faces, then the okeys.
constexpr size_t kOkeySlot = hard::kFaces;
using FaceCounts = std::array<int, hard::kFaces + 1>;

void Count(FaceCounts& counts, const SeenTile& t) {
    if (t.okey) {
        ++counts[kOkeySlot];
        return;
    }
    if (t.number < 1 || t.number > rules::kHighestNumber) return;
    ++counts[static_cast<size_t>(hard::FaceIndex(t.color, t.number))];
}

void AddWant(hard::View& view, TileEColor color, int number, float weight) {
    if (number < 1 || number > rules::kHighestNumber) return;
    view.nextWants[static_cast<size_t>(hard::FaceIndex(color, number))] += weight;
}

// Moves the rules would have refused that a hard player made anyway (there should be none).
int& Refused() {
    static int refused = 0;
    return refused;
}

HardSearchSettings& Settings() {
    static HardSearchSettings settings;
    return settings;
}

DecisionTimes& SearchTimes() {
    static DecisionTimes times;
    return times;
}

std::atomic<long long>& GivenUp() {
    static std::atomic<long long> n{0};
    return n;
}

std::atomic<long long>& Changed() {
    static std::atomic<long long> n{0};
    return n;
}

rules::TileFace Physical(const Tile& t) {
    rules::TileFace f;
    f.color = t.StoredColor();
    f.type = t.Type() == Tile::EType::Joker ? TileEType::Joker : TileEType::Number;
    f.number = t.StoredNumber();
    return f;
}

// A tile as the table reads it back to the tile it is: the okey is the indicator's next number in
// its colour, and a tile that reads as the okey's face without being wild is a joker.
rules::TileFace Physical(const SeenTile& t, const std::optional<SeenTile>& indicator) {
    rules::TileFace f;
    f.color = t.color;
    f.number = t.number;
    if (!indicator) return f;
    const TileEColor okeyColor = indicator->color;
    const int okeyNumber = rules::NextNumber(indicator->number);
    if (t.okey) {
        f.color = okeyColor;
        f.number = okeyNumber;
    } else if (t.color == okeyColor && t.number == okeyNumber) {
        f.type = TileEType::Joker;
    }
    return f;
}

rules::OpenState OpenOf(PlayerControllerBase::ERoundState s) {
    return static_cast<rules::OpenState>(static_cast<int>(s));
}

}  // namespace

// The main thread's share of a search where it runs in slices (the browser): a slice ends after
// the play-out that passes this, and one play-out takes well under a millisecond.
constexpr double kSliceMillis = 1.2;

// Holds the discard until the search started at the pause is over.
class HardAIController::SearchWait : public engine::WaitObject {
  public:
    explicit SearchWait(HardAIController& owner) : owner(owner) {}
    bool KeepWaiting() override {
        // In the browser Update runs the slices; this only reads whether they are done.
        return owner.pending && owner.pending->job && !owner.pending->job->Done();
    }

  private:
    HardAIController& owner;
};

HardSearchSettings& HardAIController::SearchSettings() {
    return Settings();
}

const DecisionTimes& HardAIController::SearchMicros() {
    return SearchTimes();
}

long long HardAIController::SearchesGivenUp() {
    return GivenUp().load();
}

long long HardAIController::SearchesChanged() {
    return Changed().load();
}

HardAIController::HardAIController() = default;

HardAIController::~HardAIController() {
    DropPendingSearch();
}

void HardAIController::DropPendingSearch() {
    // The job's destructor stops the worker after its current step.
    pending.reset();
}

hard::Sight HardAIController::BuildSight() const {
    const PublicTable publicTable(Context());
    hard::Sight sight;
    const int me = publicTable.SeatOf(this);
    sight.seat = std::max(0, me);
    for (const Tile* t : viewTiles) sight.rack.push_back(Physical(*t));
    const std::optional<SeenTile> indicator = publicTable.Indicator();
    if (indicator) sight.indicator = Physical(*indicator, std::nullopt);
    for (int s = 0; s < PublicTable::kSeats; ++s) {
        for (const SeenTile& t : publicTable.Discards(s))
            sight.discards[static_cast<size_t>(s)].push_back(Physical(t, indicator));
        if (s != me)
            for (const SeenTile& t : takenBy[static_cast<size_t>(s)])
                sight.takenBy[static_cast<size_t>(s)].push_back(Physical(t, indicator));
        sight.opened[static_cast<size_t>(s)] = OpenOf(s == me ? roundState : publicTable.Opening(s));
        sight.rackCounts[static_cast<size_t>(s)] = publicTable.RackCount(s);
    }
    if (table) {
        for (int r = 0; r < table->numberOfRows; ++r)
            for (int c = 0; c < table->ColumnCount(); ++c) {
                const TileSet* set = table->GetRow(r, c).Set;
                if (!set || set->Tiles().empty()) continue;
                rules::LaidSet laid;
                laid.row = r;
                laid.column = c;
                for (const Tile* t : set->Tiles())
                    if (t) laid.tiles.push_back(Physical(*t));
                laid.type = set->Type();
                // A run lies rising in a round's table.
                if (laid.type == rules::SetType::SequentialDescending) {
                    std::reverse(laid.tiles.begin(), laid.tiles.end());
                    laid.type = rules::SetType::SequentialAscending;
                }
                sight.table.push_back(std::move(laid));
            }
    }
    sight.stockCount = publicTable.StockCount();
    sight.serialThreshold = publicTable.SerialThreshold();
    sight.pairThreshold = publicTable.PairThreshold();
    sight.folding = Context().GetGameType() == GameType::Folding;
    sight.turnState = turnState == ETurnState::DrawedFromDrop ? rules::TurnState::DrawedFromDrop
                                                              : rules::TurnState::DrawedFromPile;
    return sight;
}

std::uint64_t HardAIController::DecisionSeed() const {
    const PublicTable publicTable(Context());
    const GameManager* gm = Context().Manager();
    std::uint64_t seed =
        hard::MixSeed(engine::Random::LastSeed(), static_cast<std::uint64_t>(publicTable.SeatOf(this) + 1));
    if (gm) {
        seed = hard::MixSeed(seed, static_cast<std::uint64_t>(gm->GamesStarted()));
        seed = hard::MixSeed(seed, static_cast<std::uint64_t>(Context().RoundCount()));
        seed = hard::MixSeed(seed, static_cast<std::uint64_t>(gm->TurnsInRound()));
    }
    return seed;
}

std::shared_ptr<hard::DiscardSearch> HardAIController::MakeSearch(const hard::View& view) {
    const HardSearchSettings& settings = Settings();
    if (settings.mode == HardSearchSettings::Mode::Off) return nullptr;
    if (view.opened != rules::OpenState::NotOpen && !settings.opened) return nullptr;
    if (turnState != ETurnState::DrawedFromPile && turnState != ETurnState::DrawedFromDrop) return nullptr;
    if (view.rack.size() < 2 || view.rack.size() > 2 * hard::kWorldRowSlots) return nullptr;
    std::vector<int> candidates = hard::RankDiscards(view, settings.budget.candidates);
    if (candidates.size() < 2) return nullptr;
    hard::SearchBudget budget = settings.budget;
    if (engine::Time::IsVirtual() && !settings.capOnVirtualClock)
        budget.wallMillis = std::numeric_limits<double>::infinity();
    return std::make_shared<hard::DiscardSearch>(BuildSight(), std::move(candidates), DecisionSeed(), budget);
}

void HardAIController::BeginDiscardChoice() {
    DropPendingSearch();
    const HardSearchSettings& settings = Settings();
    const bool worker = settings.mode == HardSearchSettings::Mode::Worker ||
                        (settings.mode == HardSearchSettings::Mode::Auto && !engine::Time::IsVirtual());
    if (!worker || !board || board->TileCount() == 0) return;
    DecisionTimer timer;
    const hard::View view = BuildView();
    std::shared_ptr<hard::DiscardSearch> search = MakeSearch(view);
    if (!search) return;
    pending = std::make_unique<PendingSearch>();
    pending->search = search;
    pending->rack = view.rack;
    pending->cpuMicros = std::make_shared<double>(0.0);
    std::shared_ptr<double> cpu = pending->cpuMicros;
    pending->job = std::make_unique<engine::BackgroundJob>([search, cpu] {
        const double start = ThreadMicros();
        const bool more = search->Step();
        *cpu += ThreadMicros() - start;
        return more;
    });
}

engine::WaitObject* HardAIController::DiscardChoiceWait() {
    if (!pending || !pending->job) return nullptr;
    if (!searchWait) searchWait = std::make_unique<SearchWait>(*this);
    return searchWait.get();
}

int HardAIController::ChooseDiscardIndex(const hard::View& view) {
    std::shared_ptr<hard::DiscardSearch> search;
    double cpu = 0;
    const auto sameRack = [&] {
        if (pending->rack.size() != view.rack.size()) return false;
        for (size_t i = 0; i < view.rack.size(); ++i)
            if (pending->rack[i].face != view.rack[i].face || pending->rack[i].okey != view.rack[i].okey)
                return false;
        return true;
    };
    if (pending && pending->job && pending->job->Done() && sameRack()) {
        search = pending->search;
        cpu = *pending->cpuMicros;
    } else if (!pending) {
        const HardSearchSettings& settings = Settings();
        const bool inlineSearch =
            settings.mode == HardSearchSettings::Mode::Inline ||
            (settings.mode == HardSearchSettings::Mode::Auto && engine::Time::IsVirtual());
        if (inlineSearch) {
            const double start = ThreadMicros();
            search = MakeSearch(view);
            if (search) search->Run();
            cpu = ThreadMicros() - start;
        }
    }
    DropPendingSearch();
    const int heuristic = hard::ChooseDiscard(view);
    if (!search) return heuristic;
    SearchTimes().Add(cpu);
    if (search->GaveUp()) ++GivenUp();
    const int choice = search->Choice();
    if (choice < 0 || choice >= static_cast<int>(view.rack.size())) return heuristic;
    if (choice != heuristic) ++Changed();
    return choice;
}

int HardAIController::RefusedMoves() {
    return Refused();
}

void DecisionTimes::Add(double micros) {
    if (!std::isfinite(micros) || micros < 0) micros = 0;
    ++counts_[static_cast<size_t>(BucketOf(micros))];
    ++count_;
    max_ = std::max(max_, micros);
}

void DecisionTimes::Clear() {
    *this = DecisionTimes{};
}

double DecisionTimes::Quantile(double q) const {
    if (count_ == 0) return 0;
    const auto rank = std::min(count_ - 1, static_cast<long long>(static_cast<double>(count_) * q));
    long long below = 0;
    for (int i = 0; i < kBuckets; ++i) {
        below += counts_[static_cast<size_t>(i)];
        if (below > rank) {
            // The bucket's upper end, never above the longest time seen.
            const double upper = kSmallestBucket * std::pow(kBucketRatio, i + 1);
            return std::min(upper, max_);
        }
    }
    return max_;
}

const DecisionTimes& HardAIController::DecisionMicros() {
    return Micros();
}

void HardAIController::ResetDecisionMicros() {
    Micros().Clear();
}

void HardAIController::OnTurnBegin() {
    turnStartState = roundState;
    refusedThisTurn.clear();
    ObservePiles();
    AIController::OnTurnBegin();
}

void HardAIController::OnFirstTurnInRound() {
    turnStartState = roundState;
    refusedThisTurn.clear();
    ObservePiles();
    AIController::OnFirstTurnInRound();
}

void HardAIController::PlayerReset() {
    AIController::PlayerReset();
    DropPendingSearch();
    turnStartState = ERoundState::NotOpen;
    for (auto& pile : pilesSeen) pile.clear();
    for (auto& taken : takenBy) taken.clear();
    refusedThisTurn.clear();
    viewTiles.clear();
    discardsTakenOpened = 0;
}

void HardAIController::Update() {
    ObservePiles();
    // In the browser the search runs here, a slice a frame; elsewhere this only reads a flag.
    if (pending && pending->job) pending->job->Poll(kSliceMillis);
}

void HardAIController::ObservePiles() {
    const PublicTable publicTable(Context());
    for (int j = 0; j < PublicTable::kSeats; ++j) {
        const std::vector<SeenTile> now = publicTable.Discards(j);
        std::vector<SeenTile>& before = pilesSeen[static_cast<size_t>(j)];
        if (now == before) continue;
        // Only the top of a pile leaves it: what lay above the part both readings share went to the
        // seat that draws from the pile.
        size_t common = 0;
        while (common < now.size() && common < before.size() && now[common] == before[common]) ++common;
        const int taker = publicTable.TakerOf(j);
        if (taker >= 0)
            for (size_t k = common; k < before.size(); ++k)
                takenBy[static_cast<size_t>(taker)].push_back(before[k]);
        before = now;
    }
}

hard::RackTile HardAIController::Read(const Tile* tile) const {
    hard::RackTile r;
    r.okey = tile->IsOkey();
    r.face = r.okey ? 0 : hard::FaceIndex(tile->TileColor(), tile->Number());
    r.fitsTable = tile->IsPuttableOnTable();
    return r;
}

int HardAIController::OkeysOnRack() const {
    int okeys = 0;
    for (const auto& row : board->Tiles())
        for (const Tile* t : row)
            if (t && t->IsOkey()) ++okeys;
    return okeys;
}

hard::View HardAIController::BuildView() {
    const PublicTable publicTable(Context());
    hard::View view;
    ObservePiles();
    viewTiles.clear();
    for (const auto& row : board->Tiles())
        for (Tile* t : row)
            if (t) viewTiles.push_back(t);
    view.rack.reserve(viewTiles.size());
    for (const Tile* t : viewTiles) view.rack.push_back(Read(t));

    // Every face this seat has seen, counted the way a player counts them, by face only: two copies
    // of a face cannot be told apart. Its own rack and the indicator are tiles nobody else holds;
    // the table and the discard piles lie open now; a tile another seat took from a pile is hidden
    // on that rack or lies open again (laid or discarded), so of those two only the larger count is
    // sure to be different copies.
    const int me = publicTable.SeatOf(this);
    FaceCounts mine{};
    FaceCounts open{};
    FaceCounts taken{};
    for (const Tile* t : viewTiles) Count(mine, PublicTable::Read(*t));
    if (const auto indicator = publicTable.Indicator()) Count(mine, *indicator);
    if (table) {
        for (int r = 0; r < table->numberOfRows; ++r)
            for (int c = 0; c < table->ColumnCount(); ++c)
                if (const TileSet* set = table->GetRow(r, c).Set)
                    for (const Tile* t : set->Tiles())
                        if (t) Count(open, PublicTable::Read(*t));
        for (const Table::TileInfo& info : table->PuttableTiles())
            if (info.Value >= 1 && info.Value <= rules::kHighestNumber)
                view.fitsTable[static_cast<size_t>(hard::FaceIndex(info.Color, info.Value))] = true;
        view.doublesOnTable = table->DoubleHasBeenOpened();
    }
    for (int s = 0; s < PublicTable::kSeats; ++s)
        for (const SeenTile& t : publicTable.Discards(s)) Count(open, t);
    for (int s = 0; s < PublicTable::kSeats; ++s)
        if (s != me)
            for (const SeenTile& t : takenBy[static_cast<size_t>(s)]) Count(taken, t);
    auto unseenOf = [&](size_t slot) {
        return std::max(0, 2 - mine[slot] - std::max(open[slot], taken[slot]));
    };
    for (size_t f = 0; f < static_cast<size_t>(hard::kFaces); ++f)
        view.unseen[f] = static_cast<std::int8_t>(unseenOf(f));
    view.unseenOkeys = unseenOf(kOkeySlot);

    // What the next seat took shows what it collects: the face itself, its run neighbours and the
    // same number in other colours.
    const int next = publicTable.TakerOf(me);
    if (next >= 0) {
        for (const SeenTile& t : takenBy[static_cast<size_t>(next)]) {
            if (t.okey) continue;
            const TileEColor c = t.color;
            const int n = t.number;
            AddWant(view, c, n, 1.0f);
            AddWant(view, c, n - 1, 0.6f);
            AddWant(view, c, n + 1, 0.6f);
            AddWant(view, c, n - 2, 0.3f);
            AddWant(view, c, n + 2, 0.3f);
            for (int oc = 0; oc < rules::kColors; ++oc)
                if (static_cast<TileEColor>(oc) != c) AddWant(view, static_cast<TileEColor>(oc), n, 0.5f);
        }
    }

    view.opened = roundState;
    view.stockCount = publicTable.StockCount();
    view.serialThreshold = publicTable.SerialThreshold();
    view.pairThreshold = publicTable.PairThreshold();
    view.discardsTakenOpened = discardsTakenOpened;
    for (int s = 0; s < PublicTable::kSeats; ++s)
        if (s != me && publicTable.Opening(s) == ERoundState::NotOpen) ++view.opponentsUnopened;
    return view;
}

void HardAIController::DrawTile() {
    DecisionTimer timer;
    if (!CanDraw()) ++Refused();
    Tile* discard = supplierDrop ? supplierDrop->Peek() : nullptr;
    if (discard) {
        const hard::View view = BuildView();
        if (hard::WantDiscard(view, Read(discard)) && TakeDiscard()) {
            // A seat that has not opened may keep the supplier's discard only to open with it this
            // turn (the rules refuse its discard otherwise): the game's own arrangement decides.
            if (roundState != ERoundState::NotOpen || CanOpenNow()) {
                if (roundState != ERoundState::NotOpen) ++discardsTakenOpened;
                KeepDrawnDiscard(discard);
                ObservePiles();
                return;
            }
            SeatMoves::SubmitPutBack(*this, discard, supplierDrop, board);
        }
    }
    DrawFromStock();
}

bool HardAIController::ArrangeBestSerial(int threshold) {
    const hard::View view = BuildView();
    const hard::SerialPlan plan = hard::BestSerialSets(view.rack);
    if (plan.value < threshold || plan.sets.empty()) return false;
    LayOutPlannedSets(plan.sets);
    return board->Score() >= threshold;
}

void HardAIController::LayOutPlannedSets(const std::vector<std::vector<int>>& planned) {
    std::vector<std::vector<Tile*>> sets;
    sets.reserve(planned.size());
    for (const std::vector<int>& set : planned) {
        std::vector<Tile*> tiles;
        for (const int index : set) tiles.push_back(viewTiles[static_cast<size_t>(index)]);
        sets.push_back(std::move(tiles));
    }
    SetManager::LayOutSets(board->SetManagerKey(), sets);
}

bool HardAIController::CanOpenNow() {
    const int key = board->SetManagerKey();
    if (ArrangeBestSerial(Context().MinValueToOpenSerial())) return true;
    SetManager::SortBoard(key, SetManager::SortType::Double);
    return SetManager::NumberOfDoubleSets(key) >= Context().MinNumberToOpenDouble();
}

bool HardAIController::TryToOpen() {
    DecisionTimer timer;
    const ERoundState stateOnEntry = roundState;
    const int key = board->SetManagerKey();
    switch (roundState) {
        case ERoundState::NotOpen: {
            const hard::View view = BuildView();
            const hard::SerialSummary estimate = hard::ArrangeSerial(view.rack);
            const hard::Plan plan = hard::ChoosePlan(view, estimate);
            // The game's arrangement of a full rack with okeys can take milliseconds: ask it only
            // when the planner's quick estimate comes near the threshold.
            const int threshold = Context().MinValueToOpenSerial();
            bool openSerial = false;
            // Having kept the supplier's discard it must open now, so it always asks.
            const bool mustOpen = turnState == ETurnState::DrawedFromDrop;
            // The planner's own search first; the game's arrangement only when the search found
            // enough and the rack, laid out as found, still reads short of the threshold.
            if (ArrangeBestSerial(threshold)) {
                openSerial = true;
            } else if (estimate.value >= threshold) {
                SetManager::SortBoard(key, SetManager::SortType::Serial);
                openSerial = board->Score() >= threshold;
            }
            if (openSerial) {
                if (Open(rules::OpeningKind::Serials, stateOnEntry)) return true;
            } else if (plan == hard::Plan::Pairs || mustOpen || view.stockCount <= hard::kLateStock) {
                SetManager::SortBoard(key, SetManager::SortType::Double);
                if (SetManager::NumberOfDoubleSets(key) >= Context().MinNumberToOpenDouble() &&
                    Open(rules::OpeningKind::Pairs, stateOnEntry))
                    return true;
            }
            if (roundState == ERoundState::NotOpen) return false;
            break;
        }
        case ERoundState::OpenBySerials: {
            // When the real tiles can all go to the table this turn, they go without the okey, which
            // is then the finishing discard; otherwise every run and group the rack holds goes.
            const hard::View view = BuildView();
            const hard::OkeyFinish okeyFinish = hard::FindOkeyFinish(view);
            const std::vector<std::vector<int>> sets =
                okeyFinish.possible ? okeyFinish.sets : hard::BestSerialSets(view.rack).sets;
            if (!sets.empty()) {
                LayOutPlannedSets(sets);
                if (Open(rules::OpeningKind::Serials, stateOnEntry)) return true;
            }
            // Pairs join a serial opening only once somebody has opened by pairs.
            if (table && table->DoubleHasBeenOpened()) {
                SetManager::SortBoard(key, SetManager::SortType::Double);
                if (Open(rules::OpeningKind::Pairs, stateOnEntry)) return true;
            }
            break;
        }
        case ERoundState::OpenByDoubles:
            SetManager::SortBoard(key, SetManager::SortType::Double);
            if (Open(rules::OpeningKind::Pairs, stateOnEntry)) return true;
            break;
    }

    if (board->TileCount() > 0) return true;
    RoundFinishType finishType = EmptyRackFinishType();
    if (stateOnEntry == ERoundState::NotOpen && NoOtherSeatOpened()) finishType = RoundFinishType::FromHand;
    EndTurn(true, finishType);
    return true;
}

bool HardAIController::Open(rules::OpeningKind kind, ERoundState stateOnEntry) {
    const OpenOutcome outcome = SeatMoves::SubmitOpen(OpeningOf(kind, stateOnEntry));
    if (outcome.Refused()) ++Refused();
    return outcome.endedRound;
}

AIController::EPutActionResult HardAIController::TryToPutOnTable() {
    DecisionTimer timer;
    if (!table || board->TileCount() == 0 || roundState == ERoundState::NotOpen)
        return EPutActionResult::NothingToPut;
    std::vector<Tile*> rack;
    for (const auto& row : board->Tiles())
        for (Tile* t : row)
            if (t) rack.push_back(t);
    // Real tiles first (a real tile may win an okey back). An okey goes when the endgame says so:
    // while another stays for an okey finish, when one real tile would be left to discard (the
    // round ends now), or on the last turn before the stock runs out.
    for (int pass = 0; pass < 2; ++pass) {
        for (Tile* t : rack) {
            if (!t->IsPuttableOnTable()) continue;
            if (std::find(refusedThisTurn.begin(), refusedThisTurn.end(), t) != refusedThisTurn.end())
                continue;
            if (t->IsOkey() && pass == 0) continue;
            if (t->IsOkey()) {
                const int okeys = OkeysOnRack();
                if (!hard::LayOkeyOnTable(BuildView(), okeys, board->TileCount() - okeys)) continue;
            }
            if (!t->IsOkey() && pass == 1) continue;
            const std::array<int, 2> from = board->SlotOf(t);
            AddRequest add = AddOf(t);
            add.fromRow = from[0];
            add.fromSlot = from[1];
            board->UnregisterTile(t, false);
            const AddOutcome added = SeatMoves::SubmitAdd(add);
            if (added.Refused()) {
                board->RegisterTile(t, true);
                if (!added.notTaken) {
                    // A rule refuses any drop now: nothing goes to the table this turn.
                    ++Refused();
                    return EPutActionResult::NothingToPut;
                }
                refusedThisTurn.push_back(t);
                continue;
            }
            if (added.endedRound) return EPutActionResult::NothingToPut;
            // A real tile that took an okey's place brought the okey back to the rack.
            return added.okey ? EPutActionResult::ReturnedOkey : EPutActionResult::Put;
        }
    }
    return EPutActionResult::NothingToPut;
}

void HardAIController::DropTile() {
    DecisionTimer timer;
    if (board->TileCount() == 0) {
        EndTurn(true, EmptyRackFinishType());
        return;
    }
    const hard::View view = BuildView();
    const int choice = ChooseDiscardIndex(view);
    Tile* tile = choice >= 0 && choice < static_cast<int>(viewTiles.size())
                     ? viewTiles[static_cast<size_t>(choice)]
                     : viewTiles.front();
    board->UnregisterTile(tile, true);
    DiscardRequest request = DiscardOf(tile);
    request.openedThisTurn = turnStartState == ERoundState::NotOpen && roundState != ERoundState::NotOpen;
    request.landed = [this] { ObservePiles(); };
    if (SeatMoves::SubmitDiscard(request).Refused()) {
        ++Refused();
        RefusedDiscard(tile);
    }
}

}  // namespace okey
