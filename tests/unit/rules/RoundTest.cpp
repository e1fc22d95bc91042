// Whole rounds played on the round value alone: every way a round ends, the refusals (which never
// change the round), undo and put-back, the folding thresholds, and random play from real deals
// that keeps every tile in exactly one place.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/rules/Round.h"

namespace okey::rules {
namespace {

// A code that doesn't parse is recorded as a failure and replaced by a default face, since a
// function returning a value can't use ASSERT.
TileFace F(const char* code) {
    const auto face = ParseTileCode(code);
    EXPECT_TRUE(face.has_value()) << code;
    return face.value_or(TileFace{});
}

// A rack of 17 slots a row; "" is an empty slot.
RackState Rack(const std::vector<const char*>& row0, const std::vector<const char*>& row1 = {}) {
    RackState rack;
    // Both rows get their 17 empty slots even when only one is given, so tests can address free
    // slots in either. The loops below write by index without a check, so a row may name at most
    // 17 codes.
    for (auto& row : rack.rows) row.assign(17, std::nullopt);
    // The test on the first character skips "", which leaves that slot empty and keeps the later
    // tiles at their written positions.
    for (size_t i = 0; i < row0.size(); ++i)
        if (*row0[i]) rack.rows[0][i] = F(row0[i]);
    for (size_t i = 0; i < row1.size(); ++i)
        if (*row1[i]) rack.rows[1][i] = F(row1[i]);
    return rack;
}

std::vector<TileFace> Faces(const std::vector<const char*>& codes) {
    std::vector<TileFace> out;
    for (const char* c : codes) out.push_back(F(c));
    return out;
}

// Indicator K4, so the okey is K5 (a joker reads as K5). Seat 0 (the user) is to play; seat 1 has
// opened by runs holding 7 and 9 (16), seat 2 has not opened (202), seat 3 has opened by pairs
// holding a 3 (counted twice: 6). The table holds a red 1-2-3 run.
Round Table(RackState rack0, OpenState opened0, TurnState turnState, int seat = 0) {
    // The result is a small hand-made position, not a full deal of 106 tiles, so nothing built on
    // it may count on the full number of tiles.
    Round r;
    r.state.indicator = F("K4");
    // The stock is drawn from its back: B6 comes first, then Y2.
    r.state.stock = Faces({"Y2", "B6"});
    // Seat 0 gets an empty rack with all its slots. It keeps this rack, unopened, when another
    // seat is the one to play, and then settles at 202 like any seat that has not opened.
    r.state.seats[0].rack = Rack({});
    r.state.seats[1].rack = Rack({"R7", "R9"});
    r.state.seats[1].opened = OpenState::OpenBySerials;
    r.state.seats[2].rack = Rack({"B1", "Y8"});
    r.state.seats[3].rack = Rack({"Y3"});
    r.state.seats[3].opened = OpenState::OpenByDoubles;
    // This comes after the standard racks on purpose: the given rack and opening replace whatever
    // the chosen seat got above. With seat 2, its B1 and Y8 are gone.
    r.state.seats[static_cast<size_t>(seat)].rack = std::move(rack0);
    r.state.seats[static_cast<size_t>(seat)].opened = opened0;
    r.state.table.push_back({SetType::SequentialAscending, Faces({"R1", "R2", "R3"}), 0, 0});
    r.state.turn = seat;
    r.state.turnState = turnState;
    return r;
}

// The slot comes first and the row second, the reverse of RackSlot's own order, so that row 0 can
// be left out.
constexpr RackSlot S(int slot, int row = 0) {
    return {row, slot};
}

// Worth 46 + 46 + 36 = 128 in runs, the rest of row 0 as given.
RackState OpeningHand(const std::vector<const char*>& rest = {}) {
    // The runs fill slots 0 to 3, 5 to 8 and 10 to 12, with gaps between them because touching
    // runs would read as one stretch. The tiles of rest start at slot 14, which is why tests
    // discard S(14) after opening. Three of them at most fit into the row.
    std::vector<const char*> row0 = {"R10", "R11", "R12", "R13", "",    "B10", "B11",
                                     "B12", "B13", "",    "K11", "K12", "K13", ""};
    row0.insert(row0.end(), rest.begin(), rest.end());
    return Rack(row0);
}

TEST(Round, EveryWayARoundEnds) {
    // The finisher is -1 when nobody finished. The settled points are listed by seat.
    struct Script {
        const char* name;
        Round start;
        std::vector<Move> moves;
        FinishType finish;
        int finisher;
        std::array<int, kSeats> settled;
    };
    // A plain finish gives the finisher -101 and leaves the others at 16, 202 and 6. Finishing
    // after opening by pairs, with an okey or from the hand doubles every entry: -202, 32, 404,
    // 12. From the hand and with an okey doubles twice: -404, 64, 808, 24. The scripts for seat 2
    // rely on Table having seats 1 and 3 already opened.
    const Script scripts[] = {
        // The turn that draws the last tile ends the round when it passes: nobody finished.
        {"stock runs out",
         [] {
             // One tile is left, so this draw empties the stock and the discard that passes the
             // turn ends the round. The seat still holds B7 and Y12, but as it never opened it
             // pays the flat 202 and not their sum.
             Round r = Table(Rack({"R5", "B7"}), OpenState::NotOpen, TurnState::Began);
             r.state.stock = Faces({"Y12"});
             return r;
         }(),
         {Move::DrawTile(0), Move::DiscardTile(0, S(0))},
         FinishType::Regular,
         -1,
         {202, 16, 202, 6}},
        {"last tile discarded after opening by runs",
         Table(Rack({"B9"}), OpenState::OpenBySerials, TurnState::DrawedFromPile),
         {Move::DiscardTile(0, S(0))},
         FinishType::Finished,
         0,
         {-101, 16, 202, 6}},
        {"last tile discarded after opening by pairs",
         Table(Rack({"B9"}), OpenState::OpenByDoubles, TurnState::DrawedFromPile),
         {Move::DiscardTile(0, S(0))},
         FinishType::FinishedWithOpenedDoubles,
         0,
         {-202, 32, 404, 12}},
        {"last tile an okey",
         Table(Rack({"K5"}), OpenState::OpenBySerials, TurnState::DrawedFromPile),
         {Move::DiscardTile(0, S(0))},
         FinishType::Okey,
         0,
         {-202, 32, 404, 12}},
        {"opened and emptied the rack in one action",
         Table(OpeningHand(), OpenState::NotOpen, TurnState::DrawedFromPile),
         {Move::Open(0, OpeningKind::Serials)},
         FinishType::FromHand,
         0,
         {-202, 32, 404, 12}},
        {"opened this turn, then the okey as the last tile",
         Table(OpeningHand({"K5"}), OpenState::NotOpen, TurnState::DrawedFromPile),
         {Move::Open(0, OpeningKind::Serials), Move::DiscardTile(0, S(14))},
         FinishType::FromHandAndOkey,
         0,
         {-404, 64, 808, 24}},
        // The computer player's opening that empties its rack is no finish from the hand once
        // another seat has opened, and its last okey is a plain okey finish.
        {"computer player opens its whole rack after others opened",
         Table(OpeningHand(), OpenState::NotOpen, TurnState::DrawedFromPile, 2),
         {Move::Open(2, OpeningKind::Serials)},
         FinishType::Finished,
         2,
         {202, 16, -101, 6}},
        {"computer player opened this turn, then the okey",
         Table(OpeningHand({"K5"}), OpenState::NotOpen, TurnState::DrawedFromPile, 2),
         {Move::Open(2, OpeningKind::Serials), Move::DiscardTile(2, S(14))},
         FinishType::Okey,
         2,
         {404, 32, -202, 12}},
        {"last tile laid on a set",
         Table(Rack({"R4"}), OpenState::OpenBySerials, TurnState::DrawedFromPile),
         {Move::Add(0, S(0), 0)},
         FinishType::Finished,
         0,
         {-101, 16, 202, 6}},
        {"last tile sent through the put pile after opening by pairs",
         Table(Rack({"R4"}), OpenState::OpenByDoubles, TurnState::DrawedFromDrop),
         {Move::Put(0, S(0))},
         FinishType::FinishedWithOpenedDoubles,
         0,
         {-202, 32, 404, 12}},
        {"pairs opened from the hand",
         Table(Rack({"B2", "B2", "", "Y6", "Y6", "", "R9", "R9", "", "K1", "K1", "", "B13", "B13"}),
               OpenState::NotOpen, TurnState::DrawedFromPile),
         {Move::Open(0, OpeningKind::Pairs)},
         FinishType::FromHand,
         0,
         {-202, 32, 404, 12}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // The scripts are const, so each is played on a copy.
        Round round = script.start;
        Outcome last;
        for (size_t i = 0; i < script.moves.size(); ++i) {
            last = Apply(round, script.moves[i]);
            // ASSERT stops at the first refused move, because the moves after it would run on a
            // position the script doesn't mean.
            ASSERT_FALSE(last.Refused()) << "move " << i << " refused: " << static_cast<int>(last.refusal)
                                         << (last.message.reason ? last.message.reason : "");
        }
        ASSERT_TRUE(last.ending.over);
        // The ending is both returned by the move and kept in the round, and the two must agree.
        EXPECT_EQ(round.ending, last.ending);
        EXPECT_EQ(last.ending.finish, script.finish);
        EXPECT_EQ(last.ending.finisher, script.finisher);
        EXPECT_EQ(last.ending.settled, script.settled);
        // No script incurs a penalty on the way, so each seat's score must be exactly its settled
        // points.
        for (int s = 0; s < kSeats; ++s)
            EXPECT_EQ(round.state.seats[static_cast<size_t>(s)].score,
                      script.settled[static_cast<size_t>(s)]);
        // Nothing moves once it is over.
        EXPECT_EQ(Apply(round, Move::DrawTile(round.state.turn)).refusal, Refusal::RoundOver);
    }
}

TEST(Round, RefusedMovesSayWhyAndChangeNothing) {
    // R4 fits the red 1-2-3 on the table, while B9 and Y11 fit nothing. The cases use the first
    // for moves that could work and the others for Refusal::NotTaken.
    Round opened = Table(Rack({"R4", "B9", "Y11"}), OpenState::OpenBySerials, TurnState::DrawedFromPile);
    Round pairsOpened = Table(Rack({"R4", "B9"}), OpenState::OpenByDoubles, TurnState::DrawedFromPile);
    // Y5-Y6-Y7 is worth 18 and the rack holds no pair, so it falls short of both opening
    // thresholds, 101 points and 5 pairs.
    Round fresh = Table(Rack({"R4", "B9", "", "Y5", "Y6", "Y7"}), OpenState::NotOpen, TurnState::Began);
    // Only the turn state differs from fresh. No tile is added, so the slots named in the cases
    // are the same for both.
    Round drawn = fresh;
    drawn.state.turnState = TurnState::DrawedFromPile;
    // Seat 3 plays before seat 0, so its pile is the one seat 0 takes from. The take goes through
    // Apply, not through the fields, so that the round also remembers it as a move would leave it.
    Round took = fresh;
    took.state.seats[3].discards = Faces({"K8"});
    ASSERT_FALSE(Apply(took, Move::Take(0)).Refused());
    Round over = Table(Rack({"B9"}), OpenState::OpenBySerials, TurnState::DrawedFromPile);
    ASSERT_TRUE(Apply(over, Move::DiscardTile(0, S(0))).ending.over);

    // The round is held by reference, so the rounds above must outlive the table. The same
    // reference later serves as the unchanged original to compare with.
    struct Case {
        const char* name;
        const Round& round;
        Move move;
        Refusal refusal;
        const char* reason;  // with Refusal::Rule
        int value;           // the number in a two-part message
    };
    // The number of tiles matches the opened rack, and only Y12 replaces Y11. A check that merely
    // counted tiles would let this pass.
    RackState otherTiles = Rack({"R4", "B9", "Y12"});
    // The refusals fall into kinds. Rule carries a message, NotTaken means the tile doesn't fit,
    // Malformed means the move names something that isn't there, such as slot 40, set 3 or seat 4,
    // and Nothing means there is nothing to act on. Pairs after runs are refused although seat 3
    // has opened by pairs, because the table holds only a run.
    const Case cases[] = {
        {"draw out of turn", fresh, Move::DrawTile(1), Refusal::Rule, "Not_Your_Turn", 0},
        {"second draw", drawn, Move::DrawTile(0), Refusal::Rule, "Draw_Refused_Discard_Due", 0},
        {"take after drawing", drawn, Move::Take(0), Refusal::Rule, "Draw_Refused_Discard_Due", 0},
        {"discard before drawing", fresh, Move::DiscardTile(0, S(0)), Refusal::Rule, "Draw_Tile", 0},
        {"discard out of turn", fresh, Move::DiscardTile(1, S(0)), Refusal::Rule, "Not_Your_Turn", 0},
        {"discard after taking without opening", took, Move::DiscardTile(0, S(0)), Refusal::Rule,
         "Illegal_Drop_After_Draw_SupplierDrop", 0},
        {"lay before opening", drawn, Move::Add(0, S(0), 0), Refusal::Rule, "Must_Open", 0},
        {"put before opening", drawn, Move::Put(0, S(0)), Refusal::Rule, "Must_Open", 0},
        {"open runs below the threshold", drawn, Move::Open(0, OpeningKind::Serials), Refusal::Rule,
         "Insufficient_Serial_Value_Part_1", 101},
        {"open pairs below the threshold", drawn, Move::Open(0, OpeningKind::Pairs), Refusal::Rule,
         "Insufficient_Double_Sets_Part_1", 5},
        {"open before drawing", fresh, Move::Open(0, OpeningKind::Serials), Refusal::Rule, "Draw_Tile", 0},
        {"runs after pairs", pairsOpened, Move::Open(0, OpeningKind::Serials), Refusal::Rule,
         "Opened_Double_Before", 0},
        {"pairs after runs before anyone laid pairs", opened, Move::Open(0, OpeningKind::Pairs),
         Refusal::Rule, "Noone_Opened_Double", 0},
        {"undo with nothing laid", opened, Move::UndoLast(0), Refusal::Rule, "Undo_Nothing", 0},
        {"undo out of turn", opened, Move::UndoLast(2), Refusal::Rule, "Not_Your_Turn", 0},
        {"a tile the set does not take", opened, Move::Add(0, S(1), 0), Refusal::NotTaken, nullptr, 0},
        {"a tile no set takes, through the put pile", opened, Move::Put(0, S(2)), Refusal::NotTaken, nullptr,
         0},
        {"a swap where no okey lies", opened, Move::Swap(0, S(0), 0), Refusal::NotTaken, nullptr, 0},
        {"an empty slot", opened, Move::DiscardTile(0, S(5)), Refusal::Malformed, nullptr, 0},
        {"a slot off the rack", opened, Move::DiscardTile(0, S(40)), Refusal::Malformed, nullptr, 0},
        {"a set that is not there", opened, Move::Add(0, S(0), 3), Refusal::Malformed, nullptr, 0},
        {"a seat that is not there", opened, Move::DrawTile(4), Refusal::Malformed, nullptr, 0},
        {"arranging other tiles", opened, Move::ArrangeRack(0, otherTiles), Refusal::Malformed, nullptr, 0},
        {"taking from an empty pile", fresh, Move::Take(0), Refusal::Nothing, nullptr, 0},
        {"putting back what was not taken", drawn, Move::PutBackTaken(0), Refusal::Nothing, nullptr, 0},
        {"opening runs with none on the rack", opened, Move::Open(0, OpeningKind::Serials), Refusal::Nothing,
         nullptr, 0},
        {"anything after the round ended", over, Move::DrawTile(1), Refusal::RoundOver, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Round round = c.round;
        // The dry run comes first, while the round is still as the case describes it, and must
        // give the same refusal as the real move.
        const Outcome checked = Check(round, c.move);
        const Outcome out = Apply(round, c.move);
        EXPECT_EQ(out.refusal, c.refusal);
        EXPECT_EQ(checked.refusal, out.refusal);
        if (c.refusal == Refusal::Rule) {
            ASSERT_NE(out.message.reason, nullptr);
            EXPECT_STREQ(out.message.reason, c.reason);
            EXPECT_EQ(out.message.value, c.value);
        }
        // Comparing the whole round catches a refused move that had already changed something
        // before it gave up.
        EXPECT_EQ(round, c.round);
    }
}

TEST(Round, UndoIsFreeOnceThenCostsAndTakesBackAnOkeySwap) {
    Round round = Table(Rack({"R4", "R5", "B9"}), OpenState::OpenBySerials, TurnState::DrawedFromPile);
    // This becomes set 1, after the red run that Table lays as set 0.
    round.state.table.push_back({SetType::SequentialAscending, Faces({"Y3", "K5", "Y5"}), 1, 0});
    EXPECT_EQ(SetValues(round, 1), (std::vector<int>{3, 4, 5}));  // the okey stands for Y4

    // Y4 takes the okey's place; the okey comes to the rack's first free slot.
    round.state.seats[0].rack.rows[0][3] = F("Y4");
    // Taking Y4 out frees slot 3. As slots 0 to 2 are full, that is the first free slot, so the
    // okey lands exactly where Y4 was.
    const Outcome swap = Apply(round, Move::Swap(0, S(3), 1));
    ASSERT_FALSE(swap.Refused());
    EXPECT_EQ(swap.okeyReturned, F("K5"));
    EXPECT_EQ(round.state.table[1].tiles, Faces({"Y3", "Y4", "Y5"}));
    EXPECT_EQ(round.state.seats[0].rack.rows[0][3], F("K5"));

    // Put names no set, so the round has to find the red run by itself. This makes R4 the last
    // tile laid, on top of the swap.
    ASSERT_FALSE(Apply(round, Move::Put(0, S(0))).Refused());  // R4 onto R1-2-3
    EXPECT_EQ(round.state.table[0].tiles, Faces({"R1", "R2", "R3", "R4"}));

    // Undo works backwards from the last tile laid, so R4 comes back before the swap is touched.
    const Outcome first = Apply(round, Move::UndoLast(0));
    EXPECT_FALSE(first.penalty);
    EXPECT_TRUE(first.warnNextUndoCosts);
    EXPECT_EQ(round.state.table[0].tiles, Faces({"R1", "R2", "R3"}));

    // The second undo reverses the swap on both sides: the okey returns to the middle of the
    // yellow run and Y4 to the rack. The rack then holds R4, R5, B9 and Y4 again.
    const Outcome second = Apply(round, Move::UndoLast(0));
    EXPECT_TRUE(second.penalty);
    EXPECT_EQ(round.state.table[1].tiles, Faces({"Y3", "K5", "Y5"}));
    EXPECT_EQ(round.state.seats[0].rack.rows[0][3], F("Y4"));  // the okey's slot took Y4 back
    EXPECT_EQ(round.state.seats[0].rack.TileCount(), 4);
    // The penalty is counted in the round and added to the score at once, without waiting for the
    // settlement.
    EXPECT_EQ(round.penalties[0], 1);
    EXPECT_EQ(round.state.seats[0].score, kPenaltyPoints);

    // Throwing away a tile that fits while others remain costs another penalty, and the turn passes.
    const Outcome discard = Apply(round, Move::DiscardTile(0, S(0)));
    // R4 is back in slot 0 and would still extend the red 1-2-3, and three tiles remain after it,
    // so the discard is penalised.
    EXPECT_TRUE(discard.penalty);
    EXPECT_TRUE(discard.turnEnded);
    EXPECT_EQ(round.state.seats[0].score, 2 * kPenaltyPoints);
    EXPECT_EQ(round.state.turn, 1);
    EXPECT_EQ(round.state.turnState, TurnState::Began);
    // What was laid is forgotten when the turn passes, so the next seat can't take back another
    // seat's tiles.
    EXPECT_TRUE(round.turn.laid.empty());
    // The next turn's first undo is free again, and nothing laid is left to take back.
    EXPECT_STREQ(Apply(round, Move::UndoLast(1)).message.reason, "Undo_Nothing");
}

TEST(Round, ATakenDiscardGoesBackAndTheDrawIsOpenAgain) {
    Round round = Table(Rack({"R5", "B7"}), OpenState::NotOpen, TurnState::Began);
    // The top of a pile is its last element, so K8 is the one that can be taken and Y1 stays below
    // it.
    round.state.seats[3].discards = Faces({"Y1", "K8"});
    ASSERT_FALSE(Apply(round, Move::Take(0)).Refused());
    EXPECT_EQ(round.state.turnState, TurnState::DrawedFromDrop);
    // R5 and B7 fill slots 0 and 1, so the taken tile goes to slot 2, the first free one.
    EXPECT_EQ(round.state.seats[0].rack.rows[0][2], F("K8"));
    EXPECT_EQ(round.state.seats[3].discards, Faces({"Y1"}));

    // Putting back must undo three things: the tile returns to the top of the same pile, its slot
    // is free again, and the turn state falls back to Began. Without the last, the draw below
    // would be refused as a second one.
    ASSERT_FALSE(Apply(round, Move::PutBackTaken(0)).Refused());
    EXPECT_EQ(round.state.seats[3].discards, Faces({"Y1", "K8"}));
    EXPECT_EQ(round.state.turnState, TurnState::Began);
    ASSERT_FALSE(Apply(round, Move::DrawTile(0)).Refused());
    EXPECT_EQ(round.state.seats[0].rack.rows[0][2], F("B6"));  // the stock's next tile is its last
    // A tile from the stock may be discarded without opening.
    EXPECT_TRUE(Apply(round, Move::DiscardTile(0, S(2))).turnEnded);
}

TEST(Round, FoldingRaisesTheThresholdForTheNextOpening) {
    for (const bool folding : {false, true}) {
        SCOPED_TRACE(folding);
        // Y2 and Y7 stay on the rack after the opening, in slots 14 and 15. One is discarded and
        // the other keeps the round from ending.
        Round round = Table(OpeningHand({"Y2", "Y7"}), OpenState::NotOpen, TurnState::DrawedFromPile);
        round.rules.folding = folding;
        // Table has seat 1 already opened, and an opened seat is not held to the threshold, so it
        // is reset here and given the same runs as seat 0.
        round.state.seats[1].opened = OpenState::NotOpen;
        round.state.seats[1].rack = OpeningHand({"Y3"});
        ASSERT_FALSE(Apply(round, Move::Open(0, OpeningKind::Serials)).Refused());
        // Seat 0 opens with 128, so folding asks the next opener for at least 129. The threshold
        // for pairs stays at 5 either way, as this opening was by runs.
        EXPECT_EQ(round.minValueToOpenSerial, folding ? 129 : 101);
        EXPECT_EQ(round.minNumberToOpenDouble, 5);
        // The sets lie in the first empty rows of the serial columns, runs rising.
        ASSERT_EQ(round.state.table.size(), 4u);
        // The red run from Table is set 0 in row 0, so the three new sets take rows 1 to 3 in
        // their order on the rack.
        EXPECT_EQ(round.state.table[1].row, 1);
        EXPECT_EQ(round.state.table[3].row, 3);
        EXPECT_EQ(round.state.table[3].tiles, Faces({"K11", "K12", "K13"}));
        ASSERT_TRUE(Apply(round, Move::DiscardTile(0, S(14))).turnEnded);
        Move draw = Move::DrawTile(1);
        // Without a slot the drawn B6 would go to slot 4, the first free one. It would join the
        // red and blue runs into one stretch that is no set, leaving only the 36 of the black run.
        draw.slot = S(0, 1);  // not into the gaps between the runs
        ASSERT_FALSE(Apply(round, draw).Refused());
        // Seat 1's hand is worth 128, too: enough for 101, one short of 129.
        const Outcome second = Apply(round, Move::Open(1, OpeningKind::Serials));
        if (folding) {
            EXPECT_STREQ(second.message.reason, "Insufficient_Serial_Value_Part_1");
            EXPECT_EQ(second.message.value, 129);
        } else {
            EXPECT_FALSE(second.Refused());
        }
    }
}

TEST(Round, RackSetsAreWholeStretches) {
    // With K4 as the indicator the okey is K5, and a joker reads as K5 and is no wild tile. That
    // is why J next to Y12 in the second row makes no pair.
    const OkeyRule rule(F("K4"));
    // 5-6-7-8 with 5 again at its end is no set at all; two runs need a gap between them.
    const RackState rack = Rack({"R5", "R6", "R7", "R8", "R5", "", "B1", "B2", "B3", "", "Y9", "Y9"},
                                {"K7", "B7", "R7", "", "J", "Y12"});
    const std::vector<RackSet> sets = RackSets(rack, rule);
    ASSERT_EQ(sets.size(), 3u);
    // The fields are the row, the first slot, the number of tiles and the kind. Sets are listed
    // row by row, from left to right.
    EXPECT_EQ(sets[0], (RackSet{0, 6, 3, SetType::SequentialAscending}));
    EXPECT_EQ(sets[1], (RackSet{0, 10, 2, SetType::Double}));
    EXPECT_EQ(sets[2], (RackSet{1, 0, 3, SetType::Repetitive}));
    // The blue run gives 1+2+3 = 6 and the three sevens 21. The pair of nines adds nothing here
    // and is counted only as a pair.
    EXPECT_EQ(SerialValue(rack, rule), 6 + 21);
    EXPECT_EQ(PairCount(rack, rule), 1);
}

// Plays real deals to their end with random moves of every kind: every tile stays in exactly one
// place, a refused move changes nothing and a dry run tells what the move does.
TEST(Round, RandomPlayFromRealDealsEndsAndKeepsEveryTile) {
    int stockEnds = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        DealOptions options;
        options.startingSeat = static_cast<int>(seed % 4);
        Round round = StartRound(DealRound(seed, options), RoundRules{});
        ASSERT_EQ(round.state.TileCount(), kTilesInRound);
        std::mt19937 pick(static_cast<unsigned>(seed));
        // The cap keeps a round that never ends from hanging the test. The ASSERT after the loop
        // reports it.
        for (int step = 0; step < 20000 && !round.ending.over; ++step) {
            const int seat = round.state.turn;
            const auto any = [&](int n) { return static_cast<int>(pick() % static_cast<unsigned>(n)); };
            const RackSlot slot{any(2), any(18)};
            Move move;
            switch (any(12)) {
                case 0:
                    move = Move::DrawTile(seat);
                    break;
                case 1:
                    // One take in five is tried for the next seat, which is out of turn, so
                    // refusals are exercised as well.
                    move = Move::Take(any(5) == 0 ? (seat + 1) % 4 : seat);
                    break;
                case 2:
                    move = Move::Open(seat, OpeningKind::Serials);
                    break;
                case 3:
                    move = Move::Open(seat, OpeningKind::Pairs);
                    break;
                case 4:
                    // The extra 1 lets the index point one past the last set, which must be
                    // refused. It also keeps the divisor from being 0 while the table is empty.
                    move = Move::Add(seat, slot, any(static_cast<int>(round.state.table.size()) + 1));
                    break;
                case 5:
                    move = Move::Put(seat, slot);
                    break;
                case 6:
                    move = Move::UndoLast(seat);
                    break;
                case 7:
                    move = Move::PutBackTaken(seat);
                    break;
                case 8: {
                    // Lay the rack out shuffled.
                    RackState rack = round.state.seats[static_cast<size_t>(seat)].rack;
                    // The empty slots are shuffled along with the tiles, so gaps move and sets
                    // form or break.
                    std::shuffle(rack.rows[0].begin(), rack.rows[0].end(), pick);
                    // This either exchanges the two rows or, when 0 is picked, swaps row 0 with
                    // itself and changes nothing. The tiles stay the same, as ArrangeRack demands.
                    std::swap(rack.rows[0], rack.rows[any(2)]);
                    move = Move::ArrangeRack(seat, rack);
                    break;
                }
                // The default covers 9, 10 and 11, so a quarter of the picks are discards, which
                // keep the turns moving.
                default:
                    move = Move::DiscardTile(seat, slot);
                    break;
            }
            // The copy is taken before the dry run, so a Check that changed the round would also
            // show when the move is refused.
            const Round before = round;
            const Outcome dry = Check(round, move);
            const Outcome out = Apply(round, move);
            ASSERT_EQ(dry.refusal, out.refusal);
            // The dry run must foretell the ending too, including the settled points, and not only
            // whether the move is allowed.
            ASSERT_EQ(dry.ending, out.ending);
            if (out.Refused()) {
                ASSERT_EQ(round, before);
            }
            // Checked after refused moves too. A tile lost or doubled is reported at the move that
            // did it and not at the end of the round.
            ASSERT_EQ(round.state.TileCount(), kTilesInRound) << "after move " << static_cast<int>(move.kind);
        }
        ASSERT_TRUE(round.ending.over);
        // A negative finisher means nobody emptied a rack, which is possible only when the stock
        // has run out.
        if (round.ending.finisher < 0) {
            ++stockEnds;
            EXPECT_TRUE(round.state.stock.empty());
            EXPECT_EQ(round.ending.finish, FinishType::Regular);
        }
    }
    // At least one of the 40 rounds must end this way, or the checks on such endings would never
    // have run.
    EXPECT_GT(stockEnds, 0);
}

}  // namespace
}  // namespace okey::rules
