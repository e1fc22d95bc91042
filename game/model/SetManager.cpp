#include "game/model/SetManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/model/Board.h"
#include "game/model/RoundView.h"
#include "game/model/Table.h"
#include "game/model/Tile.h"
#include "game/model/TilePile.h"
#include "game/model/TileSet.h"
#include "game/rules/Opening.h"
#include "game/sorter/Sorter.h"

namespace okey {

namespace {
// Calls f(start, length) for every stretch of neighbouring tiles in a rack row, left to right,
// until f returns false; false when it did.
template <typename Row, typename F>
bool ForEachStretch(const Row& row, F&& f) {
    const int slots = static_cast<int>(row.size());
    int s = 0;
    while (s < slots) {
        if (!row[static_cast<size_t>(s)]) {
            ++s;
            continue;
        }
        const int start = s;
        while (s < slots && row[static_cast<size_t>(s)]) ++s;
        if (!f(start, s - start)) return false;
    }
    return true;
}

const std::vector<TileSet*>& EmptySets() {
    static const std::vector<TileSet*> none;
    return none;
}
}  // namespace

// --- Class-wide operations ---

int SetManager::RegisterBoard(Board* board, const SlotRows& tiles) {
    if (!instance) return -1;
    SetManager& m = *instance;
    m.boards.push_back(BoardInfo{board, &tiles, {}});
    return m.availableKey++;
}
void SetManager::UpdateSets(int key) {
    if (!instance) return;
    SetManager& m = *instance;
    BoardInfo* info = m.Info(key);
    if (!info || !info->tiles) return;
    const SlotRows& rows = info->board ? info->board->Tiles() : *info->tiles;
    // The sets known before this walk; whatever is left of them afterwards lost all its tiles from
    // the rack and is dropped (a stale set must neither be opened nor counted as a pair).
    std::vector<TileSet*> previous = std::move(info->sets);
    info->sets.clear();
    auto listedByARack = [&](TileSet* set) {
        if (std::find(previous.begin(), previous.end(), set) != previous.end()) return true;
        for (const BoardInfo& b : m.boards)
            if (std::find(b.sets.begin(), b.sets.end(), set) != b.sets.end()) return true;
        return false;
    };

    int total = 0;
    for (auto& row : rows) {
        ForEachStretch(row, [&](int start, int length) {
            for (int i = start; i < start + length; ++i) {
                Tile* tile = row[static_cast<size_t>(i)];
                TileSet* old = tile->Set;
                if (!old) continue;
                if (listedByARack(old)) {
                    std::erase(previous, old);
                    m.DestroySet(*info, old);
                } else {
                    // A set no rack lists (a table row's set, or one forgotten by a reset): only this
                    // tile is taken out of it.
                    const auto& members = old->Tiles();
                    const auto it = std::find(members.begin(), members.end(), tile);
                    if (it != members.end())
                        old->UnregisterTile(static_cast<int>(it - members.begin()));
                    else
                        tile->Set = nullptr;
                }
            }
            TileSet::EType type = TileSet::EType::SequentialAscending;
            if (TileSet::ValidSet(row, start, length, type, false)) {
                engine::SceneObject& object = m.gameObject()->scene()->Create("TileSet", m.tileParent);
                object.transform().SetPosition({0, 0, 0});
                TileSet& set = object.AddComponent<TileSet>(type);
                for (int i = 0; i < length; ++i) set.RegisterTile(row[static_cast<size_t>(start + i)], i);
                info->sets.push_back(&set);
                if (rules::CountsTowardsSerialOpening(type)) total += set.Score();
            }
            return true;
        });
    }
    for (TileSet* stale : previous) m.DestroySet(*info, stale);
    if (info->board) info->board->SetScore(total);
    info->detectedAt = RackVersionOf(*info);
}
void SetManager::SortBoard(int key, SortType sortType) {
    if (!instance) return;
    SetManager& m = *instance;
    BoardInfo* info = m.Info(key);
    if (!info || !info->tiles || !info->board) return;
    Board& board = *info->board;
    const SlotRows& rows = info->board ? info->board->Tiles() : *info->tiles;

    // 1. The sorter's records, in rack order.
    std::vector<Tile*> held;
    held.reserve(static_cast<size_t>(board.TileCount()));
    for (auto& row : rows)
        for (Tile* t : row)
            if (t && static_cast<int>(held.size()) < board.TileCount()) held.push_back(t);
    std::vector<Sorter::TileData> records;
    records.reserve(held.size());
    for (size_t i = 0; i < held.size(); ++i)
        records.emplace_back(held[i], held[i]->Number(), held[i]->TileColor(), held[i]->IsOkey(),
                             static_cast<int>(i));
    Sorter::TileList input;
    input.reserve(records.size());
    for (auto& r : records) input.push_back(&r);

    // 2. Arrange.
    Sorter::SortResult result =
        sortType == SortType::Double ? Sorter::sortDouble(input) : Sorter::sortSerial(input);

    // Every tile of the rack must come back exactly once; anything the arrangement did not
    // return is kept with the leftovers, anything returned twice is ignored.
    std::vector<char> used(held.size(), 0);
    auto claim = [&](const Sorter::TileData* d) {
        if (!d || d->tag < 0 || d->tag >= static_cast<int>(held.size()) || used[static_cast<size_t>(d->tag)])
            return false;
        used[static_cast<size_t>(d->tag)] = 1;
        return true;
    };
    std::vector<std::vector<Tile*>> sets;
    for (const auto& s : result.sets) {
        std::vector<Tile*> set;
        for (const Sorter::TileData* d : s)
            if (claim(d)) set.push_back(held[static_cast<size_t>(d->tag)]);
        if (!set.empty()) sets.push_back(std::move(set));
    }
    std::vector<Tile*> remains;
    for (const Sorter::TileData* d : result.remains)
        if (claim(d)) remains.push_back(held[static_cast<size_t>(d->tag)]);
    for (size_t i = 0; i < held.size(); ++i)
        if (!used[i]) remains.push_back(held[i]);

    m.LayOut(*info, sets, remains);
    UpdateSets(key);
}
void SetManager::OpenSerial(int key) {
    OpenSets(key, SortType::Serial);
}
void SetManager::OpenDouble(int key) {
    OpenSets(key, SortType::Double);
}
int SetManager::NumberOfDoubleSets(int key) {
    if (!instance) return 0;
    SetManager& m = *instance;
    const BoardInfo* info = m.Current(key);
    if (!info) return 0;
    const auto& sets = info->sets;
    return static_cast<int>(std::count_if(
        sets.begin(), sets.end(), [](const TileSet* s) { return s->Type() == TileSet::EType::Double; }));
}
void SetManager::SetManagerReset() {
    if (!instance) return;
    SetManager& m = *instance;
    // The round's rack sets go with their scene objects; the stock reset has already cleared every
    // tile's Set, so nothing points at them any more. Without this a long session piles up empty
    // set objects that every later set search walks through.
    for (BoardInfo& b : m.boards) {
        for (TileSet* set : b.sets)
            if (set) set->Dispose();
        b.sets.clear();
        // An empty rack (the seats are reset first) has no sets; one that still holds tiles gets
        // them detected when next asked.
        const bool empty = !b.board || b.board->TileCount() == 0;
        b.detectedAt = empty ? RackVersionOf(b) : ~uint64_t{0};
    }
}
void SetManager::UpdatePuttableTiles() {
    if (!instance) return;
    const TilePile* pile = RoundView::Pile();
    if (!pile) return;
    // The indicator, its rule and the table are read once for the 106 refreshes.
    const Tile::RoundReading round = Tile::ReadRound();
    for (Tile* tile : pile->Tiles())
        if (tile) tile->UpdatePuttable(round);
}
const std::vector<TileSet*>& SetManager::GetSets(int key) {
    if (!instance) return EmptySets();
    SetManager& m = *instance;
    const BoardInfo* info = m.Current(key);
    return info ? info->sets : EmptySets();
}
const std::vector<TileSet*>* SetManager::CurrentSets(int key) {
    if (!instance) return nullptr;
    const BoardInfo* info = instance->Info(key);
    if (!info || (info->board && info->detectedAt != RackVersionOf(*info))) return nullptr;
    return &info->sets;
}
bool SetManager::SetsFollowRack(int key) {
    if (!instance) return true;
    SetManager& m = *instance;
    if (key < 0 || key >= static_cast<int>(m.boards.size())) return true;
    const BoardInfo& info = m.boards[static_cast<size_t>(key)];
    if (!info.board || info.detectedAt != RackVersionOf(info)) return true;
    // The walk of UpdateSets, creating nothing: each valid stretch must be the next set.
    size_t next = 0;
    for (const auto& row : info.board->Tiles()) {
        const bool follows = ForEachStretch(row, [&](int start, int length) {
            TileSet::EType type = TileSet::EType::SequentialAscending;
            if (!TileSet::ValidSet(row, start, length, type, false)) return true;
            if (next >= info.sets.size()) return false;
            const TileSet& set = *info.sets[next++];
            return set.Type() == type && set.Size() == length &&
                   std::equal(set.Tiles().begin(), set.Tiles().end(), row.begin() + start,
                              row.begin() + start + length);
        });
        if (!follows) return false;
    }
    return next == info.sets.size();
}

// --- Instance ---

void SetManager::Awake() {
    if (instance && instance != this) {
        engine::Log::Warn("a second set manager in the scene is ignored");
        SetEnabled(false);
        return;
    }
    instance = this;
}

void SetManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

SetManager::BoardInfo* SetManager::Info(int key) {
    if (key < 0 || key >= static_cast<int>(boards.size())) return nullptr;
    return &boards[static_cast<size_t>(key)];
}

uint64_t SetManager::RackVersionOf(const BoardInfo& info) {
    return info.board ? RoundView::Store().round.RackVersion(info.board->RackIndex()) : 0;
}

SetManager::BoardInfo* SetManager::Current(int key) {
    BoardInfo* info = Info(key);
    if (info && info->board && info->detectedAt != RackVersionOf(*info)) UpdateSets(key);
    return info;
}

void SetManager::DestroySet(BoardInfo&, TileSet* set) {
    // A set is listed by at most one rack, but a tile can carry a set of another rack (a discard
    // drawn by the next seat); take the set out of every list so none keeps a dead pointer.
    for (BoardInfo& b : boards) std::erase(b.sets, set);
    set->Dispose();
}

void SetManager::LayOut(BoardInfo& info, const std::vector<std::vector<Tile*>>& sets,
                        const std::vector<Tile*>& remains) {
    Board& board = *info.board;
    const SlotRows& rows = board.Tiles();
    const int maxSlots = board.MaxSlotsInRow();
    const size_t heldCount = remains.size() + [&] {
        size_t n = 0;
        for (const auto& set : sets) n += set.size();
        return n;
    }();
    // 3-4. Lay out: sets from the top row's left end with one empty slot after each, leftovers at
    // the right end of the bottom row.
    SlotRows grid(2, std::vector<Tile*>(static_cast<size_t>(maxSlots), nullptr));
    int row = 1;
    int cursor = 0;
    bool fits = true;
    for (const auto& set : sets) {
        const int size = static_cast<int>(set.size());
        if (cursor + size > maxSlots) {
            if (row == 0) {
                fits = false;
                break;
            }
            row = 0;
            cursor = 0;
            if (size > maxSlots) {
                fits = false;
                break;
            }
        }
        for (Tile* t : set) grid[static_cast<size_t>(row)][static_cast<size_t>(cursor++)] = t;
        if (cursor < maxSlots - 1) ++cursor;
    }
    const int r = static_cast<int>(remains.size());
    if (fits) {
        const int bottomCursor = row == 1 ? 0 : cursor;
        if (bottomCursor > maxSlots - r) fits = false;
    }
    lastSortUsedCompactLayout = !fits;
    if (fits) {
        for (int i = 0; i < r; ++i)
            grid[0][static_cast<size_t>(maxSlots - r + i)] = remains[static_cast<size_t>(i)];
    } else {
        // The arrangement does not fit the usual layout (a 20-slot rack holding 21 or 22 tiles that
        // form few sets, or many sets with many leftovers). Fill the top row and then the bottom row
        // in arrangement order instead, keeping one empty slot after a set while there is room to
        // spare, so every tile stays on the rack.
        for (auto& g : grid) std::fill(g.begin(), g.end(), nullptr);
        const int total = static_cast<int>(heldCount);
        int spare = 2 * maxSlots - total;
        int pos = 0;  // 0 .. 2*maxSlots-1: top row first, then the bottom row
        auto put = [&](Tile* t) {
            const int gr = pos < maxSlots ? 1 : 0;
            const int gs = pos < maxSlots ? pos : pos - maxSlots;
            grid[static_cast<size_t>(gr)][static_cast<size_t>(gs)] = t;
            ++pos;
        };
        for (const auto& set : sets) {
            for (Tile* t : set) put(t);
            if (spare > 0 && pos % maxSlots != 0) {
                ++pos;
                --spare;
            }
        }
        for (Tile* t : remains) put(t);
    }
    board.ArrangeSlots(grid);

    // 5. The user's rack shows the new order.
    if (board.OwnedByLocalUser()) {
        for (int gr = 0; gr < 2; ++gr)
            for (int gs = 0; gs < maxSlots; ++gs)
                if (Tile* t = rows[static_cast<size_t>(gr)][static_cast<size_t>(gs)])
                    t->PositionCorrection(board.GetSlotWorldPosition2DFromIndex(gr, gs));
    }
}

void SetManager::LayOutSets(int key, const std::vector<std::vector<Tile*>>& sets) {
    if (!instance) return;
    SetManager& m = *instance;
    BoardInfo* info = m.Info(key);
    if (!info || !info->tiles || !info->board) return;
    // Only tiles on this rack, each once; every other tile of the rack is left over.
    std::vector<Tile*> held;
    for (const auto& row : info->board->Tiles())
        for (Tile* t : row)
            if (t) held.push_back(t);
    std::vector<char> used(held.size(), 0);
    auto claim = [&](Tile* t) {
        const auto it = std::find(held.begin(), held.end(), t);
        if (it == held.end() || used[static_cast<size_t>(it - held.begin())]) return false;
        used[static_cast<size_t>(it - held.begin())] = 1;
        return true;
    };
    std::vector<std::vector<Tile*>> placed;
    for (const auto& s : sets) {
        std::vector<Tile*> set;
        for (Tile* t : s)
            if (claim(t)) set.push_back(t);
        if (!set.empty()) placed.push_back(std::move(set));
    }
    std::vector<Tile*> remains;
    for (size_t i = 0; i < held.size(); ++i)
        if (!used[i]) remains.push_back(held[i]);
    m.LayOut(*info, placed, remains);
    UpdateSets(key);
}

void SetManager::OpenSets(int key, SortType type) {
    if (!instance) return;
    SetManager& m = *instance;
    Table* table = RoundView::GetTable();
    if (!table) return;
    BoardInfo* info = m.Current(key);
    if (!info || !info->board) return;
    Board& board = *info->board;
    std::vector<TileSet*> keep;
    const std::vector<TileSet*> sets = info->sets;
    for (TileSet* set : sets) {
        const bool wanted =
            type == SortType::Serial   ? rules::LaidByOpening(rules::OpeningKind::Serials, set->Type())
            : type == SortType::Double ? rules::LaidByOpening(rules::OpeningKind::Pairs, set->Type())
                                       : true;
        if (!wanted) {
            keep.push_back(set);
            continue;
        }
        const bool onRack = std::all_of(set->Tiles().begin(), set->Tiles().end(), [&](const Tile* t) {
            for (const auto& row : info->board ? info->board->Tiles() : *info->tiles)
                if (std::find(row.begin(), row.end(), t) != row.end()) return true;
            return false;
        });
        if (!onRack || set->Size() == 0) {
            // Some of its tiles left the rack since the sets were last detected: not a set any more.
            continue;
        }
        if (!table->HasEmptyRowFor(set->Type())) {
            // Every row of this kind is taken: the set stays on the rack rather than overwrite a row.
            engine::Log::Warn("table has no empty row for another set; it stays on the rack");
            keep.push_back(set);
            continue;
        }
        for (Tile* tile : set->Tiles()) board.UnregisterTile(tile, false);
        table->OpenSet(set);
    }
    info->sets = std::move(keep);
    // The sets left are whole stretches the opening did not touch: what detecting the rack as it is
    // now gives (the rack's value still shows the one before, until its next update).
    info->detectedAt = RackVersionOf(*info);
}

}  // namespace okey
