#include "game/flow/PublicTable.h"

#include "game/flow/GameManager.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/Seat.h"
#include "game/model/TilePile.h"

namespace okey {

namespace {

const Seat* SeatAt(int seat) {
    const auto& seats = GameManager::LiveContext().Seats();
    return seat >= 0 && seat < static_cast<int>(seats.size()) ? seats[static_cast<size_t>(seat)] : nullptr;
}

int IndexOf(const Seat* seat) {
    const auto& seats = GameManager::LiveContext().Seats();
    for (size_t i = 0; i < seats.size(); ++i)
        if (seat && seats[i] == seat) return static_cast<int>(i);
    return -1;
}

}  // namespace

SeenTile PublicTable::Read(const Tile& tile) {
    SeenTile seen;
    seen.okey = tile.IsOkey();
    seen.color = tile.TileColor();
    seen.number = tile.Number();
    return seen;
}

int PublicTable::SeatOf(const PlayerControllerBase* controller) {
    return controller ? IndexOf(controller->PlayerSeat()) : -1;
}

int PublicTable::TakerOf(int seat) {
    const Seat* s = SeatAt(seat);
    return s ? IndexOf(s->Consumer()) : -1;
}

std::vector<SeenTile> PublicTable::Discards(int seat) {
    std::vector<SeenTile> out;
    const Seat* s = SeatAt(seat);
    if (!s || !s->DropPile()) return out;
    for (const Tile* t : s->DropPile()->Tiles())
        if (t) out.push_back(Read(*t));
    return out;
}

int PublicTable::RackCount(int seat) {
    const Seat* s = SeatAt(seat);
    return s && s->Board() ? s->Board()->TileCount() : 0;
}

PlayerControllerBase::ERoundState PublicTable::Opening(int seat) {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return PlayerControllerBase::ERoundState::NotOpen;
    for (const PlayerControllerBase* c : gm->PlayerControllers())
        if (c && SeatOf(c) == seat) return c->RoundState();
    return PlayerControllerBase::ERoundState::NotOpen;
}

std::optional<SeenTile> PublicTable::Indicator() {
    const Tile* t = GameManager::LiveContext().Indicator();
    if (!t) return std::nullopt;
    return Read(*t);
}

int PublicTable::StockCount() {
    const TilePile* pile = GameManager::LiveContext().Pile();
    return pile ? pile->RemainingTileCount() : 0;
}

int PublicTable::SerialThreshold() {
    return GameManager::LiveContext().MinValueToOpenSerial();
}

int PublicTable::PairThreshold() {
    return GameManager::LiveContext().MinNumberToOpenDouble();
}

}  // namespace okey
