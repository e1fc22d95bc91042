#pragma once
// A list of listeners called together, as an on-animation-end notification needs:
//  - Add appends a listener (the same one twice is called twice);
//  - Remove takes out the most recently added copy of that listener (by identity); removing a
//    listener that is not attached changes nothing;
//  - Invoke calls the listeners attached when the call began, in the order they were attached;
//    a listener may add or remove listeners (itself included) during the call, and that affects
//    the next call only.
// The list is copy-on-write: Invoke only takes a reference to the current list, so an invocation
// allocates nothing; Add/Remove build a new list.
#include <memory>
#include <vector>

#include "game/model/Delegate.h"

namespace okey {

template <typename... Args>
class MulticastDelegate {
  public:
    using Listener = Delegate<Args...>;

    void Add(const Listener& listener) {
        if (!listener.IsBound()) return;
        auto next = list_ ? std::make_shared<std::vector<Listener>>(*list_)
                          : std::make_shared<std::vector<Listener>>();
        next->push_back(listener);
        list_ = std::move(next);
    }
    void Remove(const Listener& listener) {
        if (!list_) return;
        for (size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i] == listener) {
                auto next = std::make_shared<std::vector<Listener>>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                if (next->empty())
                    list_.reset();
                else
                    list_ = std::move(next);
                return;
            }
        }
    }
    MulticastDelegate& operator+=(const Listener& l) {
        Add(l);
        return *this;
    }
    MulticastDelegate& operator-=(const Listener& l) {
        Remove(l);
        return *this;
    }
    void Clear() { list_.reset(); }
    bool Empty() const { return !list_ || list_->empty(); }
    int Count() const { return list_ ? static_cast<int>(list_->size()) : 0; }
    bool Contains(const Listener& l) const {
        if (!list_) return false;
        for (const Listener& x : *list_)
            if (x == l) return true;
        return false;
    }
    void Invoke(Args... args) const {
        if (!list_) return;
        // Keeps the list of this call alive even if a listener replaces list_.
        const std::shared_ptr<const std::vector<Listener>> snapshot = list_;
        for (const Listener& l : *snapshot) l(args...);
    }

  private:
    std::shared_ptr<const std::vector<Listener>> list_;
};

}  // namespace okey
