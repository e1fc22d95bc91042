#pragma once
// A list of callbacks a widget calls when something happens to it (a click, a new value). The
// listeners present when the call began are called, in the order they were added; a listener may
// add or remove listeners (the change applies from the next call).
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener l) {
        if (l) listeners_.push_back(std::move(l));
    }
    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) l(args...);
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
