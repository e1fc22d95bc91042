#include "game/model/Table.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigManager.h"
#include "game/model/SetManager.h"
#include "game/model/SpriteRegistry.h"
#include "game/model/Tile.h"

namespace okey {

namespace {

TileEColor FirstRealColor(const TileSet& set) {
    for (const Tile* t : set.Tiles())
        if (!t->IsOkey()) return t->TileColor();
    return TileEColor::Black;
}

const Tile* FirstReal(const TileSet& set) {
    for (const Tile* t : set.Tiles())
        if (!t->IsOkey()) return t;
    return nullptr;
}

void AddUnique(std::vector<Table::TileInfo>& list, Table::TileInfo info) {
    if (std::find(list.begin(), list.end(), info) == list.end()) list.push_back(info);
}

// Colours held by the non-okey tiles of a set, as a four-bit mask.
unsigned ColorsHeld(const TileSet& set) {
    unsigned mask = 0;
    for (const Tile* t : set.Tiles())
        if (!t->IsOkey()) mask |= 1u << static_cast<unsigned>(t->TileColor());
    return mask;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Row

void Table::Row::RegisterTileInternal(Tile* tile) {
    engine::SceneObject* object = tile->gameObject();
    object->SetActive(true);
    // On the table every okey lies face down and every other tile face up.
    const bool okey = tile->IsOkey();
    if ((!okey && tile->IsFlipped()) || (okey && !tile->IsFlipped())) tile->Flip();
    object->SetLayer(engine::Layers::Default);
}

void Table::Row::UnregisterTileInternal(Tile* tile) {
    tile->gameObject()->SetLayer(engine::Layers::Tile);
}

void Table::Row::RegisterSet(TileSet* set) {
    if (!set) return;
    if (set->Type() == TileSet::EType::SequentialDescending) set->SwitchToAscending();
    switch (set->Type()) {
        case TileSet::EType::SequentialAscending:
        case TileSet::EType::SequentialDescending:
            Type = EType::Sequential;
            break;
        case TileSet::EType::Repetitive:
            Type = EType::Repetitive;
            break;
        case TileSet::EType::Double:
            Type = EType::Double;
            break;
    }
    Set = set;
    for (Tile* t : set->Tiles()) RegisterTileInternal(t);
}

Table::Row::RegisterResult Table::Row::OkeySwap(Tile* tile) {
    const auto& members = Set->Tiles();
    const bool run = Set->Type() == TileSet::EType::SequentialAscending;
    for (int p = 0; p < Set->Size(); ++p) {
        Tile* candidate = members[static_cast<size_t>(p)];
        if (!candidate->IsOkey()) continue;
        if (run && Set->CalculateOkeyValueInSet(p) != tile->Number()) continue;
        Set->UnregisterTile(p);
        Set->RegisterTile(tile, p);
        UnregisterTileInternal(candidate);
        RegisterTileInternal(tile);
        return {true, candidate, p};
    }
    return {};
}

Table::Row::RegisterResult Table::Row::RegisterTile(Tile* tile, bool tryHead) {
    if (!Set || !tile) return {};
    const int n = Set->Size();
    auto insert = [&](int index) {
        Set->RegisterTile(tile, index);
        RegisterTileInternal(tile);
        return RegisterResult{true, nullptr, std::clamp(index, 0, n)};
    };
    const bool okey = tile->IsOkey();
    switch (Set->Type()) {
        case TileSet::EType::SequentialAscending: {
            const int lo = Set->CalculateOkeyValueInSet(0);
            const int hi = Set->CalculateOkeyValueInSet(n - 1);
            const TileEColor color = FirstRealColor(*Set);
            if (lo > 1 || hi <= 12) {
                if (okey) {
                    if (lo >= 2 && tryHead) return insert(0);
                    return hi <= 12 ? insert(n) : insert(0);
                }
                if (tile->TileColor() != color) return {};
                if (lo > 1 && tile->Number() == lo - 1) return insert(0);
                if (hi <= 12 && tile->Number() == hi + 1) return insert(n);
                return OkeySwap(tile);
            }
            if (okey || tile->TileColor() != color) return {};
            return OkeySwap(tile);
        }
        case TileSet::EType::Repetitive: {
            if (okey) return n >= 4 ? RegisterResult{} : insert(std::min(3, n));
            const Tile* first = FirstReal(*Set);
            if (!first || tile->Number() != first->Number()) return {};
            if (ColorsHeld(*Set) & (1u << static_cast<unsigned>(tile->TileColor()))) return {};
            if (n < 4) return insert(std::min(3, n));
            return OkeySwap(tile);
        }
        case TileSet::EType::Double: {
            if (okey) return {};
            const Tile* first = FirstReal(*Set);
            if (!first || tile->Number() != first->Number() || tile->TileColor() != first->TileColor())
                return {};
            return OkeySwap(tile);
        }
        case TileSet::EType::SequentialDescending:
            return {};
    }
    return {};
}

std::pair<bool, int> Table::Row::TryUnregisterTile(Tile* tile, Tile* switchWith) {
    if (!Set) return {false, 0};
    const auto& members = Set->Tiles();
    const auto it = std::find(members.begin(), members.end(), tile);
    if (it == members.end()) return {false, 0};
    const int p = static_cast<int>(it - members.begin());
    Set->UnregisterTile(p);
    UnregisterTileInternal(tile);
    if (switchWith) {
        Set->RegisterTile(switchWith, p);
        RegisterTileInternal(switchWith);
    }
    return {true, p};
}

void Table::Row::UpdatePuttableTiles(std::vector<TileInfo>& puttableTiles) const {
    if (!Set) return;
    const auto& members = Set->Tiles();
    switch (Set->Type()) {
        case TileSet::EType::Double: {
            const Tile* first = FirstReal(*Set);
            const TileInfo face{first ? first->Number() : 0, first ? first->TileColor() : TileEColor::Black};
            for (const Tile* t : members)
                if (t->IsOkey()) AddUnique(puttableTiles, face);
            break;
        }
        case TileSet::EType::Repetitive: {
            const Tile* first = FirstReal(*Set);
            const int number = first ? first->Number() : 0;
            const unsigned held = ColorsHeld(*Set);
            for (unsigned c = 0; c < 4; ++c)
                if (!(held & (1u << c))) AddUnique(puttableTiles, {number, static_cast<TileEColor>(c)});
            break;
        }
        case TileSet::EType::SequentialAscending: {
            const int n = Set->Size();
            if (n == 0) break;
            const int lo = Set->CalculateOkeyValueInSet(0);
            const int hi = Set->CalculateOkeyValueInSet(n - 1);
            const TileEColor color = FirstRealColor(*Set);
            if (lo > 1) AddUnique(puttableTiles, {lo - 1, color});
            if (hi <= 12) AddUnique(puttableTiles, {hi + 1, color});
            for (int p = 0; p < n; ++p)
                if (members[static_cast<size_t>(p)]->IsOkey())
                    AddUnique(puttableTiles, {Set->CalculateOkeyValueInSet(p), color});
            break;
        }
        case TileSet::EType::SequentialDescending:
            break;
    }
}

void Table::Row::RowReset() {
    Set = nullptr;
    Type = EType::Empty;
}

// ---------------------------------------------------------------------------------------------
// Table

void Table::Awake() {
    Initialize();
    SetTheme();
    Dehighlight();
}

void Table::Initialize() {
    boxCollider = GetComponent<engine::BoxCollider>();
    for (engine::SpriteRenderer* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        const std::string& name = r->gameObject()->name();
        if (!body && name == "Body") body = r;
        if (!cloth && name == "BGCloth") cloth = r;
        if (!highlighter && name == "Highlighter") highlighter = r;
    }
    if (highlighter && highlighter->sprite()) highlighterSpriteSize = highlighter->sprite()->size();
    numberOfRows = std::max(1, numberOfRows);
    numberOfSerialColumns = std::max(0, numberOfSerialColumns);
    numberOfDoubleColumns = std::max(0, numberOfDoubleColumns);
    if (static_cast<int>(columnPositionsX.size()) < ColumnCount()) {
        engine::Log::Warn("table: {} column positions for {} columns", columnPositionsX.size(),
                          ColumnCount());
        columnPositionsX.resize(static_cast<size_t>(ColumnCount()));
    }
    rows.assign(static_cast<size_t>(numberOfRows), std::vector<Row>(static_cast<size_t>(ColumnCount())));
    puttableTiles.clear();
}

void Table::SetTheme() {
    if (!cloth) return;
    if (auto sprite = SpriteRegistry::Get(ConfigManager::TableConfig->BackgroundCloth))
        cloth->SetSprite(sprite);
}

engine::Vec2 Table::GetWorldPositionOfSlot(int verticalIndex, int horizontalIndex) const {
    const int serialSlots = 13 * numberOfSerialColumns;
    const int h = std::clamp(horizontalIndex, 0, serialSlots + 2 * numberOfDoubleColumns - 1);
    const int v = std::clamp(verticalIndex, 0, numberOfRows - 1);
    float x = 0;
    if (h < serialSlots) {
        const int c = h / 13;
        const int k = h - 13 * c;
        x = Start(c) + static_cast<float>(k) * (End(c) - Start(c)) / 12.0f;
    } else {
        const int r = h - serialSlots;
        const int c = numberOfSerialColumns + r / 2;
        const int k = r % 2;
        x = Start(c) + static_cast<float>(k) * (End(c) - Start(c));
    }
    const float y = numberOfRows > 1
                        ? rowStartPositionY + static_cast<float>(v) * (rowEndPositionY - rowStartPositionY) /
                                                  static_cast<float>(numberOfRows - 1)
                        : rowStartPositionY;
    return {x, y};
}

int Table::SlotIndexOf(const TileSet& set, int column, int p) const {
    switch (set.Type()) {
        case TileSet::EType::SequentialAscending:
        case TileSet::EType::SequentialDescending:
            return 13 * column + set.CalculateOkeyValueInSet(0) - 1 + p;
        case TileSet::EType::Repetitive: {
            const Tile* first = FirstReal(set);
            const int n = first ? first->Number() : 0;
            return 13 * column + std::max(0, n - 4) + p;
        }
        case TileSet::EType::Double:
            return 13 * numberOfSerialColumns + 2 * (column - numberOfSerialColumns) + p;
    }
    return 0;
}

void Table::PlaceInSlot(Tile* tile, int rowIndex, int slotIndex) {
    tile->PositionCorrection(GetWorldPositionOfSlot(rowIndex, slotIndex), 0.0f, scaleDownFactor);
    tile->OnTableRegister();
}

bool Table::HasEmptyRowFor(TileSet::EType setType) const {
    const bool pair = setType == TileSet::EType::Double;
    const int first = pair ? numberOfSerialColumns : 0;
    const int last = pair ? ColumnCount() : numberOfSerialColumns;
    for (int c = first; c < last; ++c)
        for (int v = 0; v < numberOfRows; ++v)
            if (GetRow(v, c).Type == Row::EType::Empty) return true;
    return false;
}

bool Table::OpenSet(TileSet* set) {
    if (!set) return false;
    if (set->Type() == TileSet::EType::SequentialDescending) set->SwitchToAscending();
    const bool pair = set->Type() == TileSet::EType::Double;
    const int first = pair ? numberOfSerialColumns : 0;
    const int last = pair ? ColumnCount() : numberOfSerialColumns;
    int rowIndex = -1, column = -1;
    for (int c = first; c < last && column < 0; ++c) {
        for (int v = 0; v < numberOfRows; ++v) {
            if (GetRow(v, c).Type == Row::EType::Empty) {
                rowIndex = v;
                column = c;
                break;
            }
        }
    }
    if (column < 0) {
        // No empty row of this kind: an existing row is never overwritten; the caller keeps the set.
        engine::Log::Warn("table: no empty row for a {} set", pair ? "pair" : "serial");
        return false;
    }
    if (pair) doubleHasBeenOpened = true;
    Row& row = GetRow(rowIndex, column);
    row.RegisterSet(set);
    for (int p = 0; p < set->Size(); ++p)
        PlaceInSlot(set->Tiles()[static_cast<size_t>(p)], rowIndex, SlotIndexOf(*set, column, p));
    UpdatePuttableTiles();
    return true;
}

bool Table::RestoreSet(TileSet* set, int rowIndex, int column) {
    if (!set || rowIndex < 0 || rowIndex >= numberOfRows || column < 0 || column >= ColumnCount())
        return false;
    const bool pair = set->Type() == TileSet::EType::Double;
    if (pair != (column >= numberOfSerialColumns)) return false;
    Row& row = GetRow(rowIndex, column);
    if (row.Type != Row::EType::Empty) return false;
    if (pair) doubleHasBeenOpened = true;
    row.RegisterSet(set);
    for (int p = 0; p < set->Size(); ++p)
        PlaceInSlot(set->Tiles()[static_cast<size_t>(p)], rowIndex, SlotIndexOf(*set, column, p));
    UpdatePuttableTiles();
    return true;
}

Table::RegisterResult Table::RegisterTile(Tile* tile, Row* row, std::array<int, 2> rowIndex,
                                          std::optional<int> desiredSlotIndexOnRow) {
    RegisterResult result{false, nullptr, tile};
    if (!tile || !row || !tile->IsPuttableOnTable()) return result;
    bool tryHead = false;
    if (desiredSlotIndexOnRow && row->Set) {
        const int c = row->Set->CalculateOkeyValueInSet(0) - 1;
        const int n = row->Set->Size();
        const int desired = *desiredSlotIndexOnRow;
        tryHead = (desired - c) < (c + n - desired);
    }
    const Row::RegisterResult r = row->RegisterTile(tile, tryHead);
    if (!r.Registered) return result;
    PlaceInSlot(tile, rowIndex[0], SlotIndexOf(*row->Set, rowIndex[1], r.RegisterIndex));
    UpdatePuttableTiles();
    return {true, r.Okey, tile};
}

Table::RegisterResult Table::RegisterTile(Tile* tile) {
    for (int v = 0; v < numberOfRows; ++v) {
        for (int c = 0; c < ColumnCount(); ++c) {
            RegisterResult r = RegisterTile(tile, &GetRow(v, c), {v, c}, std::nullopt);
            if (r.Registered) return r;
        }
    }
    return {false, nullptr, tile};
}

Table::RegisterResult Table::RegisterTile(Tile* tile, engine::Vec2 point) {
    std::array<int, 2> rowIndex{};
    int slot = 0;
    Row* row = GetRowFromPoint(point, rowIndex, slot);
    return RegisterTile(tile, row, rowIndex, slot);
}

Table::Row* Table::GetRowFromPoint(engine::Vec2 point, std::array<int, 2>& rowIndex, int& slotIndexOnRow) {
    const int last = ColumnCount() - 1;
    if (last < 0) return nullptr;
    int column = 0;
    int slot = 0;
    if (point.x < Start(0)) {
        column = 0;
        slot = 0;
    } else if (point.x > End(last)) {
        column = last;
        slot = 1;
    } else {
        const float half = ConfigManager::TileConfig->Scale.x * scaleDownFactor * 0.5f;
        for (int c = last; c >= 0; --c) {
            if (point.x >= Start(c) - half) {
                column = c;
                slot = static_cast<int>(std::floor((point.x - Start(c) + half) / (2.0f * half)));
                break;
            }
        }
    }
    int v = 0;
    if (numberOfRows > 1 && rowEndPositionY != rowStartPositionY) {
        const float t = (point.y - rowStartPositionY) / (rowEndPositionY - rowStartPositionY) *
                        static_cast<float>(numberOfRows - 1);
        v = std::clamp(static_cast<int>(std::nearbyint(t)), 0, numberOfRows - 1);
    }
    rowIndex = {v, column};
    slotIndexOnRow = slot;
    return &GetRow(v, column);
}

bool Table::UnregisterTile(Tile* tile) {
    return UnregisterTile(tile, nullptr);
}

bool Table::UnregisterTile(Tile* tile, Tile* switchWith) {
    if (!tile) return false;
    for (int v = 0; v < numberOfRows; ++v) {
        for (int c = 0; c < ColumnCount(); ++c) {
            Row& row = GetRow(v, c);
            const auto [found, p] = row.TryUnregisterTile(tile, switchWith);
            if (!found) continue;
            if (switchWith) PlaceInSlot(switchWith, v, SlotIndexOf(*row.Set, c, p));
            UpdatePuttableTiles();
            return true;
        }
    }
    return false;
}

bool Table::IsPuttable(const Tile* tile) const {
    if (!tile) return false;
    const TileInfo face{tile->Number(), tile->TileColor()};
    return std::find(puttableTiles.begin(), puttableTiles.end(), face) != puttableTiles.end();
}

void Table::UpdatePuttableTiles() {
    puttableTiles.clear();
    for (const auto& row : rows)
        for (const Row& r : row) r.UpdatePuttableTiles(puttableTiles);
    SetManager::UpdatePuttableTiles();
}

void Table::Highlight(engine::Vec2 point) {
    std::array<int, 2> rowIndex{};
    int slot = 0;
    if (GetRowFromPoint(point, rowIndex, slot)) Highlight(rowIndex[0], rowIndex[1]);
}

void Table::Highlight(int verticalRowIndex, int horizontalRowIndex) {
    if (!highlighter) return;
    const int c = std::clamp(horizontalRowIndex, 0, ColumnCount() - 1);
    const float step = numberOfRows > 1
                           ? (rowStartPositionY - rowEndPositionY) / static_cast<float>(numberOfRows - 1)
                           : 0.0f;
    const float w = End(c) - Start(c);
    engine::SceneObject* object = highlighter->gameObject();
    object->SetActive(true);
    object->transform().SetPosition(
        {Start(c) + 0.5f * w, rowStartPositionY - static_cast<float>(verticalRowIndex) * step, 0.0f});
    const float sx = c < numberOfSerialColumns ? 0.85f * (w + w / 13.0f) : 2.0f * w;
    highlighterScale = {sx, 0.6f * step, 1.0f};
    // Transforms scale uniformly, so the two scales are applied through the drawn size.
    highlighter->SetDrawSize({sx * highlighterSpriteSize.x, highlighterScale.y * highlighterSpriteSize.y});
}

void Table::Dehighlight() {
    if (highlighter) highlighter->gameObject()->SetActive(false);
}

void Table::TableReset() {
    doubleHasBeenOpened = false;
    puttableTiles.clear();
    for (auto& row : rows) {
        for (Row& r : row) {
            // The opened sets end with the round (their tiles were reset with the stock).
            if (r.Set) r.Set->Dispose();
            r.RowReset();
        }
    }
}

}  // namespace okey
