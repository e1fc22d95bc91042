#include "game/model/Board.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/config/ConfigManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/model/RoundView.h"
#include "game/model/Seat.h"
#include "game/model/SeatController.h"
#include "game/model/SpriteRegistry.h"
#include "game/model/Table.h"
#include "game/rules/Settlement.h"

namespace okey {

namespace {
int RoundHalfEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

rules::LiveRound& Round() {
    return RoundView::Store().round;
}
}  // namespace

// Initialize comes first because SetTheme works on the body and counter that it looks up.
void Board::Awake() {
    Initialize();
    SetTheme();
}

void Board::Initialize() {
    engine::SceneObject* object = gameObject();
    boxCollider = object->GetComponent<engine::BoxCollider>();
    body = object->GetComponentInChildren<engine::SpriteRenderer>(true);
    counter = object->FindChild("Counter", true, true);
    counterText = counter ? counter->GetComponent<engine::WorldText>() : nullptr;
    if (!counterText) counterText = object->GetComponentInChildren<engine::WorldText>(true);
    if (engine::SceneObject* caption = counter ? counter->FindChild("Caption", true, true) : nullptr)
        counterCaption = caption->GetComponent<engine::WorldText>();

    if (ownedByLocalUser) {
        const engine::Vec2 scale = ConfigManager::TileConfig->Scale;
        const float w = bottomRowRect.width;
        maxSlotsInRow = std::max(20, static_cast<int>(std::floor(w / scale.x)));
        const float h = (topRowRect.y + topRowRect.height) - bottomRowRect.y;
        if (boxCollider) boxCollider->SetSize({w + 0.5f * scale.x, h + 0.5f * scale.y});
    }
    rackIndex = Round().AddRack(maxSlotsInRow);
    Sync();
    setManagerKey = SetManager::RegisterBoard(this, view);
    if (setManagerKey < 0) engine::Log::Warn("rack '{}': no set manager to register with", object->name());
    OnTileArriveDelegate = Tile::DNotifyOnAnimEnd::Bind(this, &Board::OnTileArrive);
}

void Board::SetOwningPlayer(SeatController* player) {
    owningPlayer = player;
    SetTheme();
}

int Board::NumberOfDoubleSets() const {
    return SetManager::NumberOfDoubleSets(setManagerKey);
}

Tile* Board::TileAt(int row, int slot) const {
    const SlotRows& tiles = Tiles();
    if (row < 0 || row >= static_cast<int>(tiles.size()) || slot < 0 || slot >= maxSlotsInRow) return nullptr;
    return tiles[static_cast<size_t>(row)][static_cast<size_t>(slot)];
}

int Board::TileCount() const {
    return Round().RackTileCount(rackIndex);
}

void Board::Sync() const {
    const rules::LiveRound& round = Round();
    const uint64_t version = round.RackVersion(rackIndex);
    if (viewVersion == version) return;
    const RoundStore& store = RoundView::Store();
    const int slots = round.SlotsPerRow(rackIndex);
    view.resize(2);
    for (int r = 0; r < 2; ++r) {
        auto& row = view[static_cast<size_t>(r)];
        row.resize(static_cast<size_t>(slots));
        const std::vector<int>& ids = round.RackRow(rackIndex, r);
        for (int s = 0; s < slots; ++s)
            row[static_cast<size_t>(s)] = store.TileOf(ids[static_cast<size_t>(s)]);
    }
    viewVersion = version;
}

void Board::SyncAfterSlotChange(uint64_t before, int row, std::initializer_list<int> slots) const {
    // One move on a view that was current: only its slots are read again, not the whole rack (a
    // resumed game lays every rack out tile by tile).
    const rules::LiveRound& round = Round();
    if (viewVersion != before || round.RackVersion(rackIndex) != before + 1) {
        Sync();
        return;
    }
    const RoundStore& store = RoundView::Store();
    for (const int slot : slots)
        view[static_cast<size_t>(row)][static_cast<size_t>(slot)] =
            store.TileOf(round.At(rackIndex, row, slot));
    viewVersion = before + 1;
}

void Board::StoreAt(Tile* tile, int row, int slot) {
    const uint64_t before = Round().RackVersion(rackIndex);
    const bool put = Round().PutOnRack(tile->Id(), rackIndex, row, slot);
    OKEY_ASSERT(put, "a tile goes into a free slot of its rack");
    SyncAfterSlotChange(before, row, {slot});
}

void Board::ArrangeSlots(const SlotRows& rows) {
    std::array<std::vector<int>, 2> ids;
    for (size_t r = 0; r < 2 && r < rows.size(); ++r)
        for (const Tile* t : rows[r]) ids[r].push_back(t ? t->Id() : rules::LiveRound::kNone);
    const bool arranged = Round().ArrangeRack(rackIndex, ids);
    OKEY_ASSERT(arranged, "an arrangement holds exactly the rack's tiles");
    Sync();
}

engine::Vec2 Board::OwnerCardPosition() const {
    if (owningPlayer && owningPlayer->PlayerSeat()) return owningPlayer->PlayerSeat()->PlayerCardPosition();
    return transform()->position().xy();
}

void Board::PlaceAt(Tile* tile, int row, int slot, engine::Vec2 target, bool updateSets) {
    StoreAt(tile, row, slot);
    tile->OnBoardRegister(this);
    tile->PositionCorrection(target);
    if (updateSets) SetManager::UpdateSets(setManagerKey);
}

void Board::RegisterTile(Tile* tile, bool updateSets) {
    if (!tile) return;
    const SlotRows& tiles = Tiles();
    engine::Vec2 target = OwnerCardPosition();
    int row = -1, slot = -1;
    for (int r = 0; r < 2 && row < 0; ++r) {
        for (int s = 0; s < maxSlotsInRow; ++s) {
            if (!tiles[static_cast<size_t>(r)][static_cast<size_t>(s)]) {
                row = r;
                slot = s;
                break;
            }
        }
    }
    if (row < 0) {
        // Cannot happen in play (at most 22 tiles against 40 or more slots). Rather than drop the
        // tile, the rack grows by one slot per row.
        engine::Log::Warn("rack '{}' is full; adding a slot to each row", gameObject()->name());
        ++maxSlotsInRow;
        Round().GrowRack(rackIndex);
        Sync();
        if (ownedByLocalUser)
            for (int r = 0; r < 2; ++r)
                for (int s = 0; s < maxSlotsInRow; ++s)
                    if (Tile* t = tiles[static_cast<size_t>(r)][static_cast<size_t>(s)])
                        t->PositionCorrection(GetSlotWorldPosition2DFromIndex(r, s));
        row = 0;
        slot = maxSlotsInRow - 1;
    }
    if (ownedByLocalUser) target = GetSlotWorldPosition2DFromIndex(row, slot);
    StoreAt(tile, row, slot);
    tile->OnBoardRegister(this);
    tile->PositionCorrection(target);
    if (!ownedByLocalUser) tile->NotifyOnAnimEnd += OnTileArriveDelegate;
    if (updateSets) SetManager::UpdateSets(setManagerKey);
}

bool Board::RegisterTileAt(Tile* tile, int row, int slot, bool updateSets) {
    if (!tile || row < 0 || row > 1 || slot < 0 || slot >= maxSlotsInRow || TileAt(row, slot)) return false;
    const engine::Vec2 target =
        ownedByLocalUser ? GetSlotWorldPosition2DFromIndex(row, slot) : OwnerCardPosition();
    PlaceAt(tile, row, slot, target, false);
    if (!ownedByLocalUser) tile->NotifyOnAnimEnd += OnTileArriveDelegate;
    if (updateSets) SetManager::UpdateSets(setManagerKey);
    return true;
}

void Board::MoveTile(int row, int from, int to) {
    if (!TileAt(row, from)) return;
    const uint64_t before = Round().RackVersion(rackIndex);
    const bool moved = Round().MoveOnRack(rackIndex, row, from, to);
    OKEY_ASSERT(moved, "a tile moves into a free slot of its row");
    SyncAfterSlotChange(before, row, {from, to});
    if (Tile* t = TileAt(row, to)) t->PositionCorrection(GetSlotWorldPosition2DFromIndex(row, to));
}

void Board::RegisterTile(Tile* tile, engine::Vec2 point, bool updateSets) {
    if (!tile) return;
    // Plain copies of the slot: the shifting steps below capture them.
    const auto [hitRow, hitSlot] = GetSlotIndexFromWorldPosition2D(point);
    const int row = hitRow;
    const int slot = hitSlot;
    const engine::Vec2 p = GetSlotWorldPosition2DFromIndex(row, slot);
    const SlotRows& tiles = Tiles();
    const auto& r = tiles[static_cast<size_t>(row)];
    if (r[static_cast<size_t>(slot)]) {
        auto findLeft = [&]() {
            for (int s = slot - 1; s >= 0; --s)
                if (!r[static_cast<size_t>(s)]) return s;
            return -1;
        };
        auto findRight = [&]() {
            for (int s = slot + 1; s < maxSlotsInRow; ++s)
                if (!r[static_cast<size_t>(s)]) return s;
            return -1;
        };
        auto shiftLeft = [&](int e) {
            for (int k = e; k <= slot - 1; ++k) MoveTile(row, k + 1, k);
        };
        auto shiftRight = [&](int e) {
            for (int k = e; k >= slot + 1; --k) MoveTile(row, k - 1, k);
        };
        int e = -1;
        if (point.x - p.x > 0) {
            if ((e = findLeft()) >= 0)
                shiftLeft(e);
            else if ((e = findRight()) >= 0)
                shiftRight(e);
        } else {
            if ((e = findRight()) >= 0)
                shiftRight(e);
            else if ((e = findLeft()) >= 0)
                shiftLeft(e);
        }
        if (e < 0) {
            // The pointed row is full (a 20-slot row holding 20 of 21 or 22 tiles): the tile goes to
            // the free slot of the other row nearest to the pointed slot, so no tile leaves the rack.
            const int other = 1 - row;
            const auto& o = tiles[static_cast<size_t>(other)];
            int best = -1;
            for (int s = 0; s < maxSlotsInRow; ++s)
                if (!o[static_cast<size_t>(s)] && (best < 0 || std::abs(s - slot) < std::abs(best - slot)))
                    best = s;
            if (best >= 0) {
                PlaceAt(tile, other, best, GetSlotWorldPosition2DFromIndex(other, best), updateSets);
                return;
            }
            // No free slot anywhere: fall back to the first-free-slot rule, which grows the rack.
            RegisterTile(tile, updateSets);
            return;
        }
    }
    PlaceAt(tile, row, slot, p, updateSets);
}

bool Board::ClearSlotOf(Tile* tile, int row, int slot) {
    if (!tile || row < 0 || row >= 2 || slot < 0 || slot >= maxSlotsInRow) return false;
    if (TileAt(row, slot) != tile) return false;
    const uint64_t before = Round().RackVersion(rackIndex);
    const bool taken = Round().TakeFromRack(tile->Id());
    OKEY_ASSERT(taken, "a tile in a rack's slot lies on the rack");
    SyncAfterSlotChange(before, row, {slot});
    tile->OnBoardUnregister();
    return true;
}

std::array<int, 2> Board::SlotOf(const Tile* tile) const {
    if (!tile) return {-1, -1};
    const SlotRows& tiles = Tiles();
    for (int r = 0; r < 2 && r < static_cast<int>(tiles.size()); ++r)
        for (int s = 0; s < static_cast<int>(tiles[static_cast<size_t>(r)].size()); ++s)
            if (tiles[static_cast<size_t>(r)][static_cast<size_t>(s)] == tile) return {r, s};
    return {-1, -1};
}

void Board::PutBackInSlot(Tile* tile, int row, int slot) {
    if (!tile || row < 0 || row >= 2 || slot < 0 || slot >= maxSlotsInRow || TileAt(row, slot)) {
        RegisterTile(tile, true);
        return;
    }
    StoreAt(tile, row, slot);
    tile->OnBoardRegister(this);
}

// A null or unknown tile removes nothing, yet the sets are still updated when asked for.
void Board::UnregisterTile(Tile* tile, bool updateSets) {
    if (tile) {
        bool found = false;
        for (int r = 0; r < 2 && !found; ++r)
            for (int s = 0; s < maxSlotsInRow && !found; ++s) found = ClearSlotOf(tile, r, s);
    }
    if (updateSets) SetManager::UpdateSets(setManagerKey);
}

void Board::UnregisterTile(Tile* tile, engine::Vec2 point, bool updateSets) {
    if (!tile) return;
    const auto [row, slot] = GetSlotIndexFromWorldPosition2D(point);
    // The tile may lie one slot away from where the point falls, so the neighbours are tried
    // before the whole rack is searched. The chain stops at the first hit, so the tile is removed
    // once.
    const bool found = ClearSlotOf(tile, row, slot) || ClearSlotOf(tile, row - 1, slot) ||
                       ClearSlotOf(tile, row + 1, slot) || ClearSlotOf(tile, row, slot - 1) ||
                       ClearSlotOf(tile, row, slot + 1);
    if (found) {
        if (updateSets) SetManager::UpdateSets(setManagerKey);
        return;
    }
    UnregisterTile(tile, updateSets);
}

engine::Vec2 Board::GetSlotWorldPosition2DFromIndex(int verticalIndex, int horizontalIndex) const {
    if (!ownedByLocalUser) return {0, 0};
    const engine::Vec2 scale = ConfigManager::TileConfig->Scale;
    const engine::Rect& rect = verticalIndex == 0 ? bottomRowRect : topRowRect;
    const float left = rect.x;
    const float right = rect.x + rect.width;
    const float bottom = rect.y;
    // The space left over by the slots is split evenly between both ends. With a left edge at 0, a
    // width of 22, tiles 1 wide and 20 slots, the margin is 1 and the centres lie at 1.5, 2.5 and
    // so on.
    const float x = left + (right - left - scale.x * static_cast<float>(maxSlotsInRow)) * 0.5f +
                    0.5f * scale.x + scale.x * static_cast<float>(horizontalIndex);
    return {x, bottom + 0.5f * scale.y};
}

// Inverts the slot positions by rounding the distance from the centre of slot 0, measured in
// tiles. With that centre at x = 1.5 and tiles 1 wide, x = 4.2 is 2.7 tiles away and gives slot 3.
// The row is found from the tile height alone, not from topRowRect, so the rows have to lie about
// one tile height apart.
std::array<int, 2> Board::GetSlotIndexFromWorldPosition2D(engine::Vec2 position) const {
    const engine::Vec2 scale = ConfigManager::TileConfig->Scale;
    const engine::Vec2 origin = GetSlotWorldPosition2DFromIndex(0, 0);
    const int row = std::clamp(RoundHalfEven((position.y - origin.y) / scale.y), 0, 1);
    const int slot = std::clamp(RoundHalfEven((position.x - origin.x) / scale.x), 0, maxSlotsInRow - 1);
    return {row, slot};
}

void Board::SetScore(int newScore) {
    const bool opened = owningPlayer && owningPlayer->RoundState() != SeatController::ERoundState::NotOpen;
    if (opened) newScore = GetTotalTileValuesOnBoard();
    score = newScore;
    if (counterText) counterText->SetText(fmt::format("{:03d}", newScore));
    // What the number is: the value of the rack's sets until the seat opens, then what the tiles
    // left on the rack would cost.
    if (counterCaption)
        counterCaption->SetText(LocalizationManager::GetLocalizedText(
            opened ? "Rack_Counter_Penalty" : "Rack_Counter_Sets", LocalizationManager::TextType::NORMAL));
}

int Board::GetTotalTileValuesOnBoard() const {
    const int okeyPenalty = ConfigManager::GameConfig->PenaltyForHavingAnOkeyOnBoardOnRoundEnd;
    const rules::OkeyRule rule = Tile::RoundRule();
    int total = 0;
    for (const auto& row : Tiles())
        for (const Tile* t : row)
            if (t) total += rules::RackTileValue(t->ReadForSet(rule), okeyPenalty);
    return total;
}

Tile* Board::GetDroppableTile() {
    SetManager::SortBoard(setManagerKey, SetManager::SortType::Serial);
    const SlotRows& tiles = Tiles();
    auto take = [&](int r, int s) {
        Tile* t = tiles[static_cast<size_t>(r)][static_cast<size_t>(s)];
        ClearSlotOf(t, r, s);
        return t;
    };
    auto& bottom = tiles[0];
    for (int s = 0; s < maxSlotsInRow; ++s)
        if (Tile* t = bottom[static_cast<size_t>(s)]; t && !t->IsPuttableOnTable() && !t->Set)
            return take(0, s);
    for (int s = 0; s < maxSlotsInRow; ++s)
        if (Tile* t = bottom[static_cast<size_t>(s)]; t && !t->IsPuttableOnTable()) return take(0, s);
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s < maxSlotsInRow; ++s)
            if (tiles[static_cast<size_t>(r)][static_cast<size_t>(s)]) return take(r, s);
    return nullptr;
}

Tile* Board::DrawRandomTile() {
    const int tileCount = TileCount();
    const int r = engine::Random::Range(0, tileCount);
    const SlotRows& tiles = Tiles();
    Tile* found = nullptr;
    int seen = 0;
    for (int row = 0; row < 2 && !found; ++row) {
        for (int s = 0; s < maxSlotsInRow; ++s) {
            Tile* t = tiles[static_cast<size_t>(row)][static_cast<size_t>(s)];
            if (!t) continue;
            if (seen++ == r) {
                ClearSlotOf(t, row, s);
                found = t;
                break;
            }
        }
    }
    OKEY_ASSERT(found || tileCount == 0, "the rack's tile count matches its occupied slots");
    SetManager::UpdateSets(setManagerKey);
    return found;
}

bool Board::ExistsDroppable() const {
    for (const auto& row : Tiles())
        for (const Tile* t : row)
            if (t && t->IsPuttableOnTable()) return true;
    return false;
}

void Board::BoardReset() {
    rules::LiveRound& round = Round();
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s < round.SlotsPerRow(rackIndex); ++s)
            if (const int id = round.At(rackIndex, r, s); id != rules::LiveRound::kNone) round.Lift(id);
    Sync();
}

void Board::SetTheme() {
    const BoardConfiguration& config = *ConfigManager::BoardConfig;
    if (body) {
        if (auto sprite = SpriteRegistry::Get(config.BoardSprite)) body->SetSprite(sprite);
        body->SetColor(config.Tint);
        // When the sprite sits on the rack's own object only the renderer is switched off, since
        // deactivating that object would take the whole rack with it. The counter is guarded for
        // the same reason.
        if (body->gameObject() != gameObject())
            body->gameObject()->SetActive(ownedByLocalUser);
        else
            body->SetEnabled(ownedByLocalUser);
    }
    if (counter && counter != gameObject()) counter->SetActive(ownedByLocalUser);
    gameObject()->SetLayer(ownedByLocalUser ? engine::Layers::Board : engine::Layers::Default);
}

void Board::OnTileArrive(Tile* tile) {
    // The tile is hidden only if it still belongs to this rack's owner, as it may have changed
    // hands in flight. The delegate is removed either way, so it serves one flight.
    if (tile->OwningPlayer() == owningPlayer) tile->gameObject()->SetActive(false);
    tile->NotifyOnAnimEnd -= OnTileArriveDelegate;
}

void Board::Sort(SetManager::SortType sortType) {
    SetManager::SortBoard(setManagerKey, sortType);
}
void Board::OpenSerial() {
    SetManager::OpenSerial(setManagerKey);
}
void Board::OpenDouble() {
    SetManager::OpenDouble(setManagerKey);
}
const std::vector<TileSet*>& Board::GetSets() {
    return SetManager::GetSets(setManagerKey);
}
void Board::Refresh() {
    SetManager::UpdateSets(setManagerKey);
}

}  // namespace okey
