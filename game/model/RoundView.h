#pragma once
// What the table's components need to know of the live round: its indicator, the stock, the table
// of opened sets, the user's seat, whether sounds are on, and the store of where every tile lies. The game
// manager, a layer above, provides it (it registers itself while it runs the table), so the model asks here
// and includes nothing of the layers above it. With no provider every answer is "none", and the store is the
// standby one.
#include "game/model/RoundStore.h"

namespace okey {

class Seat;
class Table;
class Tile;
class TilePile;

class RoundView {
  public:
    virtual Tile* RoundIndicator() const = 0;
    virtual TilePile* RoundPile() const = 0;
    virtual Table* RoundTable() const = 0;
    virtual Seat* RoundUserSeat() const = 0;
    virtual bool RoundSoundsOn() const = 0;
    // The provider's store of the round's tiles.
    virtual RoundStore& RoundTiles() = 0;

    // The live provider, or none. Set by the provider itself when it starts and cleared when it
    // goes; a second provider does not replace the first.
    static RoundView* Current() { return current; }
    // The provider takes over the standby store: the scene builder makes the stock, racks and
    // piles before the game manager, and they have already added their places and tiles to it.
    static void Register(RoundView* view) {
        if (current) return;
        current = view;
        view->RoundTiles() = standby;
        standby = RoundStore{};
    }
    static void Unregister(RoundView* view) {
        if (current == view) current = nullptr;
    }

    static Tile* Indicator() { return current ? current->RoundIndicator() : nullptr; }
    static TilePile* Pile() { return current ? current->RoundPile() : nullptr; }
    static Table* GetTable() { return current ? current->RoundTable() : nullptr; }
    static Seat* UserSeat() { return current ? current->RoundUserSeat() : nullptr; }
    // Sounds are on unless a provider says otherwise.
    static bool SoundsOn() { return current ? current->RoundSoundsOn() : true; }
    // The live round's store: the provider's, or with none the standby store (components made
    // before the provider, or used with none at all).
    static RoundStore& Store() { return current ? current->RoundTiles() : standby; }

  protected:
    ~RoundView() = default;

  private:
    static inline RoundView* current = nullptr;
    static inline RoundStore standby;
};

}  // namespace okey
