#include "game/players/HardEndgame.h"

namespace okey::hard {

namespace {

// What a leftover gains per unseen copy of a face beside it that the table takes now.
constexpr float kNearTable = 2.0f;
// What a point on a leftover costs while more turns are likely to follow.
constexpr float kPointsWeight = 0.15f;
// Discards an opened seat takes in a round for later use at most: the stock shrinks only by draws
// from it, so seats that kept taking each other's discards would never end the round.
constexpr int kMaxTakesForLater = 8;
// What an unseen second copy is worth to a single that may still become a pair.
constexpr float kPairHope = 4.0f;
// A seat opened by pairs counts its rack twice: its points weigh more.
constexpr float kPairPointsWeight = 0.5f;

bool Fits(const View& view, const RackTile& tile) {
    return tile.okey || tile.fitsTable || view.fitsTable[static_cast<size_t>(tile.face)];
}

int UnseenAt(const View& view, TileEColor color, int number) {
    if (number < 1 || number > rules::kHighestNumber) return 0;
    return view.unseen[static_cast<size_t>(FaceIndex(color, number))];
}

bool FitsAt(const View& view, TileEColor color, int number) {
    if (number < 1 || number > rules::kHighestNumber) return false;
    return view.fitsTable[static_cast<size_t>(FaceIndex(color, number))];
}

// A run on the table that takes the face beside this tile takes the tile once that face is laid:
// the unseen copies of such neighbours.
float NearTable(const View& view, const RackTile& tile) {
    const TileEColor c = FaceColor(tile.face);
    const int n = FaceNumber(tile.face);
    float near = 0.0f;
    for (const int d : {-1, 1})
        if (FitsAt(view, c, n + d)) near += static_cast<float>(UnseenAt(view, c, n + d));
    return near;
}

}  // namespace

bool LastTurn(const View& view) {
    return view.stockCount <= kLastTurnStock;
}

float OpenedLeftoverKeep(const View& view, const RackTile& tile, float setPotential) {
    const int n = FaceNumber(tile.face);
    // No turn is likely to follow: the tile only counts its points.
    if (LastTurn(view)) return -static_cast<float>(n);
    const float near = NearTable(view, tile);
    const float pair = view.doublesOnTable
                           ? kPairHope * static_cast<float>(view.unseen[static_cast<size_t>(tile.face)])
                           : 0.0f;
    return setPotential + kNearTable * near + pair - kPointsWeight * static_cast<float>(n);
}

float PairLeftoverKeep(const View& view, const RackTile& tile) {
    const int n = FaceNumber(tile.face);
    if (LastTurn(view)) return -static_cast<float>(n);
    const float pair = kPairHope * static_cast<float>(view.unseen[static_cast<size_t>(tile.face)]);
    return pair + kNearTable * NearTable(view, tile) - kPairPointsWeight * static_cast<float>(n);
}

bool LayOkeyOnTable(const View& view, int okeysOnRack, int realTiles) {
    if (okeysOnRack <= 0) return false;
    // Nothing real left: the okey is the finishing discard.
    if (realTiles == 0) return false;
    if (okeysOnRack >= 2) return true;
    if (realTiles == 1) return true;
    return LastTurn(view);
}

bool TakeForLater(const View& view, const RackTile& offered) {
    // A taken discard leaves the stock as it is: while another seat has not opened, that only
    // gives it more turns to escape the unopened rack's points.
    if (LastTurn(view) || view.discardsTakenOpened >= kMaxTakesForLater || view.opponentsUnopened > 0)
        return false;
    View with = view;
    with.rack.push_back(offered);
    // Taken, it would stay and another tile (never an okey) would go: the rack is no worse for it.
    const int discard = ChooseDiscard(with);
    return discard != static_cast<int>(with.rack.size()) - 1 && !with.rack[static_cast<size_t>(discard)].okey;
}

OkeyFinish FindOkeyFinish(const View& view) {
    OkeyFinish result;
    std::vector<RackTile> real;
    std::vector<int> index;
    int okeys = 0;
    for (size_t i = 0; i < view.rack.size(); ++i) {
        if (view.rack[i].okey) {
            ++okeys;
            continue;
        }
        real.push_back(view.rack[i]);
        index.push_back(static_cast<int>(i));
    }
    if (okeys != 1 || real.empty()) return result;
    const SerialPlan plan = BestSerialSets(real);
    std::vector<bool> used(real.size(), false);
    for (const std::vector<int>& set : plan.sets)
        for (const int i : set) used[static_cast<size_t>(i)] = true;
    // Every leftover must fit the table, each face once (a second copy may find its place taken).
    std::array<bool, kFaces> faceUsed{};
    for (size_t i = 0; i < real.size(); ++i) {
        if (used[i]) continue;
        if (!Fits(view, real[i]) || faceUsed[static_cast<size_t>(real[i].face)]) return result;
        faceUsed[static_cast<size_t>(real[i].face)] = true;
    }
    result.possible = true;
    for (const std::vector<int>& set : plan.sets) {
        std::vector<int> mapped;
        for (const int i : set) mapped.push_back(index[static_cast<size_t>(i)]);
        result.sets.push_back(std::move(mapped));
    }
    return result;
}

}  // namespace okey::hard
