// The refusals and consequences of discards and table drops, decided the same for every seat.
#include <gtest/gtest.h>

#include <string>

#include "game/rules/Moves.h"

namespace okey::rules {
namespace {

std::string Reason(MoveRefusal refusal) {
    return refusal.Refused() ? refusal.reason : "allowed";
}

TEST(Moves, RefusalsOfDiscardsAndTableDrops) {
    struct Case {
        TurnState turn;
        OpenState opened;
        const char* discard;
        const char* tableDrop;
    };
    const Case cases[] = {
        {TurnState::Waiting, OpenState::OpenBySerials, "Not_Your_Turn", "Not_Your_Turn"},
        {TurnState::Began, OpenState::NotOpen, "Draw_Tile", "Draw_Tile"},
        // After the stock a seat that has not opened may discard, but not lay tiles.
        {TurnState::DrawedFromPile, OpenState::NotOpen, "allowed", "Must_Open"},
        // The previous seat's discard obliges an opening before any discard.
        {TurnState::DrawedFromDrop, OpenState::NotOpen, "Illegal_Drop_After_Draw_SupplierDrop", "Must_Open"},
        {TurnState::DrawedFromDrop, OpenState::OpenByDoubles, "allowed", "allowed"},
        {TurnState::DrawedFromPile, OpenState::OpenBySerials, "allowed", "allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.turn) * 10 + static_cast<int>(c.opened));
        EXPECT_EQ(Reason(CheckDiscard(c.turn, c.opened)), c.discard);
        EXPECT_EQ(Reason(CheckTableDrop(c.turn, c.opened)), c.tableDrop);
    }
}

TEST(Moves, ConsequencesOfADiscard) {
    struct Case {
        DiscardMove move;
        bool penalty;
        bool endsRound;
        FinishType finish;
    };
    const Case cases[] = {
        // Tiles left: the turn ends, with the penalty only for a tile that fitted the table.
        {{OpenState::OpenBySerials, false, true, 3, false}, true, false, FinishType::Regular},
        {{OpenState::NotOpen, false, false, 3, false}, false, false, FinishType::Regular},
        {{OpenState::OpenBySerials, true, true, 1, true}, true, false, FinishType::Regular},
        // The last tile ends the round; a puttable last tile carries no penalty.
        {{OpenState::OpenBySerials, false, true, 0, false}, false, true, FinishType::Finished},
        {{OpenState::OpenByDoubles, false, false, 0, false},
         false,
         true,
         FinishType::FinishedWithOpenedDoubles},
        {{OpenState::OpenBySerials, true, false, 0, false}, false, true, FinishType::Okey},
        {{OpenState::OpenByDoubles, true, false, 0, true}, false, true, FinishType::FromHandAndOkey},
    };
    for (const Case& c : cases) {
        const DiscardResult result = DecideDiscard(c.move);
        SCOPED_TRACE(static_cast<int>(c.finish));
        EXPECT_EQ(result.penalty, c.penalty);
        EXPECT_EQ(result.endsRound, c.endsRound);
        EXPECT_EQ(result.finish, c.finish);
    }
    EXPECT_EQ(FinishAfterLaying(OpenState::OpenByDoubles), FinishType::FinishedWithOpenedDoubles);
    EXPECT_EQ(FinishAfterLaying(OpenState::OpenBySerials), FinishType::Finished);
}

// Drawing, the put pile and undo in every turn state: a draw only at the turn's start; the put
// pile only for a seat that may lay tiles and a tile that fits; undo only in the turn and only of
// something laid, the first one free.
TEST(Moves, DrawsPutPileAndUndoByTurnState) {
    struct Case {
        TurnState turn;
        OpenState opened;
        const char* draw;
        bool putPile;  // with a tile that fits the table
        const char* undo;
    };
    const Case cases[] = {
        {TurnState::Waiting, OpenState::OpenBySerials, "Not_Your_Turn", false, "Not_Your_Turn"},
        {TurnState::Began, OpenState::OpenBySerials, "allowed", false, "allowed"},
        {TurnState::DrawedFromPile, OpenState::NotOpen, "Draw_Refused_Discard_Due", false, "allowed"},
        {TurnState::DrawedFromPile, OpenState::OpenBySerials, "Draw_Refused_Discard_Due", true, "allowed"},
        {TurnState::DrawedFromDrop, OpenState::OpenByDoubles, "Draw_Refused_Discard_Due", true, "allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.turn) * 10 + static_cast<int>(c.opened));
        EXPECT_EQ(Reason(CheckDraw(c.turn)), c.draw);
        EXPECT_EQ(MayPutOnPutPile(c.turn, c.opened, true), c.putPile);
        EXPECT_FALSE(MayPutOnPutPile(c.turn, c.opened, false));
        EXPECT_EQ(Reason(CheckUndo(c.turn, 1, false).refusal), c.undo);
        EXPECT_EQ(UndoKeepsLaidTile(c.turn), c.turn != TurnState::Waiting);
    }
}

TEST(Moves, OnlyTheFirstUndoOfATurnIsFree) {
    const UndoCheck nothing = CheckUndo(TurnState::DrawedFromPile, 0, false);
    EXPECT_EQ(Reason(nothing.refusal), "Undo_Nothing");
    EXPECT_FALSE(nothing.penalty);
    EXPECT_FALSE(nothing.warnNextCosts);

    const UndoCheck first = CheckUndo(TurnState::DrawedFromPile, 2, false);
    EXPECT_FALSE(first.refusal.Refused());
    EXPECT_FALSE(first.penalty);
    EXPECT_TRUE(first.warnNextCosts);

    const UndoCheck second = CheckUndo(TurnState::DrawedFromPile, 1, true);
    EXPECT_FALSE(second.refusal.Refused());
    EXPECT_TRUE(second.penalty);
    EXPECT_FALSE(second.warnNextCosts);

    // Refused undos cost nothing, even after a first one.
    EXPECT_FALSE(CheckUndo(TurnState::DrawedFromPile, 0, true).penalty);
    EXPECT_FALSE(CheckUndo(TurnState::Waiting, 3, true).penalty);
}

}  // namespace
}  // namespace okey::rules
