// The hard player's decisions on views built by hand: which tile it discards, which discard it
// takes, how it counts pairs and what its okeys add to runs and groups.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/players/HardOpening.h"
#include "game/players/HardPlanner.h"

namespace okey::hard {
namespace {

using C = TileEColor;

// Builds an ordinary tile. The fits flag is set by hand, so a case can say that the table takes
// the tile without any table existing.
RackTile T(C c, int n, bool fits = false) {
    return RackTile{FaceIndex(c, n), false, fits};
}
// Face 0 is only a filler here, because an okey has no face of its own in these views. Code that
// reads a RackTile must test okey before it uses face, as MakeView and Name do.
RackTile Ok() {
    return RackTile{0, true, true};
}

// Makes a view in which the unseen counts agree with the rack: each face starts with two copies,
// and each copy on the rack takes one away. With one R5 on the rack, one R5 is still unseen. Cases
// that need other counts overwrite them afterwards.
View MakeView(std::vector<RackTile> rack, rules::OpenState opened = rules::OpenState::NotOpen) {
    View v;
    v.rack = std::move(rack);
    v.unseen.fill(2);
    v.unseenOkeys = 2;
    v.opened = opened;
    v.stockCount = 30;
    // Reads v.rack because the parameter has been moved from. Okeys are skipped, since their
    // filler face would wrongly lower the count of face 0, and the test against zero keeps a count
    // from going negative.
    for (const RackTile& t : v.rack)
        if (!t.okey && v.unseen[static_cast<size_t>(t.face)] > 0) --v.unseen[static_cast<size_t>(t.face)];
    return v;
}

// Turns a chosen rack index into a short name such as Y13, so a failure shows tiles and not
// positions. The letters are indexed by the colour's enum value, so their order must match the
// enum's. A negative index, meaning no tile, gives "none".
std::string Name(const View& v, int index) {
    if (index < 0) return "none";
    const RackTile& t = v.rack[static_cast<size_t>(index)];
    if (t.okey) return "okey";
    static const char kColors[] = {'K', 'B', 'R', 'Y'};
    return kColors[static_cast<int>(FaceColor(t.face))] + std::to_string(FaceNumber(t.face));
}

TEST(HardPlanner, CountsPairsWithOkeys) {
    struct Case {
        std::vector<RackTile> rack;
        int pairs;
    };
    const std::vector<Case> cases = {
        {{T(C::Red, 3), T(C::Red, 3), T(C::Blue, 7), T(C::Blue, 7)}, 2},
        {{T(C::Red, 3), T(C::Red, 3), T(C::Red, 3)}, 1},                     // a third copy is a single
        {{T(C::Red, 3), T(C::Blue, 7), Ok()}, 1},                            // an okey pairs a single
        {{Ok(), Ok()}, 0},                                                   // two okeys never pair
        {{T(C::Red, 3), Ok(), Ok()}, 1},                                     // the second okey has no partner
        {{T(C::Red, 3), T(C::Red, 4), T(C::Black, 3), T(C::Yellow, 9)}, 0},  // no identical tiles
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(PairCount(cases[i].rack), cases[i].pairs) << "case " << i;
}

TEST(HardPlanner, OkeysCompleteTheBestPartialSet) {
    // Without the okey: no set. With it: R11 R12 R13 (36) beats K2 B2 + okey (6).
    const std::vector<RackTile> rack = {T(C::Red, 12), T(C::Red, 13), T(C::Black, 2), T(C::Blue, 2), Ok()};
    // The okey stands for R11, giving 11 + 12 + 13 = 36. The inSet flags follow rack positions: 0
    // and 1 are the red tiles, 2 and 3 the two twos, 4 the okey.
    const SerialSummary s = ArrangeSerial(rack);
    EXPECT_EQ(s.value, 36);
    EXPECT_TRUE(s.inSet[0] && s.inSet[1] && s.inSet[4]);
    EXPECT_FALSE(s.inSet[2] || s.inSet[3]);
    // An okey beside a finished run extends it.
    const SerialSummary run = ArrangeSerial({T(C::Blue, 5), T(C::Blue, 6), T(C::Blue, 7), Ok()});
    // The okey must go to the high end: as B8 the run is worth 26, as B4 it would be worth only
    // 22.
    EXPECT_EQ(run.value, 5 + 6 + 7 + 8);
}

TEST(HardPlanner, DiscardChoice) {
    struct Case {
        const char* name;
        View view;
        std::string expected;
    };
    // Each rack holds one tile that goes unless a rule keeps it back.
    View fits =
        MakeView({T(C::Red, 12, true), T(C::Yellow, 13), T(C::Black, 1), T(C::Black, 2), T(C::Black, 3)});
    // R1 R2 R3 is a finished run, which leaves Y9 and B4 as the loose tiles; the weight on B4 is
    // what should hold it back.
    View wanted = MakeView({T(C::Yellow, 9), T(C::Blue, 4), T(C::Red, 1), T(C::Red, 2), T(C::Red, 3)});
    wanted.nextWants[static_cast<size_t>(FaceIndex(C::Blue, 4))] = 2.0f;
    // The black and yellow partial runs have the same numbers, so only the unseen counts set below
    // tell them apart.
    View dead = MakeView({T(C::Black, 6), T(C::Black, 7), T(C::Yellow, 6), T(C::Yellow, 7), T(C::Red, 1),
                          T(C::Red, 2), T(C::Red, 3)});
    // Both copies of K5 and K8 are gone: K6 K7 can no longer become a run; Y6 Y7 still can.
    dead.unseen[static_cast<size_t>(FaceIndex(C::Black, 5))] = 0;
    dead.unseen[static_cast<size_t>(FaceIndex(C::Black, 8))] = 0;
    // An unseen okey could still stand in for K5 or K8, so the black run is dead only when no
    // okeys are left either.
    dead.unseenOkeys = 0;
    View opened = MakeView({T(C::Black, 2), T(C::Yellow, 13), T(C::Red, 5), T(C::Red, 6), T(C::Red, 7)},
                           rules::OpenState::OpenBySerials);
    const std::vector<Case> cases = {
        {"a tile that fits the table is kept (it would cost a penalty)", fits, "Y13"},
        {"a tile the next seat collects is kept back", wanted, "Y9"},
        {"a partial run that can no longer be completed goes first", dead, "K6"},
        {"okeys are kept while anything else can go", MakeView({Ok(), T(C::Red, 5)}), "R5"},
        {"only okeys left: an okey goes", MakeView({Ok()}), "okey"},
        {"opened: the higher of two useless tiles goes", opened, "Y13"},
    };
    // Compares names, not indexes, so a case does not depend on where the tile sits in the rack.
    for (const Case& c : cases) EXPECT_EQ(Name(c.view, ChooseDiscard(c.view)), c.expected) << c.name;
}

// The search weighs the heuristic's best few discards: its ranking starts with ChooseDiscard's
// choice and names each face once, okeys never, on seeded racks before and after opening.
TEST(HardPlanner, RankedDiscardsStartWithTheChosenOneAndNameEachFaceOnce) {
    std::mt19937 rng(31);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::vector<RackTile> rack;
        const int size = 6 + static_cast<int>(rng() % 17);
        for (int i = 0; i < size; ++i) {
            if (rng() % 25 == 0) {
                rack.push_back(Ok());
                continue;
            }
            rack.push_back(T(static_cast<C>(rng() % 4), 1 + static_cast<int>(rng() % 13), rng() % 9 == 0));
        }
        const View view =
            MakeView(rack, round % 3 == 0 ? rules::OpenState::OpenBySerials : rules::OpenState::NotOpen);
        const std::vector<int> ranked = RankDiscards(view, 8);
        ASSERT_FALSE(ranked.empty());
        EXPECT_EQ(ranked.front(), ChooseDiscard(view));
        std::set<int> faces;
        for (const int i : ranked) {
            EXPECT_FALSE(view.rack[static_cast<size_t>(i)].okey);
            EXPECT_TRUE(faces.insert(view.rack[static_cast<size_t>(i)].face).second);
        }
        EXPECT_LE(ranked.size(), 8u);
    }
}

TEST(HardPlanner, DiscardTaking) {
    struct Case {
        const char* name;
        View view;
        RackTile offered;
        bool take;
    };
    View pairs = MakeView({T(C::Red, 3), T(C::Red, 3), T(C::Blue, 7), T(C::Blue, 7), T(C::Black, 9),
                           T(C::Black, 9), T(C::Yellow, 11), T(C::Yellow, 11), T(C::Red, 12), T(C::Red, 12),
                           T(C::Black, 12), T(C::Blue, 1), T(C::Yellow, 4)});
    // Four pairs and runs worth 76 late in the round: it plays for pairs; B11 B12 wait for B13.
    View latePairs = MakeView({T(C::Black, 10), T(C::Black, 11), T(C::Black, 12), T(C::Black, 13),
                               T(C::Red, 9), T(C::Red, 10), T(C::Red, 11), T(C::Blue, 11), T(C::Blue, 12),
                               T(C::Yellow, 2), T(C::Yellow, 2), T(C::Blue, 5), T(C::Blue, 5),
                               T(C::Yellow, 7), T(C::Yellow, 7), T(C::Black, 3), T(C::Black, 3)});
    latePairs.stockCount = 8;
    const std::vector<Case> cases = {
        {"an okey is always taken", MakeView({T(C::Black, 1)}), Ok(), true},
        {"a tile that fits the table once opened",
         MakeView({T(C::Black, 1), T(C::Blue, 5)}, rules::OpenState::OpenBySerials), T(C::Red, 12, true),
         true},
        {"fitting the table is no use before opening", MakeView({T(C::Black, 1), T(C::Blue, 5)}),
         T(C::Red, 12, true), false},
        {"opened: a tile that completes a run",
         MakeView({T(C::Red, 11), T(C::Red, 12), T(C::Black, 1)}, rules::OpenState::OpenBySerials),
         T(C::Red, 13), true},
        {"opened: a tile that completes a group",
         MakeView({T(C::Red, 9), T(C::Blue, 9), T(C::Black, 1)}, rules::OpenState::OpenBySerials),
         T(C::Yellow, 9), true},
        {"opened: a tile that joins nothing",
         MakeView({T(C::Red, 11), T(C::Red, 12), T(C::Black, 1)}, rules::OpenState::OpenBySerials),
         T(C::Blue, 4), false},
        {"not opened: completing a run far below the threshold (the discard could not be thrown back)",
         MakeView({T(C::Red, 11), T(C::Red, 12), T(C::Black, 1)}), T(C::Red, 13), false},
        {"not opened: the tile that brings the runs to the threshold",
         MakeView({T(C::Black, 10), T(C::Black, 11), T(C::Black, 12), T(C::Black, 13), T(C::Red, 10),
                   T(C::Red, 11), T(C::Red, 12), T(C::Red, 13), T(C::Blue, 11), T(C::Blue, 12),
                   T(C::Yellow, 2)}),
         T(C::Blue, 13), true},
        {"playing for pairs, a tile that makes a pair", pairs, T(C::Blue, 1), true},
        {"playing for pairs, a tile that makes none", pairs, T(C::Blue, 2), false},
        {"playing for pairs late, the tile that brings the runs to the threshold", latePairs, T(C::Blue, 13),
         true},
        {"playing for pairs late, a tile that neither pairs nor opens", latePairs, T(C::Red, 12), false},
    };
    ASSERT_EQ(ChoosePlan(latePairs, ArrangeSerial(latePairs.rack)), Plan::Pairs);
    for (const Case& c : cases) EXPECT_EQ(WantDiscard(c.view, c.offered), c.take) << c.name;
}

TEST(HardPlanner, PlaysForPairsOnlyWithManyPairsAndFewRuns) {
    // The same rack as in DiscardTaking: five pairs and no three tiles that form a run or group.
    View pairs = MakeView({T(C::Red, 3), T(C::Red, 3), T(C::Blue, 7), T(C::Blue, 7), T(C::Black, 9),
                           T(C::Black, 9), T(C::Yellow, 11), T(C::Yellow, 11), T(C::Red, 12), T(C::Red, 12),
                           T(C::Black, 12), T(C::Blue, 1), T(C::Yellow, 4)});
    EXPECT_EQ(ChoosePlan(pairs, ArrangeSerial(pairs.rack)), Plan::Pairs);
    // Runs worth 46 + 36 + 36 = 118 against two spare pairs, Y3 and B5, so the runs should win.
    View runs = MakeView({T(C::Red, 10), T(C::Red, 11), T(C::Red, 12), T(C::Red, 13), T(C::Black, 11),
                          T(C::Black, 12), T(C::Black, 13), T(C::Blue, 11), T(C::Blue, 12), T(C::Blue, 13),
                          T(C::Yellow, 3), T(C::Yellow, 3), T(C::Blue, 5), T(C::Blue, 5)});
    EXPECT_EQ(ChoosePlan(runs, ArrangeSerial(runs.rack)), Plan::Serial);
    // A single tile holds no pair at all, so Pairs can only come from the opened state: after
    // opening by doubles the plan no longer depends on the rack.
    View openedByPairs = MakeView({T(C::Red, 10)}, rules::OpenState::OpenByDoubles);
    EXPECT_EQ(ChoosePlan(openedByPairs, ArrangeSerial(openedByPairs.rack)), Plan::Pairs);
}

TEST(HardOpening, PairOpenChanceIsTheBinomialOfTheDrawsLeft) {
    // Four unseen tiles in all, two of them copies of the rack's singles: a draw pairs with
    // chance 1/2; a stock of 8 leaves two draws.
    View v = MakeView({T(C::Red, 3), T(C::Blue, 7)});
    v.unseen.fill(0);
    v.unseen[static_cast<size_t>(FaceIndex(C::Red, 3))] = 1;
    v.unseen[static_cast<size_t>(FaceIndex(C::Blue, 7))] = 1;
    v.unseen[static_cast<size_t>(FaceIndex(C::Black, 9))] = 2;
    v.unseenOkeys = 0;
    v.stockCount = 8;
    v.pairThreshold = 5;
    EXPECT_FLOAT_EQ(PairOpenChance(v, 5, 2), 1.0f);   // enough pairs already
    EXPECT_FLOAT_EQ(PairOpenChance(v, 4, 2), 0.75f);  // at least one pair in two draws
    EXPECT_FLOAT_EQ(PairOpenChance(v, 3, 2), 0.25f);  // both draws pair
    EXPECT_FLOAT_EQ(PairOpenChance(v, 2, 2), 0.0f);   // three pairs cannot come from two draws
    v.unseen.fill(0);
    EXPECT_FLOAT_EQ(PairOpenChance(v, 4, 2), 0.0f);  // nothing left to draw
}

TEST(HardOpening, BeforeOpeningAPairIsKeptWhileAPairOpeningIsInSight) {
    struct Case {
        const char* name;
        View view;
        std::string expected;
    };
    // A run that stays, a weak partial run (B1 B3) and pairs that fit nothing else.
    const std::vector<RackTile> sets = {T(C::Red, 10), T(C::Red, 11), T(C::Red, 12),
                                        T(C::Red, 13), T(C::Blue, 1), T(C::Blue, 3)};
    auto with = [&](std::vector<RackTile> pairs) {
        std::vector<RackTile> rack = sets;
        rack.insert(rack.end(), pairs.begin(), pairs.end());
        View v = MakeView(rack);
        v.stockCount = 12;
        return v;
    };
    const View fourPairs = with({T(C::Red, 3), T(C::Red, 3), T(C::Black, 5), T(C::Black, 5), T(C::Yellow, 6),
                                 T(C::Yellow, 6), T(C::Yellow, 9), T(C::Yellow, 9)});
    const View twoPairs = with({T(C::Red, 3), T(C::Red, 3), T(C::Yellow, 9), T(C::Yellow, 9)});
    const std::vector<Case> cases = {
        {"one pair short of a pair opening: the weak partial run goes, the pairs stay", fourPairs, "B1"},
        {"three pairs short: the pair tile of least use goes before the partial run", twoPairs, "Y9"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ChoosePlan(c.view, ArrangeSerial(c.view.rack)), Plan::Serial) << c.name;
        EXPECT_EQ(Name(c.view, ChooseDiscard(c.view)), c.expected) << c.name;
    }
}

TEST(HardOpening, TakesTheDiscardThatMakesThePairsOnlyWhenPairsAreTheWayOut) {
    // Runs worth 82 (short of 101 but well on the way) and four pairs; B1 would make the fifth.
    View v =
        MakeView({T(C::Red, 10), T(C::Red, 11), T(C::Red, 12), T(C::Red, 13), T(C::Black, 11),
                  T(C::Black, 12), T(C::Black, 13), T(C::Blue, 1), T(C::Red, 3), T(C::Red, 3), T(C::Black, 5),
                  T(C::Black, 5), T(C::Yellow, 6), T(C::Yellow, 6), T(C::Yellow, 9), T(C::Yellow, 9)});
    ASSERT_EQ(ArrangeSerial(v.rack).value, 82);
    v.stockCount = 30;
    EXPECT_FALSE(WantDiscard(v, T(C::Blue, 1))) << "early: the runs may still reach the threshold";
    v.stockCount = 8;
    EXPECT_TRUE(WantDiscard(v, T(C::Blue, 1))) << "late: open by pairs with it this turn";
    EXPECT_FALSE(WantDiscard(v, T(C::Blue, 2))) << "a tile that makes no pair is no use late either";
}

}  // namespace
}  // namespace okey::hard
