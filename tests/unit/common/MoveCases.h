#pragma once
// One table of moves the rules refuse, other than discards (see DiscardCases.h), run through every
// kind of player that can make them: the user by the pointer and the buttons, the Normal and the
// Hard computer player through the table's entry point. Each is refused for the same reason and
// changes nothing: no tile is laid, taken, drawn or put back, the seat's opening and turn stay,
// no turn ends and no points are taken. A run R10-R11-R12 lies on the table when asked for, and a
// K5 on the previous seat's pile.
#include <vector>

#include "game/rules/LiveRound.h"
#include "game/rules/RoundState.h"
#include "unit/common/TableTestSupport.h"

namespace okey::movecases {

using tabletest::B;
using tabletest::Face;
using tabletest::K;
using tabletest::R;
using tabletest::Y;

enum class Kind { OpenSerials, OpenPairs, Add, Take, PutBack, Undo };

struct MoveCase {
    const char* name;
    Kind kind;
    rules::TurnState turn;
    rules::OpenState opened;
    std::vector<Face> rack;  // the seat's rack; Add offers its first tile
    bool runOnTable;
    const char* refusal;  // the message key
};

inline std::vector<MoveCase> Cases() {
    using TS = rules::TurnState;
    using OS = rules::OpenState;
    return {
        {"runs below the threshold",
         Kind::OpenSerials,
         TS::DrawedFromPile,
         OS::NotOpen,
         {K(2), K(3), K(4)},
         false,
         "Insufficient_Serial_Value_Part_1"},
        {"runs before drawing",
         Kind::OpenSerials,
         TS::Began,
         OS::NotOpen,
         {K(2), K(3), K(4)},
         false,
         "Draw_Tile"},
        {"runs after opening by pairs",
         Kind::OpenSerials,
         TS::DrawedFromPile,
         OS::OpenByDoubles,
         {K(2), K(3), K(4)},
         false,
         "Opened_Double_Before"},
        {"pairs below the threshold",
         Kind::OpenPairs,
         TS::DrawedFromPile,
         OS::NotOpen,
         {K(2), K(2), B(9)},
         false,
         "Insufficient_Double_Sets_Part_1"},
        {"pairs after runs, nobody opened by pairs",
         Kind::OpenPairs,
         TS::DrawedFromPile,
         OS::OpenBySerials,
         {K(2), K(2), B(9)},
         true,
         "Noone_Opened_Double"},
        {"pairs out of turn",
         Kind::OpenPairs,
         TS::Waiting,
         OS::NotOpen,
         {K(2), K(2), B(9)},
         false,
         "Not_Your_Turn"},
        {"an add that does not fit",
         Kind::Add,
         TS::DrawedFromPile,
         OS::OpenBySerials,
         {K(2), B(4)},
         true,
         "Drop_Not_Fitting_Set"},
        {"an add before opening",
         Kind::Add,
         TS::DrawedFromPile,
         OS::NotOpen,
         {R(13), B(4)},
         true,
         "Must_Open"},
        {"an add before drawing", Kind::Add, TS::Began, OS::OpenBySerials, {R(13), B(4)}, true, "Draw_Tile"},
        {"a take after drawing",
         Kind::Take,
         TS::DrawedFromPile,
         OS::NotOpen,
         {K(2), B(4)},
         false,
         "Draw_Refused_Discard_Due"},
        {"a take out of turn", Kind::Take, TS::Waiting, OS::NotOpen, {K(2), B(4)}, false, "Not_Your_Turn"},
        {"a put back with nothing taken",
         Kind::PutBack,
         TS::DrawedFromPile,
         OS::NotOpen,
         {K(2), B(4)},
         false,
         "Not_Your_Turn"},
        {"an undo with nothing laid",
         Kind::Undo,
         TS::DrawedFromPile,
         OS::OpenBySerials,
         {K(2), B(4)},
         true,
         "Undo_Nothing"},
        {"an undo out of turn",
         Kind::Undo,
         TS::Waiting,
         OS::OpenBySerials,
         {K(2), B(4)},
         true,
         "Not_Your_Turn"},
    };
}

// Counts the store's changes that a move makes (a tile laid, taken, drawn, discarded, sent to the
// put pile or lifted off the table); the rack's own slot changes of a tile picked up and put back
// are not moves.
inline bool IsMoveChange(rules::LiveRound::Change c) {
    using C = rules::LiveRound::Change;
    switch (c) {
        case C::Draw:
        case C::ReturnToStock:
        case C::Discard:
        case C::TakeDiscard:
        case C::RemoveDiscard:
        case C::PutOnPutPile:
        case C::LaySet:
        case C::AddToSet:
        case C::SwapInSet:
        case C::Lift:
            return true;
        default:
            return false;
    }
}

}  // namespace okey::movecases
