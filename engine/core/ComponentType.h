#pragma once
// Cheap "is this component a T?" for the lookups that run every frame (GetComponent<T>, the UI's
// walk over its widgets, FindObjectOfType<T>).
//
// Every concrete component class gets a small dense id the first time one is added to an object
// (AddComponent<T> knows the exact class). For each type T that is asked about, a table indexed
// by that id remembers the answer of the first dynamic_cast from a component of that class: "not
// a T", or "a T at this offset from the Component". Later questions are a table read. The answer
// only depends on the two classes, so it never goes stale. Classes beyond the table's size, and
// components never added to an object, take the plain dynamic_cast.
//
// The tables are filled lazily with relaxed atomics: two threads that miss at once compute and
// store the same value.
#include <atomic>
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

namespace component_type {

inline constexpr int kNoId = -1;
inline constexpr int kTableSize = 512;

// Hands out the next class id (thread-safe).
int NextId();

template <typename T>
int IdOf() {
    static const int id = NextId();
    return id;
}

// Whether T (or a class between Component and T) declares Update. When none does, &T::Update
// names Component::Update, the empty hook, and the frame does not need to visit the component
// for it. An Update that cannot be named from here counts as one of its own.
template <typename T>
constexpr bool HasOwnUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;
}

// Per asked-for type: 0 = not known yet, 1 = not a T, otherwise 4 * offset + 2.
template <typename T>
struct CastTable {
    static inline std::atomic<std::int32_t> entries[kTableSize] = {};
};

inline constexpr std::int32_t kUnknown = 0;
inline constexpr std::int32_t kNotA = 1;
inline constexpr std::int32_t Encode(std::ptrdiff_t offset) {
    return static_cast<std::int32_t>(offset * 4 + 2);
}
inline constexpr std::ptrdiff_t Decode(std::int32_t v) {
    return (v - 2) / 4;
}

}  // namespace component_type

// The component as a T, or null when it is not one; same answer as dynamic_cast<T*>(c).
// Defined in Component.h (it needs the complete Component).
template <typename T>
T* ComponentAs(Component* c);
template <typename T>
const T* ComponentAs(const Component* c);

}  // namespace engine
