#pragma once
// Worlds the hard player imagines: from what its seat has seen (its own rack, the indicator, the
// table, every discard pile, which faces each seat was seen to take, the rack counts, openings,
// thresholds and the stock count) the tiles it has not seen are dealt at random into the other
// racks (by their counts) and the stock, and the result is a whole round (`rules::Round`) a search
// can play on. Tiles are known by face only: nothing here can tell two copies of a face apart, and
// nothing here reads a hidden rack or the stock.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/rules/Round.h"

namespace okey::hard {

// A small generator of our own (splitmix64), so a sampled world depends only on its seed.
class WorldRandom {
  public:
    explicit WorldRandom(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next();
    // Uniform in [0, n); 0 when n <= 0.
    int Below(int n);

  private:
    std::uint64_t state;
};

// One 64-bit value from several: a seed for a decision's own generator.
std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b);

// What one seat has seen of the round, as faces (a joker is TileEType::Joker, every other tile its
// own colour and number; the okey rule comes from the indicator).
struct Sight {
    int seat = 0;
    std::vector<rules::TileFace> rack;  // the seat's own rack
    std::optional<rules::TileFace> indicator;
    std::array<std::vector<rules::TileFace>, rules::kSeats> discards{};  // bottom first
    std::vector<rules::LaidSet> table;
    // Faces each seat was seen to take from a discard pile this round (the seat's own are ignored).
    std::array<std::vector<rules::TileFace>, rules::kSeats> takenBy{};
    std::array<rules::OpenState, rules::kSeats> opened{};
    std::array<int, rules::kSeats> rackCounts{};
    int stockCount = 0;
    int serialThreshold = rules::kDefaultValueToOpenSerial;
    int pairThreshold = rules::kDefaultNumberToOpenDouble;
    bool folding = false;
    rules::TurnState turnState = rules::TurnState::DrawedFromPile;  // of this seat, whose turn it is
};

// The 53 kinds a tile can be (52 faces, then the joker) and their index.
constexpr int kKinds = 53;
int KindOf(const rules::TileFace& face);
rules::TileFace FaceOfKind(int kind);

// Copies of each kind the seat has not seen lying anywhere (106 tiles less its rack, the indicator,
// the table and the discard piles).
std::array<int, kKinds> UnseenKinds(const Sight& sight);

// A world consistent with the sight: the seat's rack in its first slots (row 0 first, in the
// sight's order, so rack index i lies at SlotOfIndex(i)), the unseen tiles dealt at random to the
// other racks and the stock, faces another seat was seen to take (and not seen again) on that
// seat's rack. It is this seat's turn in the sight's turn state. When the counts cannot be met
// (a sight that does not add up) racks or the stock come out shorter; the world stays playable.
rules::Round SampleWorld(const Sight& sight, WorldRandom& random);

// Slots per rack row in a sampled world, and where rack index i of the sight lies.
constexpr int kWorldRowSlots = 17;
rules::RackSlot SlotOfIndex(int index);

}  // namespace okey::hard
