#pragma once
// Where the services reach into the main menu. The menu binds these when it is built; unbound
// hooks do nothing (the services work in a test scene without a menu).
#include <cstdint>
#include <functional>

namespace okey {

struct ServiceHooks {
    // The menu's gold-received pop-up with the amount paid.
    static inline std::function<void(std::int64_t)> ShowGoldReceived;
    // The menu shows the profile's gold and the watch-and-earn amount again.
    static inline std::function<void()> UpdateWatchEarnText;
    // The menu's Play action (room, bet and opponents, then the game scene).
    static inline std::function<void()> OnPlayPressed;

    static void Reset() {
        ShowGoldReceived = nullptr;
        UpdateWatchEarnText = nullptr;
        OnPlayPressed = nullptr;
    }
};

}  // namespace okey
