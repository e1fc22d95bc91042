/*
 * Answers questions about the table by seat index and copies the results into plain values. SeatAt
 * turns an index into a seat and IndexOf turns a seat back into an index, so the seat pointers
 * stay inside the class. Nothing is cached: each call reads the table as it stands, and a missing
 * object gives an empty list, zero, -1, NotOpen or no value.
 */
#include "game/flow/PublicTable.h"

#include "game/flow/GameManager.h"
#include "game/flow/TableContext.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/Seat.h"
#include "game/model/TilePile.h"

namespace okey {

// Callers may pass any index, including the -1 that IndexOf gives for no seat; out of range yields
// null.
const Seat* PublicTable::SeatAt(int seat) const {
    const auto& seats = table->Seats();
    return seat >= 0 && seat < static_cast<int>(seats.size()) ? seats[static_cast<size_t>(seat)] : nullptr;
}

int PublicTable::IndexOf(const Seat* seat) const {
    const auto& seats = table->Seats();
    // The null test keeps a null argument from matching an empty entry in the list.
    for (size_t i = 0; i < seats.size(); ++i)
        if (seat && seats[i] == seat) return static_cast<int>(i);
    return -1;
}

SeenTile PublicTable::Read(const Tile& tile) {
    SeenTile seen;
    seen.okey = tile.IsOkey();
    seen.color = tile.TileColor();
    seen.number = tile.Number();
    return seen;
}

int PublicTable::SeatOf(const PlayerControllerBase* controller) const {
    return controller ? IndexOf(controller->PlayerSeat()) : -1;
}

int PublicTable::TakerOf(int seat) const {
    const Seat* s = SeatAt(seat);
    return s ? IndexOf(s->Consumer()) : -1;
}

std::vector<SeenTile> PublicTable::Discards(int seat) const {
    std::vector<SeenTile> out;
    const Seat* s = SeatAt(seat);
    if (!s || !s->DropPile()) return out;
    for (const Tile* t : s->DropPile()->Tiles())
        if (t) out.push_back(Read(*t));
    return out;
}

int PublicTable::RackCount(int seat) const {
    const Seat* s = SeatAt(seat);
    return s && s->Board() ? s->Board()->TileCount() : 0;
}

PlayerControllerBase::ERoundState PublicTable::Opening(int seat) const {
    const GameManager* gm = table->Manager();
    if (!gm) return PlayerControllerBase::ERoundState::NotOpen;
    // The controller is found by the seat it holds, not by its place in the manager's list, so the
    // two orders need not agree.
    for (const PlayerControllerBase* c : gm->PlayerControllers())
        if (c && SeatOf(c) == seat) return c->RoundState();
    return PlayerControllerBase::ERoundState::NotOpen;
}

std::optional<SeenTile> PublicTable::Indicator() const {
    const Tile* t = table->Indicator();
    if (!t) return std::nullopt;
    return Read(*t);
}

int PublicTable::StockCount() const {
    const TilePile* pile = table->Pile();
    return pile ? pile->RemainingTileCount() : 0;
}

int PublicTable::SerialThreshold() const {
    return table->MinValueToOpenSerial();
}

int PublicTable::PairThreshold() const {
    return table->MinNumberToOpenDouble();
}

}  // namespace okey
