/*
 * Compares candidate discards by playing each one out in the same sampled worlds with a cheap
 * policy for the seats. DiscardSearch::Step makes one candidate's discard in a copy of the current
 * world and hands it to PlayOut, which repeats PolicyTurn for a limited number of turns and
 * returns the seat's score gain less the other seats' average. Lower margins are better, and
 * Choice leaves the first candidate only for one that beats it by more than the noise. PolicyTurn
 * relies on greedy arrangements, backed by the planner's exact search where a step limit is given.
 */
#include "game/players/HardRollout.h"

#include <algorithm>
#include <cmath>

#include "game/players/HardPlanner.h"

namespace okey::hard {

namespace {

using rules::RackSlot;
using rules::RackState;
using rules::Round;
using rules::SeatState;

// A rack tile as the quick arrangement reads it.
struct Read {
    // Where the tile lies in the rack; sets found as indices are turned back into rack positions
    // through it.
    RackSlot slot;
    int number = 0;
    int color = 0;
    bool okey = false;
};

// Lists the occupied slots row by row, left to right. A tile's index in this list is its identity
// in the arrangement code, so sets and used flags are valid only with the list they were built
// from.
std::vector<Read> ReadRack(const RackState& rack, const rules::OkeyRule& rule) {
    std::vector<Read> tiles;
    for (int r = 0; r < rules::kRackRows; ++r) {
        const auto& row = rack.rows[static_cast<size_t>(r)];
        for (int s = 0; s < static_cast<int>(row.size()); ++s) {
            const auto& face = row[static_cast<size_t>(s)];
            if (!face) continue;
            Read t;
            t.slot = RackSlot{r, s};
            t.okey = rule.IsOkey(*face);
            t.number = rule.ReadNumber(*face);
            t.color = static_cast<int>(rule.ReadColor(*face));
            tiles.push_back(t);
        }
    }
    return tiles;
}

constexpr int kN = rules::kHighestNumber;

// Tiles by colour and number (indices into the read rack), for the greedy passes.
struct Grid {
    // The second index is the tile number itself, so entry 0 stays empty. A cell holds more than
    // one index when the rack has copies of the same tile.
    std::array<std::array<std::vector<int>, kN + 1>, rules::kColors> at{};
};

// Leaves out okeys, tiles already in a set and numbers outside 1 to kN, which would index past the
// table. The grid is a snapshot: marking tiles used later does not change it, so callers build a
// new one for each pass.
Grid GridOf(const std::vector<Read>& tiles, const std::vector<bool>& used) {
    Grid g;
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        const Read& t = tiles[static_cast<size_t>(i)];
        if (t.okey || used[static_cast<size_t>(i)] || t.number < 1 || t.number > kN) continue;
        g.at[static_cast<size_t>(t.color)][static_cast<size_t>(t.number)].push_back(i);
    }
    return g;
}

// What the greedy passes have collected so far; value is the sum of the numbers in the sets, with
// an okey counted as the number it stands for.
struct Arrangement {
    int value = 0;
    std::vector<std::vector<int>> sets;  // indices into the read rack
};

// Takes each unbroken stretch of three or more numbers in a colour as one run, never splitting it:
// 3-4-5-6 becomes a single run worth 18. There is no wrap from the highest number back to 1.
void Runs(const std::vector<Read>& tiles, std::vector<bool>& used, Arrangement& a) {
    for (int pass = 0; pass < 2; ++pass) {
        // One grid pass uses at most one copy of each tile, so the second pass, on a grid without
        // the tiles just used, can build a run from the second copies.
        const Grid g = GridOf(tiles, used);
        for (int c = 0; c < rules::kColors; ++c) {
            int n = 1;
            while (n <= kN) {
                if (g.at[static_cast<size_t>(c)][static_cast<size_t>(n)].empty()) {
                    ++n;
                    continue;
                }
                int e = n;
                while (e + 1 <= kN && !g.at[static_cast<size_t>(c)][static_cast<size_t>(e + 1)].empty()) ++e;
                if (e - n + 1 >= 3) {
                    std::vector<int> set;
                    for (int k = n; k <= e; ++k) {
                        const int i = g.at[static_cast<size_t>(c)][static_cast<size_t>(k)].front();
                        used[static_cast<size_t>(i)] = true;
                        set.push_back(i);
                        a.value += k;
                    }
                    a.sets.push_back(std::move(set));
                }
                n = e + 1;
            }
        }
    }
}

// Takes one tile of each colour that has the number, so a group never holds a colour twice, and
// uses all the colours present: three 9s give 27, four give 36. The second pass serves the second
// copies.
void Groups(const std::vector<Read>& tiles, std::vector<bool>& used, Arrangement& a) {
    for (int pass = 0; pass < 2; ++pass) {
        const Grid g = GridOf(tiles, used);
        for (int n = 1; n <= kN; ++n) {
            std::vector<int> set;
            for (int c = 0; c < rules::kColors; ++c)
                if (!g.at[static_cast<size_t>(c)][static_cast<size_t>(n)].empty())
                    set.push_back(g.at[static_cast<size_t>(c)][static_cast<size_t>(n)].front());
            if (set.size() < 3) continue;
            for (const int i : set) used[static_cast<size_t>(i)] = true;
            a.value += n * static_cast<int>(set.size());
            a.sets.push_back(std::move(set));
        }
    }
}

// Each okey completes the best start of two tiles left over: two neighbours of a colour, two of a
// colour one apart (the okey between), or one number in two colours. An okey in a run is placed
// where it stands (the run's tiles rise, the okey's index among them).
void OkeysComplete(const std::vector<Read>& tiles, std::vector<bool>& used, Arrangement& a) {
    std::vector<int> okeys;
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i)
        if (tiles[static_cast<size_t>(i)].okey) okeys.push_back(i);
    for (const int okey : okeys) {
        // Rebuilt for each okey, because the previous one has used up two of the leftover tiles.
        const Grid g = GridOf(tiles, used);
        int bestValue = 0;
        std::vector<int> best;
        for (int c = 0; c < rules::kColors; ++c)
            for (int n = 1; n <= kN; ++n) {
                const auto& here = g.at[static_cast<size_t>(c)][static_cast<size_t>(n)];
                if (here.empty()) continue;
                const int i = here.front();
                if (n + 1 <= kN && !g.at[static_cast<size_t>(c)][static_cast<size_t>(n + 1)].empty()) {
                    const int j = g.at[static_cast<size_t>(c)][static_cast<size_t>(n + 1)].front();
                    // The okey goes on top when there is room, as that is worth more: 5 and 6
                    // become 5-6-7, worth 3 * 5 + 3 = 18, against 15 for 4-5-6. For 12 and 13
                    // nothing lies above, so the okey stands for 11 and the run is worth 36.
                    if (n + 2 <= kN && 3 * n + 3 > bestValue) {
                        bestValue = 3 * n + 3;
                        best = {i, j, okey};
                    } else if (n - 1 >= 1 && 3 * n > bestValue) {
                        bestValue = 3 * n;
                        best = {okey, i, j};
                    }
                }
                if (n + 2 <= kN && !g.at[static_cast<size_t>(c)][static_cast<size_t>(n + 2)].empty() &&
                    3 * n + 3 > bestValue) {
                    // The okey fills the gap: 5 and 7 make 5-6-7, again 3 * 5 + 3 = 18.
                    bestValue = 3 * n + 3;
                    best = {i, okey, g.at[static_cast<size_t>(c)][static_cast<size_t>(n + 2)].front()};
                }
                for (int oc = c + 1; oc < rules::kColors; ++oc)
                    if (!g.at[static_cast<size_t>(oc)][static_cast<size_t>(n)].empty() && 3 * n > bestValue) {
                        bestValue = 3 * n;
                        best = {i, g.at[static_cast<size_t>(oc)][static_cast<size_t>(n)].front(), okey};
                    }
            }
        // With no start left for this okey the grid stays as it is, so the remaining okeys would
        // find nothing either.
        if (best.empty()) break;
        for (const int i : best) used[static_cast<size_t>(i)] = true;
        a.value += bestValue;
        a.sets.push_back(std::move(best));
    }
}

// Runs and groups compete for the same tiles, so the pass that goes first decides who gets a
// shared one. Okeys come last and work only with what both passes leave; they never extend a
// finished set.
Arrangement Arrange(const std::vector<Read>& tiles, bool runsFirst) {
    Arrangement a;
    std::vector<bool> used(tiles.size(), false);
    if (runsFirst) {
        Runs(tiles, used, a);
        Groups(tiles, used, a);
    } else {
        Groups(tiles, used, a);
        Runs(tiles, used, a);
    }
    OkeysComplete(tiles, used, a);
    return a;
}

// The rack laid out anew: each set in one stretch with an empty slot after it, then the other
// tiles after a gap, each on its own where there is room.
RackState LayOut(const RackState& rack, const std::vector<std::vector<RackSlot>>& sets) {
    RackState out;
    // The first row's width is used for all rows, so the rack's rows must be equally wide.
    const size_t width = rack.rows[0].size();
    for (auto& row : out.rows) row.assign(width, std::nullopt);
    std::vector<std::vector<bool>> placed(rules::kRackRows);
    for (int r = 0; r < rules::kRackRows; ++r) placed[static_cast<size_t>(r)].assign(width, false);
    auto faceAt = [&](const RackSlot& s) {
        return rack.rows[static_cast<size_t>(s.row)][static_cast<size_t>(s.slot)];
    };
    int row = 0;
    size_t col = 0;
    std::vector<RackSlot> rest;
    for (const auto& set : sets) {
        // A set is never split over two rows: one that does not fit in what remains of the row
        // starts the next.
        if (col + set.size() > width) {
            ++row;
            col = 0;
        }
        if (row >= rules::kRackRows) {
            rest.insert(rest.end(), set.begin(), set.end());
            continue;
        }
        for (const RackSlot& s : set) {
            out.rows[static_cast<size_t>(row)][col++] = faceAt(s);
            placed[static_cast<size_t>(s.row)][static_cast<size_t>(s.slot)] = true;
        }
        // Keeps neighbouring sets apart: after a set in slots 0 to 2 the next one starts at slot
        // 4. At the end of a row col may pass the width, which simply sends the next set to a new
        // row.
        ++col;
    }
    for (int r = 0; r < rules::kRackRows; ++r)
        for (size_t s = 0; s < width; ++s)
            if (rack.rows[static_cast<size_t>(r)][s] && !placed[static_cast<size_t>(r)][s])
                rest.push_back(RackSlot{r, static_cast<int>(s)});
    // The others go after the sets, one slot apart while there is room, then into any free slot.
    std::vector<std::pair<int, size_t>> free;
    // Lists the slots in order of preference: every second slot from the end of the sets onward,
    // then the rest. The second part also lists slots that sets occupy; the filling loop below
    // skips those.
    for (int r = std::max(0, row); r < rules::kRackRows; ++r)
        for (size_t s = (r == row ? col : 0); s < width; s += 2) free.emplace_back(r, s);
    for (int r = 0; r < rules::kRackRows; ++r)
        for (size_t s = 0; s < width; ++s)
            if (std::find(free.begin(), free.end(), std::make_pair(r, s)) == free.end())
                free.emplace_back(r, s);
    size_t k = 0;
    // k is not advanced after a tile is put down, since that slot now counts as occupied and the
    // next search steps over it.
    for (const RackSlot& s : rest) {
        while (k < free.size() && out.rows[static_cast<size_t>(free[k].first)][free[k].second]) ++k;
        if (k >= free.size()) break;
        out.rows[static_cast<size_t>(free[k].first)][free[k].second] = faceAt(s);
    }
    return out;
}

// Returns at most one natural pair per kind, from its first two slots, followed by the pairs made
// with okeys. Each okey needs a single of its own, so spare okeys stay out and two okeys are never
// paired with each other.
std::vector<std::vector<RackSlot>> Pairs(const RackState& rack, const rules::OkeyRule& rule) {
    std::vector<std::vector<RackSlot>> pairs;
    std::vector<RackSlot> okeys;
    std::array<std::vector<RackSlot>, kKinds> byKind{};
    for (int r = 0; r < rules::kRackRows; ++r)
        for (int s = 0; s < static_cast<int>(rack.rows[static_cast<size_t>(r)].size()); ++s) {
            const auto& face = rack.rows[static_cast<size_t>(r)][static_cast<size_t>(s)];
            if (!face) continue;
            if (rule.IsOkey(*face))
                okeys.push_back({r, s});
            else
                byKind[static_cast<size_t>(KindOf(*face))].push_back({r, s});
        }
    std::vector<RackSlot> singles;
    for (const auto& k : byKind) {
        if (k.size() >= 2) pairs.push_back({k[0], k[1]});
        if (k.size() == 1) singles.push_back(k[0]);
    }
    // Okeys pair the highest singles.
    std::sort(singles.begin(), singles.end(), [&](const RackSlot& a, const RackSlot& b) {
        return rule.ReadNumber(*rack.rows[static_cast<size_t>(a.row)][static_cast<size_t>(a.slot)]) >
               rule.ReadNumber(*rack.rows[static_cast<size_t>(b.row)][static_cast<size_t>(b.slot)]);
    });
    for (size_t i = 0; i < okeys.size() && i < singles.size(); ++i) pairs.push_back({singles[i], okeys[i]});
    return pairs;
}

const std::optional<rules::TileFace>& At(const RackState& rack, const RackSlot& s) {
    return rack.rows[static_cast<size_t>(s.row)][static_cast<size_t>(s.slot)];
}

// The rack slot of the tile the seat has least use for (an okey only when nothing else is left).
QuickSets ExactSerial(const RackState& rack, const rules::OkeyRule& rule, int threshold, long nodeLimit);

// exactNodes > 0: the sets the tile may lie in come from the planner's exact search.
std::optional<RackSlot> LeastUseful(const Round& round, int seat, long exactNodes) {
    // Gives each tile a keep score and returns the lowest. The weights set an order: an okey above
    // everything, then a tile that fits the table (300), then one in a set (100), then the small
    // bonuses for neighbours. A seat that opened by pairs ignores runs and groups, and a second
    // copy counts 40 instead of 1.
    const SeatState& me = round.state.seats[static_cast<size_t>(seat)];
    const rules::OkeyRule rule = round.Rule();
    const std::vector<Read> tiles = ReadRack(me.rack, rule);
    if (tiles.empty()) return std::nullopt;
    const bool opened = me.opened != rules::OpenState::NotOpen;
    const bool pairs = me.opened == rules::OpenState::OpenByDoubles;
    std::vector<bool> inSet(tiles.size(), false);
    if (!pairs && exactNodes > 0 && !opened) {
        // A threshold of 0 switches off ExactSerial's early exit, so the search runs however poor
        // the rack is.
        for (const auto& set : ExactSerial(me.rack, rule, 0, exactNodes).sets)
            for (const RackSlot& slot : set)
                for (size_t i = 0; i < tiles.size(); ++i)
                    if (tiles[i].slot == slot) inSet[i] = true;
    } else if (!pairs) {
        const Arrangement a = Arrange(tiles, true);
        for (const auto& set : a.sets)
            for (const int i : set) inSet[static_cast<size_t>(i)] = true;
    }
    float bestCost = 0;
    int best = -1;
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        const Read& t = tiles[static_cast<size_t>(i)];
        float keep = 0;
        if (t.okey) {
            keep = 10000;
        } else {
            // Being in a set outweighs a few neighbours, but the bonuses add up per partner tile,
            // so a loose tile with several partners is kept before one with none.
            if (inSet[static_cast<size_t>(i)]) keep += 100;
            for (int j = 0; j < static_cast<int>(tiles.size()); ++j) {
                if (j == i) continue;
                const Read& o = tiles[static_cast<size_t>(j)];
                if (o.okey) continue;
                const int d = std::abs(o.number - t.number);
                if (o.color == t.color && d == 1) keep += pairs ? 0.0f : 6.0f;
                if (o.color == t.color && d == 2) keep += pairs ? 0.0f : 3.0f;
                if (o.color != t.color && d == 0) keep += pairs ? 0.0f : 5.0f;
                if (o.color == t.color && d == 0) keep += pairs ? 40.0f : 1.0f;
            }
            if (rules::FitsTable(round, *At(me.rack, t.slot))) keep += 300;
            // Once opened a tile left costs its points; before, high numbers carry the threshold.
            keep += (opened ? -0.3f : 1.0f) * static_cast<float>(t.number);
        }
        // Ties go to the tile read first, since a later one must be strictly lower. The empty rack
        // has returned above, so best is always set after the loop.
        if (best < 0 || keep < bestCost) {
            best = i;
            bestCost = keep;
        }
    }
    return tiles[static_cast<size_t>(best)].slot;
}

int PairCountOf(const RackState& rack, const rules::OkeyRule& rule) {
    return static_cast<int>(Pairs(rack, rule).size());
}

// Lays the sets the policy finds; true when the move was accepted.
bool OpenWith(Round& round, int seat, const std::vector<std::vector<RackSlot>>& sets,
              rules::OpeningKind kind) {
    // The policy's sets reach the rules only through the rack: the tiles are laid out so that the
    // sets stand together, and then the seat opens from that layout.
    const RackState& rack = round.state.seats[static_cast<size_t>(seat)].rack;
    if (sets.empty()) return false;
    // Both moves are tried on a copy, so a refusal of either leaves the round and the rack's
    // layout as they were.
    Round trial = round;
    if (rules::Apply(trial, rules::Move::ArrangeRack(seat, LayOut(rack, sets))).Refused()) return false;
    if (rules::Apply(trial, rules::Move::Open(seat, kind)).Refused()) return false;
    round = std::move(trial);
    return true;
}

// The rack's best runs and groups by the planner's exact search, asked only when the tiles that
// have a partner for a set (and the okeys) could reach the threshold at all.
QuickSets ExactSerial(const RackState& rack, const rules::OkeyRule& rule, int threshold, long nodeLimit) {
    const std::vector<Read> tiles = ReadRack(rack, rule);
    // A cheap estimate made before the costly search: an okey counts as the highest number, and a
    // tile counts once if it has at least one partner. A red 10, a red 11 and an okey give 10 + 11
    // + 13 = 34, so with a threshold of 101 the result is empty, with value 0.
    int potential = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const Read& t = tiles[i];
        if (t.okey) {
            potential += kN;
            continue;
        }
        for (size_t j = 0; j < tiles.size(); ++j) {
            const Read& o = tiles[j];
            if (j == i || o.okey) continue;
            const int d = std::abs(o.number - t.number);
            if ((o.color == t.color && (d == 1 || d == 2)) || (o.color != t.color && d == 0)) {
                potential += t.number;
                break;
            }
        }
    }
    QuickSets q;
    if (potential < threshold) return q;
    // Built in the order of tiles, so the indices in the plan's sets are also indices into tiles.
    // A search that hits nodeLimit still returns the best it found, and that is used as it is.
    std::vector<RackTile> faces;
    for (const Read& t : tiles)
        faces.push_back(
            RackTile{t.okey ? 0 : FaceIndex(static_cast<TileEColor>(t.color), t.number), t.okey, false});
    const SerialPlan plan = BestSerialSets(faces, nodeLimit);
    q.value = plan.value;
    for (const auto& set : plan.sets) {
        std::vector<RackSlot> slots;
        for (const int i : set) slots.push_back(tiles[static_cast<size_t>(i)].slot);
        q.sets.push_back(std::move(slots));
    }
    return q;
}

// One seat's turn by the cheap policy; false when the round cannot go on (it ended, or a move the
// policy counted on was refused).
// The searching seat (searcher) also judges its discards by the exact search (selfNodes).
bool PolicyTurn(Round& round, long exactNodes, int searcher, long selfNodes) {
    // Plays the turn in a fixed order: draw or take, open or lay sets, put back a taken tile that
    // did not lead to an opening, add single tiles to the table, discard. The draw is skipped when
    // the turn is already past its beginning.
    const int s = round.state.turn;
    SeatState* me = &round.state.seats[static_cast<size_t>(s)];
    const rules::OkeyRule rule = round.Rule();
    if (round.state.turnState == rules::TurnState::Began) {
        // The pile belongs to the seat before this one. Adding kSeats - 1 instead of subtracting 1
        // keeps the remainder from going negative for seat 0.
        const auto& pile =
            round.state.seats[static_cast<size_t>((s + rules::kSeats - 1) % rules::kSeats)].discards;
        bool take =
            !pile.empty() && me->opened != rules::OpenState::NotOpen && rules::FitsTable(round, pile.back());
        if (!take && !pile.empty() && me->opened == rules::OpenState::NotOpen) {
            // Before opening only a discard that opens this turn (the rules refuse the discard
            // otherwise): held beside the rack, it brings the runs and groups to the threshold.
            Round trial = round;
            if (!rules::Apply(trial, rules::Move::Take(s)).Refused()) {
                const RackState& rack = trial.state.seats[static_cast<size_t>(s)].rack;
                int value = QuickSerial(rack, rule).value;
                // The exact search is asked only when the greedy value falls short, as it costs
                // more and could not change a yes.
                if (value < round.minValueToOpenSerial && exactNodes > 0)
                    value = std::max(value,
                                     ExactSerial(rack, rule, round.minValueToOpenSerial, exactNodes).value);
                take = value >= round.minValueToOpenSerial;
            }
        }
        if (rules::Apply(round, take ? rules::Move::Take(s) : rules::Move::DrawTile(s)).Refused())
            return false;
        // Moves change the round, and OpenWith replaces it as a whole, so me is fetched again
        // after them instead of being carried across.
        me = &round.state.seats[static_cast<size_t>(s)];
    }
    // Open, or lay more once opened.
    if (me->opened != rules::OpenState::OpenByDoubles) {
        QuickSets q = QuickSerial(me->rack, rule);
        if (me->opened == rules::OpenState::NotOpen && q.value < round.minValueToOpenSerial &&
            exactNodes > 0) {
            QuickSets exact = ExactSerial(me->rack, rule, round.minValueToOpenSerial, exactNodes);
            if (exact.value > q.value) q = std::move(exact);
        }
        // The threshold holds only for the first opening; a seat already open by runs and groups
        // may lay sets of any value.
        const bool may =
            me->opened == rules::OpenState::OpenBySerials || q.value >= round.minValueToOpenSerial;
        // A refused opening does not end the turn, which goes on with the round unchanged. Only an
        // opening that ends the round returns here.
        if (may && OpenWith(round, s, q.sets, rules::OpeningKind::Serials) && round.ending.over) return false;
    }
    me = &round.state.seats[static_cast<size_t>(s)];
    if (me->opened == rules::OpenState::NotOpen) {
        const int pairs = PairCountOf(me->rack, rule);
        // Reached only if no opening by runs and groups succeeded above. Pairs are then used late
        // in the round or when the greedy value is under 70% of the threshold: for 101, a value of
        // 70 passes (700 < 707) and 71 does not.
        if (pairs >= round.minNumberToOpenDouble &&
            (round.state.stock.size() <= 10 ||
             QuickSerial(me->rack, rule).value * 10 < round.minValueToOpenSerial * 7) &&
            OpenWith(round, s, Pairs(me->rack, rule), rules::OpeningKind::Pairs) && round.ending.over)
            return false;
    } else if (me->opened == rules::OpenState::OpenByDoubles) {
        if (OpenWith(round, s, Pairs(me->rack, rule), rules::OpeningKind::Pairs) && round.ending.over)
            return false;
    }
    me = &round.state.seats[static_cast<size_t>(s)];
    // A seat that kept a discard without opening with it gives it back (the rules refuse its discard).
    if (round.state.turnState == rules::TurnState::DrawedFromDrop &&
        me->opened == rules::OpenState::NotOpen) {
        // The seat still needs a tile for this turn, so it draws from the stock after giving the
        // discard back.
        if (rules::Apply(round, rules::Move::PutBackTaken(s)).Refused()) return false;
        if (rules::Apply(round, rules::Move::DrawTile(s)).Refused()) return false;
        me = &round.state.seats[static_cast<size_t>(s)];
    }
    if (me->opened != rules::OpenState::NotOpen) {
        // Each tile laid can make room for another and changes the rack, so the scan starts over
        // on a fresh reading after every success. It stops when a whole pass lays nothing or the
        // round ends. Okeys are held back.
        bool laid = true;
        while (laid && !round.ending.over) {
            laid = false;
            for (const Read& t : ReadRack(me->rack, rule)) {
                if (t.okey) continue;
                if (!rules::FitsTable(round, *At(me->rack, t.slot))) continue;
                if (!rules::Apply(round, rules::Move::Put(s, t.slot)).Refused()) {
                    laid = true;
                    me = &round.state.seats[static_cast<size_t>(s)];
                    break;
                }
            }
        }
        if (round.ending.over) return false;
    }
    // Only the searching seat gets the exact search here; a limit of 0 makes the others use the
    // greedy arrangement, which keeps their turns cheap. An empty rack yields no discard and stops
    // the playout.
    const std::optional<RackSlot> discard = LeastUseful(round, s, s == searcher ? selfNodes : 0);
    if (!discard) return false;
    if (rules::Apply(round, rules::Move::DiscardTile(s, *discard)).Refused()) return false;
    return !round.ending.over;
}

}  // namespace

// Tries both orders and keeps the better, with ties going to runs first. With red 5, 6, 7 and a
// blue and a black 7, runs first takes 5-6-7 for 18 and strands the other 7s, while groups first
// takes the three 7s for 21 and wins.
QuickSets QuickSerial(const RackState& rack, const rules::OkeyRule& rule) {
    const std::vector<Read> tiles = ReadRack(rack, rule);
    const Arrangement runs = Arrange(tiles, true);
    const Arrangement groups = Arrange(tiles, false);
    const Arrangement& best = groups.value > runs.value ? groups : runs;
    QuickSets q;
    q.value = best.value;
    for (const auto& set : best.sets) {
        std::vector<RackSlot> slots;
        for (const int i : set) slots.push_back(tiles[static_cast<size_t>(i)].slot);
        q.sets.push_back(std::move(slots));
    }
    return q;
}

// Plays on in the caller's round, so pass a copy if the position is needed afterwards. turns
// counts single seats' turns, not laps of the table.
double PlayOut(Round& world, int seat, int turns, long exactNodes, long selfNodes) {
    std::array<int, rules::kSeats> before{};
    for (int s = 0; s < rules::kSeats; ++s)
        before[static_cast<size_t>(s)] = world.state.seats[static_cast<size_t>(s)].score;
    for (int t = 0; t < turns && !world.ending.over; ++t)
        if (!PolicyTurn(world, exactNodes, seat, selfNodes)) break;
    std::array<int, rules::kSeats> gain{};
    for (int s = 0; s < rules::kSeats; ++s)
        gain[static_cast<size_t>(s)] =
            world.state.seats[static_cast<size_t>(s)].score - before[static_cast<size_t>(s)];
    // A playout cut short by the turn limit or a refused move is settled as it stands, so tiles
    // still on the racks count. A round that is over adds nothing further.
    if (!world.ending.over) {
        const std::array<int, rules::kSeats> settled =
            rules::SettleNow(world, -1, rules::FinishType::Regular);
        for (int s = 0; s < rules::kSeats; ++s)
            gain[static_cast<size_t>(s)] += settled[static_cast<size_t>(s)];
    }
    double others = 0;
    for (int s = 0; s < rules::kSeats; ++s)
        if (s != seat) others += gain[static_cast<size_t>(s)];
    // Scores count against a seat, so a negative result is good: a gain of 20 while the others
    // average 50 gives -30.
    return gain[static_cast<size_t>(seat)] - others / (rules::kSeats - 1);
}

// The order of candidates matters: the first is the default that Choice falls back on. margins is
// sized from the member candidates, not the moved-from parameter, so candidates must be declared
// ahead of it in the class. The clock starts here, not at the first Step.
DiscardSearch::DiscardSearch(Sight sight_, std::vector<int> candidates_, std::uint64_t seed_,
                             SearchBudget budget_)
    : sight(std::move(sight_)),
      candidates(std::move(candidates_)),
      seed(seed_),
      budget(budget_),
      margins(candidates.size()),
      started(std::chrono::steady_clock::now()) {
    // There is nothing to compare, so Step does no work and Choice returns the only candidate, or
    // -1 when there is none.
    if (candidates.size() < 2 || budget.worlds <= 0) finished = true;
}

// Plays one candidate in one world per call, so the caller can spread the work or stop between
// calls. Returns whether more is left: false after the last rollout means done, not failed.
bool DiscardSearch::Step() {
    if (finished) return false;
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Checked before a rollout and never during one, so the search can overrun by the length of a
    // rollout. Giving up may leave the last world played for only some candidates, which is why
    // Choice then makes no comparison.
    if (elapsed > budget.wallMillis) {
        gaveUp = true;
        finished = true;
        return false;
    }
    // A new world is drawn only when the first candidate's turn comes, so all candidates face the
    // same one and luck in the deal cancels out of their differences. The generator depends only
    // on the seed and the world's number, not on timing.
    if (nextCandidate == 0) {
        WorldRandom random(MixSeed(seed, static_cast<std::uint64_t>(worldsPlayed)));
        world = SampleWorld(sight, random);
    }
    {
        const size_t c = nextCandidate;
        // The rollout changes its round, while world must stay intact for the remaining candidates
        // and for the score comparison below.
        Round play = world;
        const rules::Outcome out =
            rules::Apply(play, rules::Move::DiscardTile(sight.seat, SlotOfIndex(candidates[c])));
        double margin = 0;
        if (out.Refused()) {
            margin = 1e4;  // never chosen
        } else {
            // What the discard itself did (a penalty, the round's end) counts as well.
            double others = 0;
            for (int s = 0; s < rules::kSeats; ++s)
                if (s != sight.seat)
                    others += play.state.seats[static_cast<size_t>(s)].score -
                              world.state.seats[static_cast<size_t>(s)].score;
            const size_t me = static_cast<size_t>(sight.seat);
            margin = play.state.seats[me].score - world.state.seats[me].score - others / (rules::kSeats - 1);
            // PlayOut measures from the scores after the discard, so the part counted above is not
            // counted twice. If the discard ended the round, it adds 0.
            margin += PlayOut(play, sight.seat, budget.turns, budget.exactNodes, budget.selfNodes);
        }
        // One entry per world, refused discards included, so the same position in two candidates'
        // lists means the same world.
        margins[c].push_back(margin);
        ++rollouts;
    }
    if (++nextCandidate < candidates.size()) return true;
    nextCandidate = 0;
    if (++worldsPlayed >= budget.worlds) finished = true;
    return !finished;
}

// The flag is read after a step that leaves more to do, so at least one step is tried even when
// cancel is already set. A null cancel runs the search to its end or its time limit.
void DiscardSearch::Run(const std::atomic<bool>* cancel) {
    while (Step())
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            // Marking the search finished makes the next Step return false, which ends the loop.
            gaveUp = true;
            finished = true;
        }
}

std::vector<double> DiscardSearch::MeanMargins() const {
    std::vector<double> means;
    for (const auto& m : margins) {
        double sum = 0;
        for (const double x : m) sum += x;
        // A candidate without rollouts reports 0.0, which is not a measured result. After giving
        // up, the means may cover different numbers of worlds.
        means.push_back(m.empty() ? 0.0 : sum / static_cast<double>(m.size()));
    }
    return means;
}

int DiscardSearch::Choice() const {
    if (candidates.empty()) return -1;
    // An incomplete search is not trusted to overrule the default. At least two worlds are needed
    // because the variance below divides by n - 1.
    if (gaveUp || !finished || worldsPlayed < 2) return candidates.front();
    int best = 0;
    double bestDiff = 0;
    const auto n = static_cast<double>(worldsPlayed);
    for (size_t c = 1; c < candidates.size(); ++c) {
        double sum = 0;
        double squares = 0;
        for (int w = 0; w < worldsPlayed; ++w) {
            // Differences are taken world by world, so a world that is bad for both candidates
            // does not add to the spread.
            const double d = margins[c][static_cast<size_t>(w)] - margins[0][static_cast<size_t>(w)];
            sum += d;
            squares += d * d;
        }
        const double mean = sum / n;
        // Rounding can push the difference slightly below zero when the values are nearly equal,
        // and the square root would then give no number.
        const double variance = std::max(0.0, (squares - n * mean * mean) / (n - 1));
        const double error = std::sqrt(variance / n);
        // The lead must exceed its own uncertainty. Differences of -10, -6, -8 and -4 have a mean
        // of -7 and an error of about 1.29; with a confidence of 2 that gives about -4.4, still
        // below 0, so the candidate qualifies. Among those that qualify the lowest mean wins, and
        // a tie stays with the earlier one.
        if (mean + budget.confidence * error < 0 && mean < bestDiff) {
            bestDiff = mean;
            best = static_cast<int>(c);
        }
    }
    return candidates[static_cast<size_t>(best)];
}

}  // namespace okey::hard
