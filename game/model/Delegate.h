#pragma once
// A callable with an identity. Two delegates are the same listener when they carry the same id;
// copies keep the id, so the owner makes its delegate once (as a bound method) and attaches and
// detaches that same value. This is what lets a multicast list remove "this listener" exactly.
#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

namespace okey {

template <typename... Args>
class Delegate {
  public:
    Delegate() = default;
    // A new listener identity around fn.
    explicit Delegate(std::function<void(Args...)> fn) : id_(NextId()), fn_(std::move(fn)) {}
    // A new listener identity calling (object->*method)(args...).
    template <typename T>
    static Delegate Bind(T* object, void (T::*method)(Args...)) {
        return Delegate([object, method](Args... args) { (object->*method)(args...); });
    }

    uint64_t id() const { return id_; }
    bool IsBound() const { return id_ != 0 && static_cast<bool>(fn_); }
    void operator()(Args... args) const {
        if (fn_) fn_(args...);
    }
    bool operator==(const Delegate& o) const { return id_ == o.id_; }

  private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    uint64_t id_ = 0;
    std::function<void(Args...)> fn_;
};

}  // namespace okey
