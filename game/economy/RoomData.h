#pragma once
// One room of the main menu: the lowest user level that may play there and its bet range.
namespace okey {

class RoomData {
  public:
    RoomData(int level, int minBet, int maxBet, int increaseAmount)
        : Level(level), MinBet(minBet), MaxBet(maxBet), IncreaseAmount(increaseAmount) {}

    int Level;           // lowest user level allowed in
    int MinBet;          // smallest bet, and the gold needed to enter
    int MaxBet;          // largest bet
    int IncreaseAmount;  // step of the bet selector

    bool operator==(const RoomData&) const = default;
};

}  // namespace okey
