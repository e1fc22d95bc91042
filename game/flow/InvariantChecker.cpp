/*
 * Compares the live table and a settled round's report with what the game's rules imply, and
 * describes the differences in words. CheckTiles first records where each stock tile lies, then
 * uses that record to judge duplicates, missing tiles and the links between tiles and sets.
 * CheckScores rebuilds totals from the round history and compares them with the tally and the
 * score table. Check runs these two on a GameManager, while CheckSettlement needs a RoundReport
 * and has to be called separately. Problems are gathered in a list and joined at the end, so one
 * call can report several.
 */
#include "game/flow/InvariantChecker.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "game/config/ConfigManager.h"
#include "game/flow/Scoreboard.h"
#include "game/model/Board.h"
#include "game/model/DropPile.h"
#include "game/model/PutPile.h"
#include "game/model/Seat.h"
#include "game/model/SetManager.h"
#include "game/model/Table.h"
#include "game/model/Tile.h"
#include "game/model/TilePile.h"
#include "game/model/TileSet.h"

namespace okey {

namespace {

using RFT = GameManager::RoundFinishType;
using ERoundState = PlayerControllerBase::ERoundState;

// Black is K because B is taken by blue. The question mark is reached only by a value outside the
// four colours.
const char* ColorLetter(TileEColor c) {
    switch (c) {
        case TileEColor::Black:
            return "K";
        case TileEColor::Blue:
            return "B";
        case TileEColor::Red:
            return "R";
        case TileEColor::Yellow:
            return "Y";
    }
    return "?";
}

// An empty list gives an empty string, which is how the checks below signal that nothing is wrong.
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out;
}

// Compares pointers, not faces, so the second copy of a face does not count as the first.
bool Contains(const std::vector<Tile*>& tiles, const Tile* tile) {
    return std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
}

// A tile of the stock with its position there, so the two copies of a face can be told apart.
std::string Named(const Tile* tile, const std::map<const Tile*, int>& index) {
    const auto it = index.find(tile);
    return InvariantChecker::TileName(tile) +
           (it != index.end() ? " (stock tile " + std::to_string(it->second) + ")" : "");
}

// What a rack left at the round end counts: an okey the configured penalty, a joker the okey's
// number, any other tile its number.
int RackTotal(const std::vector<Tile*>& rack) {
    // Entries must not be null. IsOkey is tested first, so an okey adds the penalty and not its
    // own number: with a penalty configured as 50, a rack of 5, 12 and an okey totals 67.
    int total = 0;
    for (const Tile* t : rack)
        total +=
            t->IsOkey() ? ConfigManager::GameConfig->PenaltyForHavingAnOkeyOnBoardOnRoundEnd : t->Number();
    return total;
}

// Returns what a score cell shows when it is worth reporting; an empty result means there is
// nothing to report.
std::string Number(const std::string& text, int value) {
    return text == std::to_string(value) ? "" : text;
}

}  // namespace

std::string InvariantChecker::TileName(const Tile* tile) {
    if (!tile) return "none";
    // Tested before the face is read, because a joker is named without colour or number.
    if (tile->Type() == Tile::EType::Joker) return "J";
    return std::string(ColorLetter(tile->StoredColor())) + std::to_string(tile->StoredNumber());
}

std::string InvariantChecker::CheckTiles(const GameManager& gm) {
    const TilePile* pile = gm.tilePile;
    // The stock's tile list is the reference for everything below, so nothing can be checked
    // without it.
    if (!pile) return "no stock";
    const std::vector<Tile*>& all = pile->Tiles();
    std::vector<std::string> problems;
    if (static_cast<int>(all.size()) != ConfigManager::GameConfig->TotalTileCount)
        problems.push_back("the stock made " + std::to_string(all.size()) + " tiles");

    // Keyed by pointer, since two tiles may have the same face. The position doubles as the number
    // shown in messages.
    std::map<const Tile*, int> index;
    for (size_t i = 0; i < all.size(); ++i) index[all[i]] = static_cast<int>(i);
    std::map<const Tile*, std::vector<std::string>> places;
    auto place = [&](const Tile* t, const std::string& where) {
        // Racks have empty slots and there may be no indicator, so null is not a problem here.
        if (!t) return;
        // A foreign tile is reported at once and not recorded, so places holds stock tiles only.
        if (!index.count(t)) {
            problems.push_back("a tile that is not one of the stock's (" + TileName(t) + ") lies in " +
                               where);
            return;
        }
        places[t].push_back(where);
    };

    // Tiles from Index() on are still in the stock; those before it have left. With 10 tiles and
    // an index of 4, tiles 4 to 9 are placed here and tiles 0 to 3 must turn up somewhere else.
    for (int i = pile->Index(); i < static_cast<int>(all.size()); ++i)
        place(all[static_cast<size_t>(i)], "the stock");
    // The indicator has to lie before Index(); otherwise it would be counted in the stock as well
    // and reported as being in two places.
    place(gm.indicator, "the indicator");
    for (int s = 0; s < 4; ++s) {
        const Seat* seat = gm.seats[static_cast<size_t>(s)];
        if (!seat) continue;
        if (seat->Board())
            for (const auto& row : seat->Board()->Tiles())
                for (const Tile* t : row) place(t, "rack " + std::to_string(s));
        if (seat->DropPile())
            for (const Tile* t : seat->DropPile()->Tiles()) place(t, "discard pile " + std::to_string(s));
    }
    // A manager without a put pile reference falls back to a search through the engine, so tiles
    // waiting there are not reported as missing.
    const PutPile* putPile = gm.putPile ? gm.putPile : engine::Engine::Get().FindObjectOfType<PutPile>();
    if (putPile)
        for (const Tile* t : putPile->TilesToPut()) place(t, "the put pile");

    // Remembered for the link check further down, which has to wait until all places are known.
    std::vector<const TileSet*> tableSets;
    if (const Table* table = gm.table) {
        for (int r = 0; r < table->numberOfRows; ++r) {
            for (int c = 0; c < table->ColumnCount(); ++c) {
                const Table::Row& row = table->GetRow(r, c);
                if (!row.Set) continue;
                const std::string where = "table row " + std::to_string(r) + " column " + std::to_string(c);
                tableSets.push_back(row.Set);
                for (const Tile* t : row.Set->Tiles()) place(t, where);
                // A local copy goes to ValidSet; the kind comparison below asks the set for its
                // type again.
                TileSet::EType type = row.Set->Type();
                const auto& tiles = row.Set->Tiles();
                std::vector<std::string> names;
                for (const Tile* t : tiles) names.push_back(Named(t, index));
                if (!TileSet::ValidSet(std::span<Tile* const>(tiles), 0, static_cast<int>(tiles.size()), type,
                                       true))
                    problems.push_back(where + " holds an invalid set [" + Join(names) + "]");
                // Both must be doubles or neither. The extra test for Empty is needed because an
                // Empty row is not Double either, and would otherwise pass as a match for a set
                // that is not doubles.
                const bool rowKindMatches =
                    (row.Type == Table::Row::EType::Double) == (row.Set->Type() == TileSet::EType::Double) &&
                    row.Type != Table::Row::EType::Empty;
                if (!rowKindMatches) problems.push_back(where + " is marked as another kind than its set");
            }
        }
    }

    // A tile must have exactly one entry. A red 5 both on a rack and discarded reads "R5 (stock
    // tile 40) is in rack 2, discard pile 2". Being listed twice in the same place counts as two
    // entries too.
    for (const Tile* t : all) {
        const auto it = places.find(t);
        if (it == places.end())
            problems.push_back(Named(t, index) + " is nowhere");
        else if (it->second.size() > 1)
            problems.push_back(Named(t, index) + " is in " + Join(it->second));
    }

    // Sets and their tiles agree both ways; a rack's sets hold only that rack's tiles.
    auto checkMembers = [&](const TileSet* set, const std::string& where) {
        for (const Tile* t : set->Tiles())
            if (t->Set != set)
                problems.push_back(Named(t, index) + " of a set on " + where + " points to another set");
    };
    for (int s = 0; s < 4; ++s) {
        const Seat* seat = gm.seats[static_cast<size_t>(s)];
        if (!seat || !seat->Board()) continue;
        const Board& board = *seat->Board();
        // Flattens the rack's rows without their empty slots, for the membership test below.
        std::vector<Tile*> onRack;
        for (const auto& row : board.Tiles())
            for (Tile* t : row)
                if (t) onRack.push_back(t);
        // A list whose rack changed since it was detected (a computer player's discard leaves the
        // rack without asking for it) is detected again before anyone reads it; it is not read here
        // either, so the check changes nothing on the table.
        const std::vector<TileSet*>* sets = SetManager::CurrentSets(board.SetManagerKey());
        if (!sets) continue;
        for (const TileSet* set : *sets) {
            checkMembers(set, "rack " + std::to_string(s));
            for (const Tile* t : set->Tiles())
                if (!Contains(onRack, t)) {
                    // The place record tells where the stray tile really is, which helps to find
                    // the move that left the set behind. "No place" also covers a tile that does
                    // not belong to the stock.
                    const auto it = places.find(t);
                    problems.push_back("a set of rack " + std::to_string(s) + " holds " + Named(t, index) +
                                       ", which is not on that rack but in " +
                                       (it != places.end() ? Join(it->second) : std::string("no place")));
                }
        }
    }
    for (const TileSet* set : tableSets) checkMembers(set, "the table");
    // The opposite direction to checkMembers: this starts from the tile and finds a pointer left
    // over after a set dropped it, wherever the tile lies now.
    for (const Tile* t : all)
        if (t->Set && !Contains(t->Set->Tiles(), t))
            problems.push_back(Named(t, index) + " points to a set that does not hold it");

    // Keeps the message short: 11 problems become the first 8 and "and 3 more". Placement problems
    // were added first, so link problems are the first to be cut.
    if (problems.size() > 8) {
        const size_t more = problems.size() - 8;
        problems.resize(8);
        problems.push_back("and " + std::to_string(more) + " more");
    }
    return Join(problems);
}

std::string InvariantChecker::CheckScores(const GameManager& gm) {
    std::vector<std::string> problems;
    const auto& totals = gm.Tally().gameScores;
    const auto& round = gm.Tally().roundScores;
    const auto& history = gm.RoundHistory();
    // While a round runs, its scores are in the tally but have no history row yet. This flag
    // decides whether they are added to the sum and whether the score table should have an extra
    // row.
    const bool inRound = gm.IsRoundInProgress();
    for (size_t s = 0; s < 4; ++s) {
        int sum = 0;
        for (const auto& row : history) sum += row[s];
        // With settled rounds of 202 and -101 and a running score of 50, the game total must be
        // 151. Between rounds the history alone must give the total.
        if (inRound) sum += round[s];
        if (sum != totals[s])
            problems.push_back("seat " + std::to_string(s) + "'s game total " + std::to_string(totals[s]) +
                               " is not the sum of its round scores " + std::to_string(sum));
        // Until the round is settled, penalties are the only source of its score.
        if (inRound && round[s] != GameManager::kPenalty * gm.RoundPenalties()[s])
            problems.push_back("seat " + std::to_string(s) + "'s round score " + std::to_string(round[s]) +
                               " during the round is not its penalties");
    }

    // The score table is optional; without one the checks above still count.
    if (const Scoreboard* board = gm.scoreboard) {
        const int settled = static_cast<int>(history.size());
        const int rows = board->RowCount();
        // Three settled rounds and one in play make four rows.
        if (rows != settled + (inRound ? 1 : 0))
            problems.push_back("the score table shows " + std::to_string(rows) + " rows for " +
                               std::to_string(settled) + " settled rounds" +
                               (inRound ? " and one in play" : ""));
        // Row index settled is the round in play. The bound stops there because history has no
        // entry for later rows, and a surplus has already been reported by the count.
        for (int r = 0; r < rows && r < settled + 1; ++r) {
            const std::vector<std::string> texts = board->RowTexts(r);
            // A row is the round number followed by four seats, hence the s + 1 when reading a
            // seat's cell. Rows of another shape are not compared.
            if (texts.size() != 5) continue;
            if (texts[0] != std::to_string(r + 1) + ".")
                problems.push_back("score table row " + std::to_string(r + 1) + " is numbered '" + texts[0] +
                                   "'");
            for (size_t s = 0; s < 4; ++s) {
                if (r < settled) {
                    const std::string shown = Number(texts[s + 1], history[static_cast<size_t>(r)][s]);
                    if (!shown.empty())
                        problems.push_back("score table row " + std::to_string(r + 1) + " shows '" + shown +
                                           "' for seat " + std::to_string(s) + ", which scored " +
                                           std::to_string(history[static_cast<size_t>(r)][s]));
                } else if (texts[s + 1] != "-" && texts[s + 1] != std::to_string(round[s])) {
                    problems.push_back("score table row " + std::to_string(r + 1) + " shows '" +
                                       texts[s + 1] + "' for seat " + std::to_string(s) +
                                       " during the round");
                }
            }
        }
        const std::vector<std::string> shownTotals = board->TotalTexts();
        for (size_t s = 0; s < shownTotals.size() && s < 4; ++s) {
            // Before the first settled round, a seat without penalties has no score yet, so the
            // text shown for it is not compared.
            const bool anyScore = settled > 0 || gm.RoundPenalties()[s] > 0;
            if (anyScore && shownTotals[s] != std::to_string(totals[s]))
                problems.push_back("the score table's total for seat " + std::to_string(s) + " shows '" +
                                   shownTotals[s] + "', the total is " + std::to_string(totals[s]));
        }
    }
    return Join(problems);
}

std::string InvariantChecker::CheckSettlement(const GameManager::RoundReport& report) {
    std::vector<std::string> problems;
    // Multiplies the losers' scores only; the finisher's doubled amounts are written out in the
    // switch below. Going out from the hand with an okey combines two doublings into 4.
    int factor = 1;
    if (report.finish == RFT::FinishedWithOpenedDoubles || report.finish == RFT::Okey ||
        report.finish == RFT::FromHand)
        factor = 2;
    else if (report.finish == RFT::FromHandAndOkey)
        factor = 4;
    for (int s = 0; s < 4; ++s) {
        const GameManager::SeatReport& seat = report.seats[static_cast<size_t>(s)];
        int expected = 0;
        // A round without a finisher has a negative finisher, which matches no seat, so all four
        // are scored as losers.
        if (s == report.finisher) {
            switch (report.finish) {
                case RFT::Regular:
                    expected = 0;
                    break;
                case RFT::Finished:
                    expected = -101;
                    break;
                case RFT::FinishedWithOpenedDoubles:
                case RFT::Okey:
                case RFT::FromHand:
                    expected = -202;
                    break;
                case RFT::FromHandAndOkey:
                    expected = -404;
                    break;
            }
            if (!seat.rack.empty())
                problems.push_back("seat " + std::to_string(s) + " finished with " +
                                   std::to_string(seat.rack.size()) + " tiles on its rack");
        } else {
            const int total = RackTotal(seat.rack);
            // A seat that never opened pays a flat 202 whatever its rack holds, and one that
            // opened by doubles pays twice its rack.
            expected = seat.opened == ERoundState::NotOpen         ? 202
                       : seat.opened == ERoundState::OpenByDoubles ? 2 * total
                                                                   : total;
            // A rack total of 30 opened by doubles, with a factor of 2, gives 30 * 2 * 2 = 120; a
            // seat that did not open gives 404.
            expected *= factor;
        }
        // Added after the factor, so penalties are not multiplied, and the finisher carries its
        // own as well.
        expected += GameManager::kPenalty * seat.penalties;
        if (seat.score != expected)
            problems.push_back("seat " + std::to_string(s) + " scored " + std::to_string(seat.score) +
                               ", the rules give " + std::to_string(expected));
    }
    // Without a finisher, a round may end only when the stock has run out.
    if (report.finisher < 0 && report.stockLeft != 0)
        problems.push_back("the round ended without a finisher with " + std::to_string(report.stockLeft) +
                           " tiles in the stock");
    return Join(problems);
}

std::string InvariantChecker::Check(const GameManager& gm) {
    std::string tiles = CheckTiles(gm);
    std::string scores = CheckScores(gm);
    // The prefix is built only on failure, so a clean table gives an empty string and not a bare
    // heading.
    if (tiles.empty() && scores.empty()) return {};
    std::string message = "game " + std::to_string(gm.GamesStarted()) + ", round " +
                          std::to_string(gm.Tally().round) + ", turn " + std::to_string(gm.TurnsInRound()) +
                          ": ";
    if (!tiles.empty()) message += tiles;
    if (!scores.empty()) message += (tiles.empty() ? "" : "; ") + scores;
    return message;
}

}  // namespace okey
