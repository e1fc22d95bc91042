#pragma once
// What the table's components need to know of the live round: its indicator, the stock, the table
// of opened sets, the user's seat and whether sounds are on. The game manager, a layer above,
// provides it (it registers itself while it runs the table), so the model asks here and includes
// nothing of the layers above it. With no provider every answer is "none".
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

    // The live provider, or none. Set by the provider itself when it starts and cleared when it
    // goes; a second provider does not replace the first.
    static RoundView* Current() { return current; }
    static void Register(RoundView* view) {
        if (!current) current = view;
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

  protected:
    ~RoundView() = default;

  private:
    static inline RoundView* current = nullptr;
};

}  // namespace okey
