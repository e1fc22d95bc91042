/*
 * Keeps the opened sets in a grid of rows and columns, the columns for runs and groups first and
 * those for pairs after them. The round's store decides which tiles a row holds and in what order:
 * a change goes into the store first, then FollowStore brings the row's set object into line. Tile
 * positions are worked out from the row as the store then has it, so placing comes after
 * registering. Each such change ends by rebuilding the list of faces the table would take, which
 * IsPuttable answers from. Initialize sizes the grid and has to run before a row is used.
 */
#include "game/model/Table.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigManager.h"
#include "game/model/RoundView.h"
#include "game/model/SetManager.h"
#include "game/model/SpriteRegistry.h"
#include "game/model/Tile.h"

namespace okey {

namespace {

// Null when the set holds nothing but okeys, so callers must be ready for a set without a number
// of its own.
const Tile* FirstReal(const TileSet& set) {
    for (const Tile* t : set.Tiles())
        if (!t->IsOkey()) return t;
    return nullptr;
}

// The bit of a face 1-13 in Table::puttableMask; 0 for a value outside 1-13 (kept in the list only).
std::uint64_t FaceBit(int number, TileEColor color) {
    // A zero bit has two uses: OR-ing it into the mask changes nothing, and IsPuttable takes it as
    // the sign to search the list instead.
    if (number < 1 || number > rules::kHighestNumber) return 0;
    const int c = static_cast<int>(color);
    if (c < 0 || c >= rules::kColors) return 0;
    // Each colour takes a block of 13 bits. Colour 2 with number 5 gives bit 2 * 13 + 5 - 1 = 30.
    return std::uint64_t{1} << (c * rules::kHighestNumber + number - 1);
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

// Only the layer is given back; the tile keeps the facing it had on the table.
void Table::Row::UnregisterTileInternal(Tile* tile) {
    tile->gameObject()->SetLayer(engine::Layers::Tile);
}

// Refills the row's cached tile list from the ids in the store and notes the set and version it
// was copied from. The same vector is refilled each time, so a reference handed out earlier shows
// the new content after a rebuild.
const std::vector<Tile*>& Table::Row::BuildView(const RoundStore& store,
                                                const rules::LiveRound::TableSet* set) const {
    view.clear();
    // Cleared before the early return, so an empty view is not marked as belonging to a set.
    viewSet = -1;
    if (!set) return view;
    for (const int id : set->tiles) view.push_back(store.TileOf(id));
    viewSet = StoreSet;
    viewVersion = set->version;
    return view;
}

const std::vector<Tile*>& Table::Row::Tiles() const {
    const RoundStore& store = RoundView::Store();
    return TilesOf(store, StoreEntry(store));
}

// A row without a set in the store reads as an ascending run, so check for a set before relying on
// the type.
TileSet::EType Table::Row::SetType() const {
    const rules::LiveRound::TableSet* set = StoreEntry(RoundView::Store());
    return set ? set->type : TileSet::EType::SequentialAscending;
}

// Gives the number that position p stands for within the set, worked out from the set's size, its
// type and its other tiles. The indicator and rule are read once and used for each tile.
int Table::Row::OkeyValueAt(int p) const {
    const std::vector<Tile*>& tiles = Tiles();
    const Tile::RoundReading round = Tile::ReadRound();
    return rules::OkeyValueInSetOf(static_cast<int>(tiles.size()), SetType(), p, [&](int k) {
        return tiles[static_cast<size_t>(k)]->ReadForSet(round.rule, round.indicator);
    });
}

// Makes the set object match the store in two passes: first drop the tiles the store no longer has
// in this set, then insert the missing ones at their store positions. Going from A B C to A D C
// removes B, then puts D in at 1. Tiles in both keep their place and are not registered again.
void Table::Row::FollowStore() {
    if (!Set) return;
    const std::vector<Tile*>& want = Tiles();
    // Runs from the back, so removing a tile does not shift the positions still to be visited.
    for (int p = Set->Size() - 1; p >= 0; --p) {
        Tile* t = Set->Tiles()[static_cast<size_t>(p)];
        if (std::find(want.begin(), want.end(), t) != want.end()) continue;
        Set->UnregisterTile(p);
        UnregisterTileInternal(t);
    }
    // Runs from the front, so everything before p already matches when a tile goes in at p.
    for (size_t p = 0; p < want.size(); ++p) {
        if (p < Set->Tiles().size() && Set->Tiles()[p] == want[p]) continue;
        Set->RegisterTile(want[p], static_cast<int>(p));
        RegisterTileInternal(want[p]);
    }
    OKEY_ASSERT(Set->Tiles() == want, "a table row's set object holds the tiles of its set in the store");
}

// Binds a set object to this row and lays its tiles in the store at the given grid place. The row
// should be empty: the old StoreSet and Set are simply overwritten, and OpenSet and RestoreSet
// check for this first.
void Table::Row::RegisterSet(TileSet* set, int rowIndex, int column) {
    if (!set) return;
    // Has to come before the ids are collected, because the store keeps them in the order given
    // here and slots are counted upwards from a run's first number.
    if (set->Type() == TileSet::EType::SequentialDescending) set->SwitchToAscending();
    std::vector<int> ids;
    ids.reserve(set->Tiles().size());
    for (const Tile* t : set->Tiles()) ids.push_back(t->Id());
    StoreSet =
        RoundView::Store().round.LaySet(static_cast<rules::SetType>(set->Type()), ids, rowIndex, column);
    OKEY_ASSERT(StoreSet >= 0, "a set laid on the table holds tiles of the stock, none of them on the table");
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
    // The set object already holds these tiles in this order; they now show as part of the table.
    for (Tile* t : Tiles()) RegisterTileInternal(t);
    // The set object already had these tiles, so FollowStore finds nothing to insert and would not
    // have turned them or changed their layer; the loop above did that. What remains is the check
    // that both sides agree.
    FollowStore();
}

// The rules decide on the row as it lies now; only when they accept is the store changed, either
// by adding the tile at an index or by swapping it for an okey. A refusal leaves the row
// untouched. After a swap the okey is returned, already out of the set.
Table::Row::RegisterResult Table::Row::RegisterTile(Tile* tile, bool tryHead) {
    if (!Set || !tile) return {};
    const std::vector<Tile*>& tiles = Tiles();
    const rules::OkeyRule rule = Tile::RoundRule();
    const SetTilesRead read(tiles, rule);
    const rules::TableAdd add =
        rules::DecideTableAdd(read.View(), SetType(), tile->ReadForSet(rule), tryHead);
    if (!add.accepted) return {};
    rules::LiveRound& round = RoundView::Store().round;
    Tile* okey = nullptr;
    if (!add.swapsOkey) {
        const bool added = round.AddToSet(StoreSet, tile->Id(), add.index);
        OKEY_ASSERT(added, "a tile the table takes joins the row's set in the store");
    } else {
        // Picked before FollowStore runs, since that can refill the list that tiles refers to, and
        // the new tile would then stand at this index.
        okey = tiles[static_cast<size_t>(add.index)];
        const int swapped = round.SwapInSet(StoreSet, add.index, tile->Id());
        OKEY_ASSERT(swapped == okey->Id(), "an okey taken from the table lies in the row's set");
    }
    FollowStore();
    return {true, okey, add.index};
}

// Takes the tile out of this row, or puts switchWith in its position when one is given. The
// store's record of where the tile lies decides whether it belongs here, so a tile from another
// row gives {false, 0}. On success the number is the position it had.
std::pair<bool, int> Table::Row::TryUnregisterTile(Tile* tile, Tile* switchWith) {
    if (!Set || !tile) return {false, 0};
    rules::LiveRound& round = RoundView::Store().round;
    const rules::LiveRound::Spot& spot = round.Where(tile->Id());
    if (spot.place != rules::LiveRound::Place::Table || spot.owner != StoreSet) return {false, 0};
    // Copied before the store changes, as the swap or lift moves the tile and its recorded spot
    // with it.
    const int p = spot.index;
    if (switchWith)
        round.SwapInSet(StoreSet, p, switchWith->Id());
    else
        round.Lift(tile->Id());
    FollowStore();
    return {true, p};
}

void Table::Row::UpdatePuttableTiles(std::vector<TileInfo>& puttableTiles) const {
    UpdatePuttableTiles(puttableTiles, Tile::ReadRound());
}

void Table::Row::UpdatePuttableTiles(std::vector<TileInfo>& puttableTiles,
                                     const Tile::RoundReading& round) const {
    if (Set) UpdatePuttableTiles(puttableTiles, round, RoundView::Store());
}

// Adds the faces this row would take to the list without clearing it, so the table can gather all
// rows into one. Rule and store are passed in to spare reading them again for each row.
void Table::Row::UpdatePuttableTiles(std::vector<TileInfo>& puttableTiles, const Tile::RoundReading& round,
                                     const RoundStore& store) const {
    if (!Set) return;
    const rules::LiveRound::TableSet* set = StoreEntry(store);
    if (!set) return;
    const SetTilesRead read(TilesOf(store, set), round.rule);
    rules::AddPuttableFaces(read.View(), set->type, puttableTiles);
}

void Table::Row::RowReset() {
    // The set's tiles leave the store's table with the row (a new round lays the stock out anew).
    rules::LiveRound& round = RoundView::Store().round;
    // The index is checked against the store's list, which may be shorter than when the set was
    // laid. The list is looked up afresh on each pass because Lift changes it, and lifting from
    // the back ends when the set is empty.
    if (StoreSet >= 0 && StoreSet < static_cast<int>(round.TableSets().size()))
        while (!round.TableSets()[static_cast<size_t>(StoreSet)].tiles.empty())
            round.Lift(round.TableSets()[static_cast<size_t>(StoreSet)].tiles.back());
    StoreSet = -1;
    Set = nullptr;
    Type = EType::Empty;
    view.clear();
    viewSet = -1;
}

// ---------------------------------------------------------------------------------------------
// Table

void Table::Awake() {
    Initialize();
    SetTheme();
    Dehighlight();
}

// Finds the drawn parts by object name, brings the counts into range and builds an empty grid. A
// part that is already set is kept, and the first child with a matching name wins.
void Table::Initialize() {
    boxCollider = GetComponent<engine::BoxCollider>();
    for (engine::SpriteRenderer* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        const std::string& name = r->gameObject()->name();
        if (!body && name == "Body") body = r;
        if (!cloth && name == "BGCloth") cloth = r;
        if (!highlighter && name == "Highlighter") highlighter = r;
    }
    if (highlighter && highlighter->sprite()) highlighterSpriteSize = highlighter->sprite()->size();
    // At least one row is needed: the row clamps elsewhere use numberOfRows - 1 as their upper
    // bound, which must not fall below 0.
    numberOfRows = std::max(1, numberOfRows);
    numberOfSerialColumns = std::max(0, numberOfSerialColumns);
    numberOfDoubleColumns = std::max(0, numberOfDoubleColumns);
    if (static_cast<int>(columnPositionsX.size()) < ColumnCount()) {
        engine::Log::Warn("table: {} column positions for {} columns", columnPositionsX.size(),
                          ColumnCount());
        columnPositionsX.resize(static_cast<size_t>(ColumnCount()));
    }
    // Replaces every Row, so pointers and references to rows taken earlier are no longer valid.
    rows.assign(static_cast<size_t>(numberOfRows), std::vector<Row>(static_cast<size_t>(ColumnCount())));
    puttableTiles.clear();
    puttableMask = 0;
}

void Table::SetTheme() {
    if (!cloth) return;
    if (auto sprite = SpriteRegistry::Get(ConfigManager::TableConfig->BackgroundCloth))
        cloth->SetSprite(sprite);
}

// Slots are numbered through the serial columns first, 13 to a column, then two for each pair
// column. With two serial columns, slot 15 is column 1, third place, at 2/12 of its width; slot 27
// is r = 1, the far end of column 2. Indices outside the grid are clamped to its edge.
engine::Vec2 Table::GetWorldPositionOfSlot(int verticalIndex, int horizontalIndex) const {
    const int serialSlots = 13 * numberOfSerialColumns;
    const int h = std::clamp(horizontalIndex, 0, serialSlots + 2 * numberOfDoubleColumns - 1);
    const int v = std::clamp(verticalIndex, 0, numberOfRows - 1);
    float x = 0;
    if (h < serialSlots) {
        const int c = h / 13;
        const int k = h - 13 * c;
        x = ColumnStart(c) + static_cast<float>(k) * (ColumnEnd(c) - ColumnStart(c)) / 12.0f;
    } else {
        const int r = h - serialSlots;
        const int c = numberOfSerialColumns + r / 2;
        const int k = r % 2;
        x = ColumnStart(c) + static_cast<float>(k) * (ColumnEnd(c) - ColumnStart(c));
    }
    const float y = numberOfRows > 1
                        ? rowStartPositionY + static_cast<float>(v) * (rowEndPositionY - rowStartPositionY) /
                                                  static_cast<float>(numberOfRows - 1)
                        : rowStartPositionY;
    return {x, y};
}

namespace {
bool IsRun(TileSet::EType type) {
    return type == TileSet::EType::SequentialAscending || type == TileSet::EType::SequentialDescending;
}
}  // namespace

// Turns a position in a set into a slot index. A run lies under its own numbers: starting at 5 in
// column 1, its third tile gets 13 + 5 - 1 + 2 = 19. A group starts at its number less 4, not
// below 0, so four 13s fill places 9 to 12 and stay inside the column. With two serial columns,
// the second tile of a pair in column 3 gets 26 + 2 + 1 = 29.
int Table::SlotIndexFor(TileSet::EType type, int column, int p, int runStart, int groupNumber) const {
    switch (type) {
        case TileSet::EType::SequentialAscending:
        case TileSet::EType::SequentialDescending:
            return 13 * column + runStart - 1 + p;
        case TileSet::EType::Repetitive:
            return 13 * column + std::max(0, groupNumber - 4) + p;
        case TileSet::EType::Double:
            return 13 * numberOfSerialColumns + 2 * (column - numberOfSerialColumns) + p;
    }
    return 0;
}

int Table::SlotIndexOf(const TileSet& set, int column, int p) const {
    const TileSet::EType type = set.Type();
    const Tile* first = type == TileSet::EType::Repetitive ? FirstReal(set) : nullptr;
    return SlotIndexFor(type, column, p, IsRun(type) ? set.CalculateOkeyValueInSet(0) : 0,
                        first ? first->Number() : 0);
}

// Reads the row through the store, so call it after a change has been made there. A group of okeys
// alone keeps number 0 and starts at the column's left end.
int Table::SlotIndexOf(const Row& row, int column, int p) const {
    const TileSet::EType type = row.SetType();
    int groupNumber = 0;
    if (type == TileSet::EType::Repetitive) {
        const auto& tiles = row.Tiles();
        const auto first =
            std::find_if(tiles.begin(), tiles.end(), [](const Tile* t) { return !t->IsOkey(); });
        if (first != tiles.end()) groupNumber = (*first)->Number();
    }
    return SlotIndexFor(type, column, p, IsRun(type) ? row.OkeyValueAt(0) : 0, groupNumber);
}

void Table::PlaceRow(const Row& row, int rowIndex, int column) {
    const std::vector<Tile*>& tiles = row.Tiles();
    for (int p = 0; p < static_cast<int>(tiles.size()); ++p)
        PlaceInSlot(tiles[static_cast<size_t>(p)], rowIndex, SlotIndexOf(row, column, p));
}

void Table::PlaceInSlot(Tile* tile, int rowIndex, int slotIndex) {
    tile->PositionCorrection(GetWorldPositionOfSlot(rowIndex, slotIndex), 0.0f, LyingTileScale());
    tile->OnTableRegister();
}

// Searches the same columns as OpenSet, so true means OpenSet would find a row for a set of this
// type.
bool Table::HasEmptyRowFor(TileSet::EType setType) const {
    const bool pair = setType == TileSet::EType::Double;
    const int first = pair ? numberOfSerialColumns : 0;
    const int last = pair ? ColumnCount() : numberOfSerialColumns;
    for (int c = first; c < last; ++c)
        for (int v = 0; v < numberOfRows; ++v)
            if (GetRow(v, c).Type == Row::EType::Empty) return true;
    return false;
}

float Table::RowY(int rowIndex) const {
    if (numberOfRows <= 1) return rowStartPositionY;
    const float step = (rowEndPositionY - rowStartPositionY) / static_cast<float>(numberOfRows - 1);
    return rowStartPositionY + step * static_cast<float>(rowIndex);
}

// Looks for count neighbouring rows that are empty in every column, starting at the last row, and
// gives the height of the middle of the band. With six rows, 0 to 2 in use and count 2, rows 5 and
// 4 are found and the result lies halfway between them.
std::optional<float> Table::EmptyBandY(int count) const {
    if (count < 1 || count > numberOfRows || static_cast<int>(rows.size()) < numberOfRows)
        return std::nullopt;
    // One used column is enough to break the band, pair columns included.
    auto empty = [&](int v) {
        for (int c = 0; c < ColumnCount(); ++c)
            if (GetRow(v, c).Type != Row::EType::Empty) return false;
        return true;
    };
    int run = 0;
    for (int v = numberOfRows - 1; v >= 0; --v) {
        run = empty(v) ? run + 1 : 0;
        if (run == count) return (RowY(v) + RowY(v + count - 1)) * 0.5f;
    }
    return std::nullopt;
}

// Takes the first empty row of the right kind, filling a column from row 0 down its rows before
// going to the next column. On false nothing was laid, though a descending run has already been
// turned to ascending.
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
    row.RegisterSet(set, rowIndex, column);
    PlaceRow(row, rowIndex, column);
    UpdatePuttableTiles();
    return true;
}

// Lays a set at a known place instead of searching for one. A place outside the grid, a used row,
// or a pair in a serial column (or the reverse) is refused before anything changes.
bool Table::RestoreSet(TileSet* set, int rowIndex, int column) {
    if (!set || rowIndex < 0 || rowIndex >= numberOfRows || column < 0 || column >= ColumnCount())
        return false;
    const bool pair = set->Type() == TileSet::EType::Double;
    if (pair != (column >= numberOfSerialColumns)) return false;
    Row& row = GetRow(rowIndex, column);
    if (row.Type != Row::EType::Empty) return false;
    if (pair) doubleHasBeenOpened = true;
    row.RegisterSet(set, rowIndex, column);
    PlaceRow(row, rowIndex, column);
    UpdatePuttableTiles();
    return true;
}

// Offers a tile to one row. The tile's own puttable flag is asked first, so the flags must be
// fresh, which is why each change to a row ends in UpdatePuttableTiles. A replaced okey comes back
// in the result, and placing it is left to the caller.
Table::RegisterResult Table::RegisterTile(Tile* tile, Row* row, std::array<int, 2> rowIndex,
                                          std::optional<int> desiredSlotIndexOnRow) {
    RegisterResult result{false, nullptr, tile};
    if (!tile || !row || !tile->IsPuttableOnTable()) return result;
    // Only an okey offered to a run asks where it was dropped.
    const bool tryHead = desiredSlotIndexOnRow && row->Set &&
                         rules::NearerHead(row->OkeyValueAt(0), row->Size(), *desiredSlotIndexOnRow);
    const Row::RegisterResult r = row->RegisterTile(tile, tryHead);
    if (!r.Registered) return result;
    // Only the new tile is placed. Adding 4 before 5-6-7 moves the run's start from 5 to 4 and the
    // 5 from position 0 to 1, so its slot, 4 in column 0, stays the same.
    PlaceInSlot(tile, rowIndex[0], SlotIndexOf(*row, rowIndex[1], r.RegisterIndex));
    UpdatePuttableTiles();
    return {true, r.Okey, tile};
}

// Puts a tile that is already on the table back in its slot, for example after it was moved on
// screen. The store is not changed.
bool Table::SendToSlot(Tile* tile) {
    if (!tile) return false;
    const rules::LiveRound::Spot& spot = RoundView::Store().round.Where(tile->Id());
    if (spot.place != rules::LiveRound::Place::Table) return false;
    for (int v = 0; v < numberOfRows && v < static_cast<int>(rows.size()); ++v)
        for (int c = 0; c < ColumnCount(); ++c)
            if (GetRow(v, c).StoreSet == spot.owner) {
                PlaceInSlot(tile, v, SlotIndexOf(GetRow(v, c), c, spot.index));
                return true;
            }
    return false;
}

// Tries row 0 across all columns, then row 1, and stops at the first that accepts. Without a drop
// point an okey is not steered to a run's head.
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

// Finds the row nearest to a point; points outside the table go to the edge columns and rows, so
// null comes back only when there are no columns. The slot counts from the column's start and is
// not limited to the column's length.
Table::Row* Table::GetRowFromPoint(engine::Vec2 point, std::array<int, 2>& rowIndex, int& slotIndexOnRow) {
    const int last = ColumnCount() - 1;
    if (last < 0) return nullptr;
    int column = 0;
    int slot = 0;
    if (point.x < ColumnStart(0)) {
        column = 0;
        slot = 0;
    } else if (point.x > ColumnEnd(last)) {
        column = last;
        slot = 1;
    } else {
        const float half = ConfigManager::TileConfig->Scale.x * scaleDownFactor * 0.5f;
        // Scanned from the right, so a gap between columns belongs to the column on its left until
        // half a tile before the next one.
        for (int c = last; c >= 0; --c) {
            if (point.x >= ColumnStart(c) - half) {
                column = c;
                // Rounds to the nearest tile width: with width 1, a point 2.4 from the start gives
                // slot 2 and 2.6 gives slot 3.
                slot = static_cast<int>(std::floor((point.x - ColumnStart(c) + half) / (2.0f * half)));
                break;
            }
        }
    }
    int v = 0;
    if (numberOfRows > 1 && rowEndPositionY != rowStartPositionY) {
        // The signs cancel, so this works whether the rows run up or down. With five rows from 2
        // to -2, y = 0.9 gives t = 1.1 and row 1.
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
            // Worked out after the swap, so a run's start is read with the new tile in place.
            if (switchWith) PlaceInSlot(switchWith, v, SlotIndexOf(row, c, p));
            UpdatePuttableTiles();
            return true;
        }
    }
    return false;
}

bool Table::IsPuttable(const Tile* tile) const {
    return tile && IsPuttable(tile->Number(), tile->TileColor());
}

// Answers from the mask for faces it can hold and searches the list for others, so list and mask
// must be changed together.
bool Table::IsPuttable(int number, TileEColor color) const {
    if (const std::uint64_t bit = FaceBit(number, color)) return (puttableMask & bit) != 0;
    return rules::FaceListed(puttableTiles, number, color);
}

// Rebuilds the list and the mask from all rows. Several rows may list the same face; in the mask
// they fall on one bit. The tiles' flags are refreshed last, once both are complete.
void Table::UpdatePuttableTiles() {
    puttableTiles.clear();
    // The indicator and its rule are read once for every row.
    const Tile::RoundReading round = Tile::ReadRound();
    const RoundStore& store = RoundView::Store();
    for (const auto& row : rows)
        for (const Row& r : row) r.UpdatePuttableTiles(puttableTiles, round, store);
    puttableMask = 0;
    for (const TileInfo& face : puttableTiles) puttableMask |= FaceBit(face.Value, face.Color);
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
    const float w = ColumnEnd(c) - ColumnStart(c);
    engine::SceneObject* object = highlighter->gameObject();
    object->SetActive(true);
    object->transform().SetPosition(
        {ColumnStart(c) + 0.5f * w, rowStartPositionY - static_cast<float>(verticalRowIndex) * step, 0.0f});
    // The widths are factors of the sprite's size: a serial column 13 wide gives 0.85 * 14 = 11.9,
    // a pair column 1 wide gives 2.
    const float sx = c < numberOfSerialColumns ? 0.85f * (w + w / 13.0f) : 2.0f * w;
    highlighterScale = {sx, 0.6f * step, 1.0f};
    // Transforms scale uniformly, so the two scales are applied through the drawn size.
    highlighter->SetDrawSize({sx * highlighterSpriteSize.x, highlighterScale.y * highlighterSpriteSize.y});
}

void Table::Dehighlight() {
    if (highlighter) highlighter->gameObject()->SetActive(false);
}

// Empties each row for a new round while the grid itself stays. The set object is disposed of
// before RowReset, which drops the row's pointer to it.
void Table::TableReset() {
    doubleHasBeenOpened = false;
    puttableTiles.clear();
    puttableMask = 0;
    for (auto& row : rows) {
        for (Row& r : row) {
            // The opened sets end with the round (their tiles were reset with the stock).
            if (r.Set) r.Set->Dispose();
            r.RowReset();
        }
    }
}

}  // namespace okey
