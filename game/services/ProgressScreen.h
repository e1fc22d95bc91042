#pragma once
// The progress overlay of the cloud backup: a loading icon while an operation runs, then a success
// or failure icon with its message, hidden by itself 2 seconds after a result. While an operation
// runs the overlay dims the menu and holds the pointer; a result lets every press through to the
// menu behind it. The nine messages are looked up once, at the first use of this overlay.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace okey {

class ProgressScreen : public engine::Component {
  public:
    // Message indices.
    enum Message : int {
        SignIn = 0,
        LoadCloud = 1,
        SaveCloud = 2,
        LoadCloudSuccess = 3,
        SaveCloudSuccess = 4,
        LoadFailed = 5,
        SaveFailed = 6,
        SignComplete = 7,
        SignFailed = 8
    };
    static constexpr float kResultSeconds = 2.0f;

    // Set by the builder (the editor's part).
    engine::SceneObject* Overlay = nullptr;
    engine::SceneObject* LoadingIcon = nullptr;
    engine::SceneObject* SuccessIcon = nullptr;
    engine::SceneObject* FailedIcon = nullptr;
    engine::Text* ProgressMessage = nullptr;

    ProgressScreen();

    void ChangeProgressMessage(int messageIndex);
    void ChangeProgressMessage(const std::string& message);
    void ShowLoadingScreen();
    void ShowProgressScreen(bool isSuccessful);
    void DisableScreen();

    // A result that the next overlay shows when it starts: the one of an operation that rebuilds
    // the menu (a cloud load), whose own overlay goes with the old menu.
    static void ShowResultWhenRebuilt(int messageIndex, bool isSuccessful);
    // The same with a message of its own (an imported profile's).
    static void ShowResultWhenRebuilt(std::string message, bool isSuccessful);
    void Start() override;

    bool IsShown() const;
    // Whether the overlay is shown and takes the pointer (only while an operation runs).
    bool HoldsInput() const;
    // How many times the messages were looked up (once per overlay).
    int MessageLookups() const { return lookups_; }

  private:
    void HoldInput(bool hold);
    std::vector<std::string> _progressMessages;
    std::optional<engine::Color> dimColor_;
    int lookups_ = 0;
};

}  // namespace okey
