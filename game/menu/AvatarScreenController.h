#pragma once
// The profile screen: the name field (a name needs at least 2 characters; a shorter one is put
// back to the stored name), the avatar with arrows that wrap around, and four statistics (games
// played, games won, pots broken, total gold earned).
#include <array>

#include "engine/core/Component.h"

namespace engine {
class InputField;
class Text;
class UIImage;
}  // namespace engine

namespace okey {

class AvatarScreenController : public engine::Component {
  public:
    static constexpr size_t kMinNameLength = 2;  // code points

    engine::InputField* InputFieldTmp = nullptr;
    std::array<engine::Text*, 4> PlayerStatTexts{};
    engine::UIImage* AvatarImage = nullptr;

    void Start() override;
    // The end of name editing.
    void OnNameChanged();
    void OnNextAvatarPressed();
    void OnPreviousAvatarPressed();

  private:
    void ShowAvatar();
    void StoreAvatar();

    int _currentAvatarIndex = 0;
    int _maxAvatarIndex = 0;
};

}  // namespace okey
