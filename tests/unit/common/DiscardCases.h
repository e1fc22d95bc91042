#pragma once
// One table of discards, run through every kind of player (the user's drop on the own pile, the
// Normal and the Hard computer player's discard): each is submitted at the table the same way, so
// each is refused for the same reason, costs the same penalty and ends the turn or the round the
// same way. The tested seat holds exactly the rack given; a run R10-R11-R12 lies on the table when
// asked for. Where a rack holds two tiles both are of one kind (both fit the table, or neither),
// so the choice of tile does not change the outcome.
#include <vector>

#include "game/rules/Moves.h"
#include "game/rules/RoundState.h"
#include "unit/common/TableTestSupport.h"

namespace okey::discardcases {

using tabletest::B;
using tabletest::Face;
using tabletest::K;
using tabletest::R;

struct DiscardCase {
    const char* name;
    rules::TurnState turn;
    rules::OpenState opened;
    std::vector<Face> rack;
    bool runOnTable;
    const char* refusal;  // the message key, or none when the discard is allowed
    bool penalty;
    bool endsRound;
    rules::FinishType finish;
};

inline std::vector<DiscardCase> Cases() {
    using TS = rules::TurnState;
    using OS = rules::OpenState;
    using F = rules::FinishType;
    return {
        {"out of turn",
         TS::Waiting,
         OS::OpenBySerials,
         {K(2), B(4)},
         false,
         "Not_Your_Turn",
         false,
         false,
         F::Regular},
        {"before drawing",
         TS::Began,
         OS::NotOpen,
         {K(2), B(4)},
         false,
         "Draw_Tile",
         false,
         false,
         F::Regular},
        {"took the previous discard, not opened",
         TS::DrawedFromDrop,
         OS::NotOpen,
         {K(2), B(4)},
         false,
         "Illegal_Drop_After_Draw_SupplierDrop",
         false,
         false,
         F::Regular},
        {"took the previous discard, opened",
         TS::DrawedFromDrop,
         OS::OpenBySerials,
         {K(2), B(4)},
         false,
         nullptr,
         false,
         false,
         F::Regular},
        {"drew from the stock, not opened",
         TS::DrawedFromPile,
         OS::NotOpen,
         {K(2), B(4)},
         false,
         nullptr,
         false,
         false,
         F::Regular},
        {"a tile that fits the table",
         TS::DrawedFromPile,
         OS::NotOpen,
         {R(9), R(13)},
         true,
         nullptr,
         true,
         false,
         F::Regular},
        {"the last tile, opened by runs",
         TS::DrawedFromPile,
         OS::OpenBySerials,
         {K(4)},
         false,
         nullptr,
         false,
         true,
         F::Finished},
        {"the last tile, opened by pairs",
         TS::DrawedFromPile,
         OS::OpenByDoubles,
         {K(4)},
         false,
         nullptr,
         false,
         true,
         F::FinishedWithOpenedDoubles},
        {"the last tile fits the table: no penalty",
         TS::DrawedFromPile,
         OS::OpenBySerials,
         {R(9)},
         true,
         nullptr,
         false,
         true,
         F::Finished},
    };
}

}  // namespace okey::discardcases
