// The deal as a pure function of its seed, and its seal: every tile dealt once, the indicator never
// a joker, the help okey on seat 0's first tile, the sealed bytes and their SHA-256, hex reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/rules/Deal.h"
#include "game/rules/DealSeal.h"
#include "game/rules/OkeyRule.h"

namespace okey::rules {
namespace {

// Checks the deal by rebuilding its order from the indicator, racks and stock, by walking the
// shuffle as a permutation, and by pinning tile ids to faces; then checks the seal against fixed
// hex, changed inputs and malformed text. The helper here turns the dealt ids into faces, because
// the racks and stock hold faces and could not be compared with ids directly. The tests share no
// state, so each can run alone.
std::vector<TileFace> Faces(const std::vector<int>& ids) {
    std::vector<TileFace> out;
    for (int id : ids) out.push_back(TileOfId(id));
    return out;
}

TEST(Deal, EverySeedAndOptionDealsEachTileOnceInTheStockOrder) {
    // The values are starting seat, okey for seat 0 and tiles per seat. The last two sets are the
    // extremes: 26 per seat uses up the stock, and 0 per seat deals nothing but the starter's
    // extra tile.
    const DealOptions optionSets[] = {
        {0, false, 21}, {0, true, 21}, {1, false, 21}, {3, true, 21}, {2, false, 26}, {1, true, 0},
    };
    for (const DealOptions& options : optionSets) {
        for (uint64_t seed = 0; seed < 300; ++seed) {
            SCOPED_TRACE(::testing::Message()
                         << "seed " << seed << ", start " << options.startingSeat << ", okey "
                         << options.okeyForSeat0 << ", per seat " << options.tilesPerSeat);
            // The multiplier is odd, so multiplication modulo 2^64 keeps the 300 seeds distinct
            // while spreading them over the 64-bit range.
            const DealtRound deal = DealRound(seed * 0x9E3779B97F4A7C15ull, options);
            // Sorts a copy, as the dealt order is still needed below. A duplicate or missing id
            // would shift the sorted values away from their own indices.
            std::vector<int> sorted = deal.order;
            std::sort(sorted.begin(), sorted.end());
            for (int id = 0; id < kTilesInRound; ++id) ASSERT_EQ(sorted[static_cast<size_t>(id)], id);

            EXPECT_FALSE(deal.indicator.IsJoker());
            EXPECT_EQ(deal.indicator, TileOfId(deal.order[0]));
            // The order read out: indicator, seat 0..3, the starter's extra tile, the stock.
            std::vector<TileFace> dealtInOrder{deal.indicator};
            for (int s = 0; s < 4; ++s) {
                const auto& rack = deal.racks[static_cast<size_t>(s)];
                const size_t expected =
                    static_cast<size_t>(options.tilesPerSeat) + (s == options.startingSeat ? 1 : 0);
                ASSERT_EQ(rack.size(), expected) << "seat " << s;
                const size_t plain = static_cast<size_t>(options.tilesPerSeat);
                // The starter's extra tile sits at the back of its rack and is left out here,
                // since it is dealt after all four racks. The size assertion above keeps this
                // range inside the rack.
                dealtInOrder.insert(dealtInOrder.end(), rack.begin(),
                                    rack.begin() + static_cast<long>(plain));
            }
            dealtInOrder.push_back(deal.racks[static_cast<size_t>(options.startingSeat)].back());
            dealtInOrder.insert(dealtInOrder.end(), deal.stock.begin(), deal.stock.end());
            EXPECT_EQ(dealtInOrder, Faces(deal.order));
            // With 21 tiles per seat, 106 - 2 - 84 leaves 20 in the stock; the 2 are the indicator
            // and the extra tile.
            EXPECT_EQ(deal.stock.size(), static_cast<size_t>(kTilesInRound - 2 - 4 * options.tilesPerSeat));
            // With no tiles per seat and another seat starting, rack 0 is empty and front() would
            // be undefined.
            if (options.okeyForSeat0 && options.tilesPerSeat > 0) {
                EXPECT_TRUE(OkeyRule(deal.indicator).IsOkey(deal.racks[0].front()));
            }
        }
    }
}

TEST(Deal, TheShuffleIsOneCycleThroughEveryPosition) {
    // Without the joker fix and the okey move the order is the shuffle itself; a single-cycle
    // shuffle leaves no tile where it was and makes one cycle of all 106 places.
    int checked = 0;
    for (uint64_t seed = 1; seed < 200; ++seed) {
        const DealtRound deal = DealRound(seed, {0, false, 21});
        // A joker just after the indicator may have been put there by the joker fix, so such deals
        // can't be judged as a pure shuffle.
        if (TileOfId(deal.order[1]).IsJoker() || TileOfId(deal.order[2]).IsJoker()) continue;
        ++checked;
        size_t length = 0;
        int at = 0;
        do {
            // Reads the order as a map from place to id: an order of 2, 0, 1 goes 0, 2, 1, 0 and
            // has length 3. The length bound stops a walk that never comes back to 0.
            at = deal.order[static_cast<size_t>(at)];
            ++length;
        } while (at != 0 && length <= deal.order.size());
        EXPECT_EQ(length, deal.order.size()) << "seed " << seed;
    }
    // Keeps the skip above from quietly emptying the test; 199 seeds are tried.
    EXPECT_GT(checked, 150);
}

TEST(Deal, TileIdsFollowTheMadeLayout) {
    EXPECT_EQ(TileOfId(0), (TileFace{TileEColor::Black, TileEType::Number, 1}));
    // Each colour takes 13 ids in a row, so 30 is the fifth tile of the third colour. The second
    // set of 52 starts at id 52, and the jokers follow at 104.
    EXPECT_EQ(TileOfId(13 * 2 + 4), (TileFace{TileEColor::Red, TileEType::Number, 5}));
    EXPECT_EQ(TileOfId(52 + 51), (TileFace{TileEColor::Yellow, TileEType::Number, 13}));
    EXPECT_TRUE(TileOfId(104).IsJoker());
    EXPECT_TRUE(TileOfId(105).IsJoker());
}

TEST(DealSeal, SealsTheDocumentedBytesWithSha256) {
    DealSalt salt{};
    for (size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<uint8_t>(i);
    const DealOptions options{2, true, 21};
    const std::string bytes = DealSealBytes(0x0123456789abcdefull, options, salt);
    // Pinning the bytes apart from the digest tells a change of layout from a change of hashing.
    // The tile count 21 appears as hex 15.
    EXPECT_EQ(ToHex(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              "6f6b65793130312d6465616c2d7631"  // "okey101-deal-v1"
              "0123456789abcdef"                // seed, big-endian
              "020115"                          // starting seat, okey for seat 0, tiles per seat
              "000102030405060708090a0b0c0d0e0f");
    // Digests computed independently (Python's hashlib) over the same bytes.
    EXPECT_EQ(ToHex(DealCommitment(0x0123456789abcdefull, options, salt)),
              "da61dba510aa9fbf55a30660c599718c6004f902bbc0fd22b45586e3fd85f2ff");
    DealSalt ones;
    ones.fill(0xFF);
    EXPECT_EQ(ToHex(DealCommitment(0, {0, false, 21}, ones)),
              "463338613eef19d2c49b5249646e470b308089eba3d2d78720dd41ccff305191");
    const RoundSeal seal = MakeRoundSeal(0x0123456789abcdefull, options, salt);
    // The short form is the first 12 hex digits, which is 6 of the digest's 32 bytes.
    EXPECT_EQ(ShortCommitment(seal.commitment), "da61dba510aa");
}

TEST(DealSeal, EveryPartOfTheOpeningChangesTheCommitment) {
    const DealSalt salt{1, 2, 3};
    const DealDigest base = DealCommitment(7, {0, false, 21}, salt);
    DealSalt otherSalt = salt;
    otherSalt[15] ^= 1;
    // Each entry differs from the base in exactly one input, so a field left out of the sealed
    // bytes shows up as an equal digest.
    const DealDigest others[] = {
        DealCommitment(8, {0, false, 21}, salt),      DealCommitment(7, {1, false, 21}, salt),
        DealCommitment(7, {0, true, 21}, salt),       DealCommitment(7, {0, false, 20}, salt),
        DealCommitment(7, {0, false, 21}, otherSalt),
    };
    for (const DealDigest& d : others) EXPECT_FALSE(SameCommitment(base, d));
    EXPECT_TRUE(SameCommitment(base, DealCommitment(7, {0, false, 21}, salt)));
    // Flips one bit in the last byte, which a comparison that stops early would miss.
    DealDigest lastByte = base;
    lastByte[31] ^= 0x80;
    EXPECT_FALSE(SameCommitment(base, lastByte));
}

// Sixteen bytes need 32 digits. The cases with a leading space and with a "g" are also 32
// characters long, so the length check alone can't reject them.
TEST(DealSeal, ReadsHexOfExactlyTheRightLength) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"000102030405060708090a0b0c0d0e0f", true},   {"000102030405060708090A0B0C0D0E0F", true},
        {"000102030405060708090a0b0c0d0e0", false},    // one digit short
        {"000102030405060708090a0b0c0d0e0f0", false},  // one too many
        {"000102030405060708090a0b0c0d0e0g", false},   // not hex
        {" 00102030405060708090a0b0c0d0e0f", false},  {"", false},
    };
    for (const auto& c : cases) {
        const auto read = ParseHex<16>(c.text);
        EXPECT_EQ(read.has_value(), c.ok) << c.text;
        if (read) {
            // Upper-case input must give the same bytes, so both accepted texts print back in
            // lower case.
            EXPECT_EQ(ToHex(*read), "000102030405060708090a0b0c0d0e0f");
        }
    }
}

}  // namespace
}  // namespace okey::rules
