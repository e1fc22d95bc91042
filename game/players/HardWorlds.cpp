/*
 * Turns what one seat has seen into a complete round that can be played on. Each kind of tile
 * starts with two copies, the visible ones are subtracted, and what is left is shuffled and dealt
 * to the other racks first and the stock second. The only randomness is the generator passed in,
 * so the same sight and generator state give the same world.
 */
#include "game/players/HardWorlds.h"

#include <algorithm>

namespace okey::hard {

std::uint64_t WorldRandom::Next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int WorldRandom::Below(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(Next() % static_cast<std::uint64_t>(n));
}

// The multiplication makes the argument order matter, so swapping a and b generally gives another
// seed.
std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
    WorldRandom r(a ^ (b * 0xd1b54a32d192ed03ULL));
    return r.Next();
}

// With 13 numbers to a colour, colour 1 number 5 is 1 * 13 + 5 - 1 = 17, and FaceOfKind(17) turns
// it back. The clamp keeps an out-of-range number inside its own colour's block.
int KindOf(const rules::TileFace& face) {
    if (face.IsJoker()) return kKinds - 1;
    const int n = std::clamp(face.number, 1, rules::kHighestNumber);
    return static_cast<int>(face.color) * rules::kHighestNumber + n - 1;
}

rules::TileFace FaceOfKind(int kind) {
    rules::TileFace face;
    if (kind >= kKinds - 1) {
        face.type = TileEType::Joker;
        return face;
    }
    face.color = static_cast<TileEColor>(kind / rules::kHighestNumber);
    face.number = kind % rules::kHighestNumber + 1;
    return face;
}

// Index 20 lies at row 1, slot 3, since rows hold 17.
rules::RackSlot SlotOfIndex(int index) {
    return rules::RackSlot{index / kWorldRowSlots, index % kWorldRowSlots};
}

std::array<int, kKinds> UnseenKinds(const Sight& sight) {
    std::array<int, kKinds> left{};
    left.fill(2);
    auto see = [&](const rules::TileFace& f) {
        int& n = left[static_cast<size_t>(KindOf(f))];
        // Stops at zero, so a sight showing a third copy of a face cannot produce a negative
        // count.
        n = std::max(0, n - 1);
    };
    for (const auto& f : sight.rack) see(f);
    if (sight.indicator) see(*sight.indicator);
    for (const auto& set : sight.table)
        for (const auto& f : set.tiles) see(f);
    for (const auto& pile : sight.discards)
        for (const auto& f : pile) see(f);
    return left;
}

namespace {

// Fills the first empty slot, row 0 first. On a full rack the face is dropped, which is why the
// room per seat is capped at the slot count.
void PutOn(rules::RackState& rack, const rules::TileFace& face) {
    for (auto& row : rack.rows)
        for (auto& slot : row)
            if (!slot) {
                slot = face;
                return;
            }
}

}  // namespace

rules::Round SampleWorld(const Sight& sight, WorldRandom& random) {
    rules::Round world;
    world.rules.folding = sight.folding;
    world.rules.seats = {rules::SeatKind::Computer, rules::SeatKind::Computer, rules::SeatKind::Computer,
                         rules::SeatKind::Computer};
    world.minValueToOpenSerial = sight.serialThreshold;
    world.minNumberToOpenDouble = sight.pairThreshold;
    rules::RoundState& state = world.state;
    state.indicator = sight.indicator;
    state.table = sight.table;
    // From here on the clamped turn, not sight.seat, says which rack is the seat's own.
    state.turn = std::clamp(sight.seat, 0, rules::kSeats - 1);
    state.turnState = sight.turnState;
    for (int s = 0; s < rules::kSeats; ++s) {
        rules::SeatState& seat = state.seats[static_cast<size_t>(s)];
        // The slots must exist before any dealing, because PutOn fills empty slots but adds none.
        for (auto& row : seat.rack.rows) row.assign(kWorldRowSlots, std::nullopt);
        seat.discards = sight.discards[static_cast<size_t>(s)];
        seat.opened = sight.opened[static_cast<size_t>(s)];
    }
    rules::RackState& mine = state.seats[static_cast<size_t>(state.turn)].rack;
    for (size_t i = 0; i < sight.rack.size() && i < 2 * kWorldRowSlots; ++i) {
        const rules::RackSlot at = SlotOfIndex(static_cast<int>(i));
        mine.rows[static_cast<size_t>(at.row)][static_cast<size_t>(at.slot)] = sight.rack[i];
    }

    std::array<int, kKinds> left = UnseenKinds(sight);
    // The seat's own room stays 0, so the deal skips the rack already filled from the sight.
    std::array<int, rules::kSeats> room{};
    for (int s = 0; s < rules::kSeats; ++s)
        if (s != state.turn)
            room[static_cast<size_t>(s)] =
                std::clamp(sight.rackCounts[static_cast<size_t>(s)], 0, 2 * kWorldRowSlots);
    // A face a seat was seen to take and that lies nowhere in sight is still on that seat's rack,
    // as far as anyone can tell (it may have gone back into play as the other copy).
    for (int s = 0; s < rules::kSeats; ++s) {
        if (s == state.turn) continue;
        for (const auto& f : sight.takenBy[static_cast<size_t>(s)]) {
            int& n = left[static_cast<size_t>(KindOf(f))];
            if (n == 0 || room[static_cast<size_t>(s)] == 0) continue;
            PutOn(state.seats[static_cast<size_t>(s)].rack, f);
            // Counting the copy out here keeps it from being dealt again from the pool.
            --n;
            --room[static_cast<size_t>(s)];
        }
    }
    std::vector<rules::TileFace> pool;
    for (int k = 0; k < kKinds; ++k)
        for (int c = 0; c < left[static_cast<size_t>(k)]; ++c) pool.push_back(FaceOfKind(k));
    // Fisher-Yates from the back: position i - 1 swaps with one of the first i, itself included.
    for (size_t i = pool.size(); i > 1; --i)
        std::swap(pool[i - 1], pool[static_cast<size_t>(random.Below(static_cast<int>(i)))]);
    size_t next = 0;
    for (int s = 0; s < rules::kSeats; ++s)
        for (int c = 0; c < room[static_cast<size_t>(s)] && next < pool.size(); ++c)
            PutOn(state.seats[static_cast<size_t>(s)].rack, pool[next++]);
    // Racks have first call on the pool. With 50 tiles left and a stock count of 48, the stock
    // gets 48 and two go nowhere.
    const size_t stock = std::min(static_cast<size_t>(std::max(0, sight.stockCount)), pool.size() - next);
    state.stock.assign(pool.begin() + static_cast<long>(next),
                       pool.begin() + static_cast<long>(next + stock));
    return world;
}

}  // namespace okey::hard
