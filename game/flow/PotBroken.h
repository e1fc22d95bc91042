#pragma once
// The celebration shown when a special finish breaks the pot: a burst of coins flying out of the
// table's centre and falling away, under a banner with the gold the pot added to the table. It
// plays from the start every time the object is shown and hides itself when it is over.
//
// Scene object layout: children named "Coin..." with UI images (the burst) and a child named
// "Banner" with a UI text named "Amount" below it; the object itself is a full-screen UI rectangle
// that takes no input.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace okey {

class PotBroken : public engine::Component {
  public:
    // Seconds from the start of the burst until the object hides itself.
    static constexpr float kDuration = 2.2f;

    PotBroken();

    // Shows the celebration for a pot worth amount (the burst restarts when it is already showing).
    void Show(std::int64_t amount);
    // Hides the celebration object.
    void Deactivate();

    void Awake() override;
    void OnEnable() override;

    // Read-outs for tests.
    int PlayCount() const { return playCount; }

  private:
    void Find();
    void Play();

    struct Coin {
        engine::RectTransform* rect = nullptr;
        engine::UIImage* image = nullptr;
    };
    std::vector<Coin> coins;
    engine::RectTransform* banner = nullptr;
    engine::Text* bannerText = nullptr;
    bool found = false;
    int playCount = 0;
};

}  // namespace okey
